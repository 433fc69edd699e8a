// Value, Text and VisualText of every data type, through the core without a window.
#include "control/core.h"
#include "control/rules.h"
#include "tests/control/corehost.h"

#include "platform/db/money.h"
#include "platform/text/codepage.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace velnod;

namespace {

// Checks what the core makes of an assigned value: the stored buffer, the error mark, the display
// string and the number of change notices. One row of this struct describes one case, and the
// table test runs it on a new host and core: configure, zero the change count, set the value,
// compare. The other tests share a fixture that reconfigures one core through its helper, and look
// at reading back, Null, design time, OEM text and the selection. In both, the count must be
// zeroed after the configuration and before the value, so that it holds what the value alone
// raised.
struct ValueCase {
    const char *name;
    short type;
    short length;
    int scale;
    short range;
    bool optional;
    QVariant input;
    QString text; // the buffer, without the blanks on the right
    // Expected errorMark(): 0 when the input is taken, 5 in the rows where the core puts a
    // substitute in the buffer or finds a mandatory text empty.
    short mark;
    // Compared exactly, with its padding, so blanks on either side count here.
    QString visual;
};

// Puts blanks on the left up to the width and never cuts a longer string. right("12,35", 12) is
// seven blanks and five characters.
QString right(const QString &s, int width) { return s.rightJustified(width); }

// In the rows that use right(), the display is wider than the length by one place for every three
// integer positions, which leaves room for the grouping dots. Currency of length 10 and scale 2
// has 10 - 3 = 7 integer positions, so 2 more places and a width of 12; Long of length 11 gets 3
// more and a width of 14. Halves round upwards, not away from zero: 2.5 gives 3, but -2.5 gives
// -2.
std::vector<ValueCase> valueCases()
{
    // The short-date rows keep their six digits in the buffer and differ in the century shown,
    // which the range decides: 010285 shows 1985 under AnyValue and NegativeOnly, but 2085 under
    // PositiveOnly and NoZero. They hold only while the core takes 211226 as today; that date
    // under NoZero shows nothing and still leaves mark 0.
    return {
        {"AlphaInCapitals", dtAlpha, 10, 0, AnyValue, true, "abc", "ABC", 0, "ABC       "},
        {"AlphaWithDigitReplaced", dtAlpha, 10, 0, AnyValue, true, "ab1", "ZZZ", 5, "ZZZ       "},
        {"AlphaNumWithDashReplaced", dtAlphaNum, 6, 0, AnyValue, true, "ab-1", "0000", 5, "0000  "},
        {"NumWithLetterReplaced", dtNum, 5, 0, AnyValue, true, "12a", "000", 5, "000  "},
        {"CurrencyRoundsHalfUp", dtCurrency, 10, 2, AnyValue, true, "12.345", "12.35", 0, right("12,35", 12)},
        {"CurrencyWholeWithoutDecimals", dtCurrency, 10, 2, AnyValue, true, "12", "12", 0, right("12", 12)},
        {"CurrencyFromDouble", dtCurrency, 17, 2, AnyValue, true, 1234567.5, "1234567.5", 0, right("1.234.567,50", 21)},
        {"CurrencyNegative", dtCurrency, 10, 2, AnyValue, true, "-1234.5", "-1234.5", 0, right("-1.234,50", 12)},
        // The suite's amounts are numbers too.
        {"CurrencyFromAmount", dtCurrency, 12, 2, AnyValue, true, QVariant::fromValue(*db::Money::fromText(u"1234.56")), "1234.56", 0, right("1.234,56", 15)},
        {"CurrencyFromNegativeAmount", dtCurrency, 12, 2, AnyValue, true, QVariant::fromValue(*db::Money::fromText(u"-0.05")), "-.05", 0, right("-0,05", 15)},
        {"IntegerFromHalfText", dtInteger, 6, 0, AnyValue, true, "2.5", "3", 0, right("3", 8)},
        {"IntegerFromNegativeHalf", dtInteger, 6, 0, AnyValue, true, "-2.5", "-2", 0, right("-2", 8)},
        // A floating-point value is written without the locale: 2.5 stays 2.5 and rounds to 3.
        {"IntegerFromDouble", dtInteger, 6, 0, AnyValue, true, 2.5, "3", 0, right("3", 8)},
        {"IntegerOutOfRange", dtInteger, 6, 0, AnyValue, true, 40000, "0", 5, right("0", 8)},
        {"LongGrouped", dtLong, 11, 0, AnyValue, true, 1234567, "1234567", 0, right("1.234.567", 14)},
        {"DoubleZero", dtDouble, 16, 0, AnyValue, true, 0, "0", 0, right("0", 21)},
        {"SingleZero", dtSingle, 9, 0, AnyValue, true, 0.0, "0", 0, right("0", 12)},
        // The exponent form of a large number reads back.
        {"DoubleWithExponent", dtDouble, 16, 0, AnyValue, true, 1e15, "1E+15", 0, right("1.000.000.000.000.000", 21)},
        // Single-precision amounts keep their cents in the display.
        {"SingleKeepsCents", dtSingle, 9, 2, AnyValue, true, "131072.33", "131072.33", 0, right("131.072,33", 11)},
        {"ValNumBelowOne", dtValNum, 15, 2, AnyValue, true, ".5", ".5", 0, right("0,50", 19)},
        {"ValNumTooLong", dtValNum, 4, 0, AnyValue, true, 123456, "0", 5, right("0", 5)},
        {"ByteTooLarge", dtByte, 3, 0, AnyValue, true, 300, "0", 5, "000"},
        {"ByteZeroPadded", dtByte, 3, 0, AnyValue, true, 7, "7", 0, "007"},
        {"RecordKeyTooLong", dtRecordKey, 6, 0, AnyValue, true, 1234567, "0", 5, "000000"},
        {"RecordKeyZeroPadded", dtRecordKey, 6, 0, AnyValue, true, 42, "42", 0, "000042"},
        {"BooleanS", dtBoolean, 1, 0, AnyValue, true, "s", "X", 0, "X"},
        {"BooleanV", dtBoolean, 1, 0, AnyValue, true, "V", "X", 0, "X"},
        {"Boolean1", dtBoolean, 1, 0, AnyValue, true, "1", "X", 0, "X"},
        {"BooleanSi", dtBoolean, 1, 0, AnyValue, true, "Si", "X", 0, "X"},
        {"BooleanTrue", dtBoolean, 1, 0, AnyValue, true, true, "X", 0, "X"},
        {"BooleanN", dtBoolean, 1, 0, AnyValue, true, "n", "", 0, " "},
        {"Boolean0", dtBoolean, 1, 0, AnyValue, true, "0", "", 0, " "},
        {"BooleanNo", dtBoolean, 1, 0, AnyValue, true, "No", "", 0, " "},
        {"BooleanFalse", dtBoolean, 1, 0, AnyValue, true, false, "", 0, " "},
        {"BooleanOtherWord", dtBoolean, 1, 0, AnyValue, true, "quizá", "X", 5, "X"},
        {"DateValue", dtDate, 8, 0, AnyValue, true, QDate(2024, 3, 5), "05032024", 0, "05/03/2024"},
        {"DateText", dtDate, 8, 0, AnyValue, true, "5/3/2024", "05032024", 0, "05/03/2024"},
        {"DateNotADate", dtDate, 8, 0, AnyValue, true, "no es fecha", "00000000", 5, "00/00/0000"},
        {"TimeValue", dtHour, 6, 0, AnyValue, true, QTime(23, 5, 9), "230509", 0, "23:05:09"},
        {"TimeText", dtHour, 6, 0, AnyValue, true, "9:30", "093000", 0, "09:30:00"},
        {"BankAccountDashed", dtCCC, 20, 0, AnyValue, true, "21000418450200051332", "21000418450200051332", 0, "2100-0418-45-0200051332"},
        {"ShortDateAnyValueEighties", dtFecha, 6, 0, AnyValue, true, "010285", "010285", 0, "01/02/1985"},
        {"ShortDateFutureOnly", dtFecha, 6, 0, PositiveOnly, true, "010285", "010285", 0, "01/02/2085"},
        {"ShortDatePastOnly", dtFecha, 6, 0, NegativeOnly, true, "010285", "010285", 0, "01/02/1985"},
        {"ShortDateNotToday", dtFecha, 6, 0, NoZero, true, "010285", "010285", 0, "01/02/2085"},
        {"ShortDateAnyValueTwenties", dtFecha, 6, 0, AnyValue, true, "010120", "010120", 0, "01/01/2020"},
        {"ShortDatePastMovesToNextCentury", dtFecha, 6, 0, PositiveOnly, true, "010120", "010120", 0, "01/01/2120"},
        {"ShortDateTodayRefused", dtFecha, 6, 0, NoZero, true, "211226", "211226", 0, ""},
        {"TaxIdCompleted", dtNif, 9, 0, AnyValue, true, "12345678", "12345678Z", 0, "12345678Z"},
        {"EmptyMandatoryShowsNull", dtChar, 5, 0, AnyValue, false, "", "", 5, "Null"},
        {"EmptyOptionalShowsBlanks", dtChar, 5, 0, AnyValue, true, "", "", 0, "     "},
        // An empty text clears numbers, dates and yes/no marks without a mark.
        {"EmptyClearsInteger", dtInteger, 6, 0, AnyValue, true, "", "", 0, "      "},
        {"EmptyClearsMandatoryCurrency", dtCurrency, 10, 2, AnyValue, false, "  ", "", 0, "Null"},
        {"EmptyClearsDate", dtDate, 8, 0, AnyValue, true, "", "", 0, "        "},
        {"EmptyClearsBoolean", dtBoolean, 1, 0, AnyValue, true, "", "", 0, " "},
        {"NullOnNumberMarked", dtLong, 11, 0, AnyValue, true, QVariant(), "0", 5, right("0", 14)},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

class ValueTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTable, ConvertsAsTheTypeSays)
{
    const ValueCase &c = GetParam();
    test::CoreHost host;
    Core core(host, 15, 120, 240);
    core.setDataType(c.type);
    core.setLength(c.length);
    core.setNumericScale(c.scale);
    core.setDataRange(c.range);
    core.setDataOptional(c.optional);
    host.changes = 0;

    core.setValue(c.input);

    // The expected text is filled with blanks up to the length the core reports, since the buffer
    // keeps its full length: "ABC" in a field of 10 is compared with seven blanks behind it.
    EXPECT_EQ(core.text(), fitToLength(c.text, core.length()));
    EXPECT_EQ(core.errorMark(), c.mark);
    EXPECT_EQ(core.visualText(), c.visual);
    EXPECT_EQ(host.paints.last(), c.visual); // painted as without the focus
    // Rows with mark 5 are held to this too: a substituted value raises one change, just like an
    // accepted one.
    EXPECT_EQ(host.changes, 1);
}

// The row name becomes the end of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Field, ValueTable, ::testing::ValuesIn(valueCases()),
                         [](const auto &info) { return std::string(info.param.name); });

class Values : public ::testing::Test {
protected:
    // Must stay before core: members are built in this order and destroyed in reverse, so the host
    // exists for as long as the core uses it.
    test::CoreHost host;
    Core core{host, 15, 120, 240};

    // Can be called several times in one test. The scale falls back to 0 unless given, so a
    // currency field's 2 does not carry over to the next type; range and the optional flag are
    // left as they were.
    void field(short type, short length, int scale = 0)
    {
        core.setDataType(type);
        core.setLength(length);
        core.setNumericScale(scale);
        host.changes = 0;
    }
};

TEST_F(Values, ValueReadsBackInTheTypesKind)
{
    field(dtDate, 8);
    core.setValue(QDate(2024, 3, 5));
    EXPECT_EQ(core.value(), QVariant(QDate(2024, 3, 5)));
    core.setValue("");
    EXPECT_FALSE(core.value().isValid());

    field(dtLong, 11);
    core.setValue("");
    EXPECT_FALSE(core.value().isValid()); // a blank number is Null
    core.setValue(-5);
    EXPECT_EQ(core.value(), QVariant(-5));

    field(dtInteger, 6);
    core.setValue(1234);
    // The kind is checked apart from the number, because comparing numeric QVariants converts them
    // and a plain int would pass as well.
    EXPECT_EQ(core.value().metaType().id(), QMetaType::Short);
    EXPECT_EQ(core.value().toInt(), 1234);

    field(dtCurrency, 17, 2);
    core.setValue("12.345");
    EXPECT_DOUBLE_EQ(core.value().toDouble(), 12.35);

    field(dtValNum, 9, 2);
    core.setValue(0.5);
    // This numeric type reads back as text, not as a number: the canonical ".5" with blanks up to
    // the length of 9.
    EXPECT_EQ(core.value(), QVariant(QString(".5       ")));

    field(dtBoolean, 1);
    core.setValue("S");
    EXPECT_EQ(core.value(), QVariant(true));

    field(dtHour, 6);
    core.setValue(QTime(7, 8, 9));
    EXPECT_EQ(core.value(), QVariant(QTime(7, 8, 9)));
}

// The overload with an argument formats the given text by the field's type, length and scale; no
// value is set first. An account number that already has its dashes comes out the same, not dashed
// twice.
TEST_F(Values, VisualTextOfAnotherText)
{
    field(dtFecha, 6);
    EXPECT_EQ(core.visualText("150311"), "15/03/2011");
    field(dtCurrency, 10, 2);
    EXPECT_EQ(core.visualText("1234.5"), right("1.234,50", 12));
    field(dtCCC, 20);
    EXPECT_EQ(core.visualText("2100-0418-45-0200051332"), "2100-0418-45-0200051332");
}

// Setting an equal value is not skipped: the second "ABC" raises its own change.
TEST_F(Values, EverySetRaisesChangeOnceAndClearsInfoText)
{
    field(dtChar, 10);
    core.setInfoText("Cliente");
    core.setValue("ABC");
    core.setValue("ABC");
    EXPECT_EQ(host.changes, 2);
    EXPECT_EQ(core.infoText(), "");
}

TEST_F(Values, IgnoredAtDesignTime)
{
    field(dtChar, 10);
    // Switched after field(), so the type and length are already in place and the buffer is ten
    // blanks when the value is ignored.
    host.runMode = false;
    core.setValue("ABC");
    EXPECT_EQ(core.text(), QString(10, u' '));
    EXPECT_EQ(host.changes, 0);
}

// Text types raise error 94 on Null, whereas the NullOnNumberMarked row of the table turns it into
// "0" with mark 5. The refusal must come before the buffer or the change count is touched.
TEST_F(Values, NullOnTextIsAnErrorAndKeepsTheText)
{
    field(dtNif, 9);
    core.setValue("12345678Z");
    host.changes = 0;
    try {
        core.setValue(QVariant());
        FAIL() << "no error";
    } catch (const PropertyError &e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_EQ(core.text(), "12345678Z");
    EXPECT_EQ(host.changes, 0);
}

// The canonical form drops the zero before the point and writes exponents with at least two
// digits. 123456789012345 has 15 digits and is written out, while 1e15 needs 16 and takes the
// exponent form. Reading skips blanks and stops at the first character that cannot continue the
// number, so "12,5" gives 12: the comma is no decimal sign here.
TEST_F(Values, CanonicalNumbers)
{
    EXPECT_EQ(canonicalNumber(0.5), ".5");
    EXPECT_EQ(canonicalNumber(-0.5), "-.5");
    EXPECT_EQ(canonicalNumber(1e15), "1E+15");
    EXPECT_EQ(canonicalNumber(123456789012345.0), "123456789012345");
    EXPECT_EQ(canonicalNumber(0.00001), "1E-05");
    EXPECT_EQ(canonicalNumber(12.35), "12.35");
    EXPECT_DOUBLE_EQ(numericValue(u"1E+15"), 1e15);
    EXPECT_DOUBLE_EQ(numericValue(u" 1 2.5E"), 12.5); // an exponent needs its digits
    EXPECT_DOUBLE_EQ(numericValue(u"-.5abc"), -0.5);
    EXPECT_DOUBLE_EQ(numericValue(u"12,5"), 12);
}

// The OEM text of a value (one character per byte of code page 850) agrees with iconv.
TEST_F(Values, OemRoundTripAgreesWithIconv)
{
    QByteArray oem;
    for (int b = 0x20; b < 0x7F; ++b)
        oem += char(b);
    // Bytes added here need a character in both code pages, as iconv reports an error for one it
    // cannot convert and the size check below would fail.
    for (uchar b : {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x9C,
                    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xAD, 0xAE, 0xAF})
        oem += char(b);
    QProcess iconv;
    iconv.start("iconv", {"-f", "CP850", "-t", "CP1252"});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(oem);
    // iconv reads its input to the end, so without closing the channel it would keep waiting and
    // waitForFinished() would time out.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QString ansi = text::decode(iconv.readAllStandardOutput(), text::CodePage::Windows1252);
    // The loop cuts both strings at the same positions, which is right only if each OEM byte gave
    // exactly one character.
    ASSERT_EQ(ansi.size(), oem.size());

    field(dtChar, 60);
    core.setDataOem(true);
    // 95 printable ASCII bytes and 24 others make 119, so the chunks have 60 and 59 bytes; the
    // second also checks the blank added at the end.
    for (qsizetype at = 0; at < oem.size(); at += 60) {
        const QByteArray chunk = oem.mid(at, 60);
        // fromLatin1() carries each byte over as the character of the same number. The core
        // converts it on the way in, and value() must give the same bytes back.
        core.setValue(QString::fromLatin1(chunk));
        EXPECT_EQ(core.text(), fitToLength(ansi.mid(at, 60), 60));
        EXPECT_EQ(core.value().toString().toLatin1(), chunk.leftJustified(60, ' '));
    }
}

// Conversion has to come before the letter check and the capitals. Unconverted, 0xA4 is no letter
// in Latin-1, and dtAlpha would replace the text and set mark 5.
TEST_F(Values, OemLettersInCapitalsAfterConversion)
{
    field(dtAlpha, 5);
    core.setDataOem(true);
    // The hexadecimal escape ends at "o", which is no hexadecimal digit; a letter from a to f
    // there would be read as part of it.
    core.setValue(QString::fromLatin1("\xA4o")); // "ño" in code page 850
    EXPECT_EQ(core.text(), "ÑO   ");
    EXPECT_EQ(core.errorMark(), 0);
}

// The start counts from 1 and the caret from 0: a start of 5 puts the caret at 4. A start of 0
// reads back as 1, and a length of 255 is cut to the two characters present, without the blanks of
// the buffer. At design time the setter raises an error.
TEST_F(Values, SelectionMembers)
{
    field(dtChar, 6);
    core.setValue("AB");
    core.setSelStart(0);
    core.setSelLength(255);
    EXPECT_EQ(core.selStart(), 1);
    EXPECT_EQ(core.selLength(), 2);
    EXPECT_EQ(core.selText(), "AB");
    core.setValue("ABCDEF");
    core.setSelStart(5);
    EXPECT_EQ(core.caretPos(), 4);
    EXPECT_EQ(core.selLength(), 0);
    host.runMode = false;
    EXPECT_THROW(core.setSelStart(1), PropertyError);
}

} // namespace
