/*
 * Turns numbers, dates and texts into what the user reads, driven by patterns written the English
 * way and shown the Spanish way: a comma in the pattern groups thousands and appears as a point,
 * and a point appears as a decimal comma. Number tests run from doubles through exact fixed-point
 * units and decimal text to single precision, because each kind loses digits at a different place.
 * The last test sends variants through the general function, where the pattern and the value
 * together choose between number, date and text.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct NumberCase {
    double value;
    const char *pattern;
    const char *shown;
};

// A 0 always shows a digit and a # only one that exists, so 0 through "#" is empty and 5 through
// "#.##" keeps its comma with nothing after it. Where the grouping comma stands does not matter:
// "#,#0.00" still groups by three.
TEST(FormatNumber, PatternsOfTheSuite)
{
    // 1.005 lies slightly below itself in binary and would round down; rounding its decimal digits
    // gives 1,01. 999.995 carries into a new group. The point in quotes is plain text and stays a
    // point, and a dash between places splits the digits from the right: 123456 gives 123-456.
    const NumberCase cases[] = {
        {1234567.5, "#,##0.00", "1.234.567,50"},
        {1234.5, "###,##0.00", "1.234,50"},
        {1234567890.125, "#,###,###,##0.00", "1.234.567.890,13"},
        {-1234.5, "#,#0.00", "-1.234,50"},
        {0, "#,##0.00", "0,00"},
        {0.5, "#,##0.00", "0,50"},
        {999.995, "#,##0.00", "1.000,00"},
        {1.005, "0.00", "1,01"},        // rounded as shown, not as the binary value lies
        {2.5, "0", "3"},                // halves away from zero
        {-2.5, "0", "-3"},
        {-0.004, "0.00", "0,00"},       // no minus sign on a zero
        {1234.5, "#0.00", "1234,50"},
        {1234.5, "######0.00", "1234,50"},
        {16, "00.00", "16,00"},
        {7, "00", "07"},
        {42, "000000", "000042"},
        {1234567, "000000", "1234567"}, // more digits than places are all shown
        {18, "00\".00\"", "18.00"},
        {5, "#.##", "5,"},
        {5.25, "0.0#", "5,25"},
        {5.2, "0.0#", "5,2"},
        {0.5, "#.00", ",50"},
        {0, "#", ""},
        {1e20, "#,##0", "100.000.000.000.000.000.000"},
        {12.5, "\\$0.00 \"EUR\"", "$12,50 EUR"},
        {123456, "###-000", "123-456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.value << " " << c.pattern;
}

// The value is units divided by ten to the power of decimals: -100050 with 4 is -10,0050, shown as
// -10,01. INT64_MIN is there because its magnitude does not fit in the same type.
// 900719925474099,30 could not pass through a double, which moves in steps of 0.125 at that size
// and would show ,25. An empty pattern shows the decimals without trailing zeros: 10000 with 4
// gives 1.
TEST(FormatNumber, FixedPointAmountsAreExact)
{
    struct Case {
        std::int64_t units;
        int decimals;
        const char *pattern;
        const char *shown;
    } cases[] = {
        {12345675, 4, "#,##0.00", "1.234,57"}, // 1234,5675: half away from zero
        {12345649, 4, "#,##0.00", "1.234,56"},
        {-100050, 4, "0.00", "-10,01"},
        {INT64_MAX, 4, "#,##0.0000", "922.337.203.685.477,5807"},
        {INT64_MIN, 4, "#,##0.00", "-922.337.203.685.477,58"},
        {90071992547409930, 2, "#,##0.00", "900.719.925.474.099,30"}, // beyond a double's digits
        {5, 0, "000", "005"},
        {1234, 0, "", "1234"},
        {-12345, 4, "", "-1,2345"},
        {10000, 4, "", "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatFixed(c.units, c.decimals, QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.shown))
            << c.units << " " << c.pattern;
    EXPECT_EQ(text::formatInteger(42, u"000000"), QStringLiteral("000042"));
    // Too many digits for a double or a 64-bit integer, so the rounding works on the text: .345
    // goes up to ,35. Text that is no number comes back as it is.
    EXPECT_EQ(text::formatDecimalText(u"1234567890123456789012.345", u"###,###,###,###,##0.00"),
              QStringLiteral("1.234.567.890.123.456.789.012,35"));
    EXPECT_EQ(text::formatDecimalText(u"abc", u"0.00"), QStringLiteral("abc"));
}

TEST(FormatNumber, SinglePrecisionThroughItsOwnDigits)
{
    // The float nearest to 16.67 is 16.670000076 as a double. Five decimals hide the difference
    // and nine show it, unless the value goes through the float's own short digits.
    EXPECT_EQ(text::formatSingle(16.67f, u"0.00000"), QStringLiteral("16,67000"));
    EXPECT_EQ(text::formatNumber(double(16.67f), u"0.00000"), QStringLiteral("16,67000"));
    EXPECT_EQ(text::formatNumber(double(16.67f), u"0.000000000"), QStringLiteral("16,670000076"));
    EXPECT_EQ(text::formatSingle(16.67f, u"0.000000000"), QStringLiteral("16,670000000"));
}

TEST(NumberText, PlainSpanishForm)
{
    // Fifteen significant digits are shown, which turns 0.30000000000000004 into 0,3. 1e15 would
    // need sixteen places and goes to exponent form; on the small side 0.0001 is still plain and
    // 0.00001 is not.
    const struct {
        double value;
        const char *shown;
    } cases[] = {
        {1250.5, "1250,5"}, {0, "0"}, {-0.05, "-0,05"}, {0.1 + 0.2, "0,3"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {0.0001, "0,0001"},
        {0.00001, "1E-05"}, {1.5e-7, "1,5E-07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::numberText(c.value), QString::fromUtf8(c.shown)) << c.value;
    // A float gets seven digits, so 12345678 already needs the exponent and is rounded to
    // 1,234568E+07.
    EXPECT_EQ(text::numberText(16.67f), QStringLiteral("16,67"));
    EXPECT_EQ(text::numberText(12345678.0f), QStringLiteral("1,234568E+07"));
    EXPECT_EQ(text::formatNumber(1234.5, u""), QStringLiteral("1234,5"));
}

TEST(FormatDate, PatternsOfTheSuite)
{
    // Day, month, hour and minute are single digits and all different, so a missing zero or two
    // swapped fields would show.
    const QDateTime when(QDate(2011, 3, 5), QTime(9, 7, 45));
    // "mm" is the month unless it follows hours or precedes seconds, as in "hh:mm" and "mm:ss"; n
    // is always minutes. Upper and lower case are alike. y alone is the day of the year: 31 + 28 +
    // 5 = 64. The backslash keeps the d of "de" from being read as a day.
    const struct {
        const char *pattern;
        const char *shown;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2011"}, {"DD/MM/YYYY", "05/03/2011"}, {"ddmmyy", "050311"},
        {"ddmmyyyy", "05032011"},     {"YYYYMMDD", "20110305"},     {"yyyymmdd", "20110305"},
        {"MM/DD/YYYY", "03/05/2011"}, {"hh:mm:ss", "09:07:45"},     {"hhmmss", "090745"},
        {"h:n:s", "9:7:45"},          {"yyyy", "2011"},             {"d/m/yy", "5/3/11"},
        {"dddd d \\de mmmm", "sábado 5 de marzo"}, {"ddd mmm", "sáb mar"}, {"y", "64"},
        {"dd/mm/yyyy hh:mm", "05/03/2011 09:07"}, {"mm:ss", "07:45"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatDate(when, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.pattern;
    EXPECT_EQ(text::formatDate(QDate(2026, 12, 31), text::kShortDate), QStringLiteral("31/12/2026"));
    EXPECT_EQ(text::formatTime(QTime(23, 5, 0), text::kLongTime), QStringLiteral("23:05:00"));
    EXPECT_EQ(text::formatDate(QDate(), u"dddd mmmm"), QString());
}

TEST(FormatText, AlignedFields)
{
    // Each @ is a place that shows a blank when the text is too short, on the left unless ! fills
    // from the left. & shows nothing for a missing character, and text longer than its places is
    // not cut.
    EXPECT_EQ(text::formatText(u"B1234567", u"@@@@@@@@@"), QStringLiteral(" B1234567"));
    EXPECT_EQ(text::formatText(u"12345678Z", u"@@@@@@@@@"), QStringLiteral("12345678Z"));
    EXPECT_EQ(text::formatText(u"ABC", u"!@@@@@"), QStringLiteral("ABC  "));
    EXPECT_EQ(text::formatText(u"ABCDEFG", u"!@@@"), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(text::formatText(u"abc", u"&&&&"), QStringLiteral("abc"));
    EXPECT_EQ(text::formatText(u"peña", u">"), QStringLiteral("PEÑA"));
    EXPECT_EQ(text::formatText(u"1234", u"@@-@@"), QStringLiteral("12-34"));
}

TEST(FormatValue, ValuesOfAnyKind)
{
    // Text that reads as a number takes the number pattern, "1.234,5" in its Spanish form
    // included; "ABC12" does not and passes unchanged.
    EXPECT_EQ(text::format(QVariant(42), u"000000"), QStringLiteral("000042"));
    EXPECT_EQ(text::format(QVariant(qlonglong(1234567)), u"#,##0.00"), QStringLiteral("1.234.567,00"));
    EXPECT_EQ(text::format(QVariant(1234.5), u"#,##0.00"), QStringLiteral("1.234,50"));
    EXPECT_EQ(text::format(QVariant(QStringLiteral("ABC12")), u"000000"), QStringLiteral("ABC12"));
    EXPECT_EQ(text::format(QVariant(QStringLiteral("42")), u"000000"), QStringLiteral("000042"));
    EXPECT_EQ(text::format(QVariant(QStringLiteral("1.234,5")), u"0.00"), QStringLiteral("1234,50"));
    // A date through a number pattern shows its day number.
    EXPECT_EQ(text::format(QVariant(QDate(2011, 3, 15)), u"000000"), QStringLiteral("040617"));
    // The same date as above: letters of a date pattern show the calendar date, digit places the
    // day number. With no pattern at all it takes the short date form.
    EXPECT_EQ(text::format(QVariant(QDate(2011, 3, 15)), u"yyyymmdd"), QStringLiteral("20110315"));
    EXPECT_EQ(text::format(QVariant(QDate(2011, 3, 15))), QStringLiteral("15/03/2011"));
    EXPECT_EQ(text::format(QVariant(QStringLiteral("15/03/2011")), u"yyyymmdd"), QStringLiteral("20110315"));
    // The fraction is the part of the day gone by, so .5 is noon.
    EXPECT_EQ(text::format(QVariant(40617.5), u"dd/mm/yyyy hh:nn"), QStringLiteral("15/03/2011 12:00"));
    EXPECT_EQ(text::format(QVariant(true), u"0"), QStringLiteral("-1"));
    EXPECT_EQ(text::format(QVariant(QStringLiteral("B123")), u"@@@@@@"), QStringLiteral("  B123"));
    EXPECT_EQ(text::format(QVariant(), u"0.00"), QString());
    EXPECT_EQ(text::format(QVariant(1250.5)), QStringLiteral("1250,5"));
}

} // namespace
