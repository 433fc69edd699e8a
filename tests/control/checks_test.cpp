// The checks run when the focus leaves the field: marks, messages and completed texts.
#include "control/checks.h"
#include "control/core.h"
#include "control/rules.h"
#include "tests/control/corehost.h"
#include "tests/platform/text/taxidcases.h"

#include <gtest/gtest.h>

using namespace velnod;

namespace {

// The tests compare whole strings, so these must equal the core's messages to the letter, line
// break included.
const QString NotOptional = "El dato no es opcional\nNo puede dejarlo en blanco";
const QString NifWrong = "El NIF introducido no es correcto";
const QString CccWrong = "El CCC introducido no es correcto";

// One field setup, the value it is left with and the outcome expected. Rows fill the members by
// position, so moving or inserting one shifts the meaning of the whole table.
struct ExitCase {
    const char *name;
    short type;
    bool optional;
    short range;
    QVariant value; // a text starting with "typed:" is typed in instead
    QString text;  // the buffer after the exit, without the blanks on the right
    // 0 for a valid value. In a bank account 1 means the first control digit is wrong, 2 the
    // second and 3 both; 4 goes with a wrong NIF control character, and 5 with a fault of the
    // whole value, such as a blank mandatory field or an impossible date.
    short mark;
    QString error; // "" when valid
};

// The control characters in the rows can be worked out by hand. 12345678 mod 23 is 14, the letter
// Z; an initial X, Y or Z of a foreigner's number counts as 0, 1 or 2, so Y1234567 is 11234567,
// remainder 10, letter X. For the company number 1234567 the even places add 12 and the doubled
// odd ones 14; 26 needs 4 to reach 30, written 4 after B and D after P.
std::vector<ExitCase> exitCases()
{
    // In 2100 0418 the weighted digits add 95, remainder 7 by 11, so the first control digit is 11
    // - 7 = 4; the account 0200051332 adds 105, remainder 6, which gives 5. That makes 45 right,
    // 55 wrong in the first digit, 44 in the second and 00 in both.
    return {
        {"NifLetterAdded", dtNif, true, AnyValue, "12345678", "12345678Z", 0, ""},
        {"NifLeadingZerosAdded", dtNif, true, AnyValue, "1234567L", "01234567L", 0, ""},
        {"NifDigitsOnlyCompleted", dtNif, true, AnyValue, "1234567", "01234567L", 0, ""},
        {"NifWrongLetter", dtNif, true, AnyValue, "12345678A", "12345678A", 4, NifWrong},
        {"NieLetterAdded", dtNif, true, AnyValue, "X1234567", "X1234567L", 0, ""},
        {"NieWrongLetter", dtNif, true, AnyValue, "X1234567A", "X1234567A", 4, NifWrong},
        {"NieWithYLetterAdded", dtNif, true, AnyValue, "Y1234567", "Y1234567X", 0, ""},
        {"NieWithZCompleted", dtNif, true, AnyValue, "Z123456", "Z0123456C", 0, ""},
        {"NieWithZLeadingZerosAdded", dtNif, true, AnyValue, "Z123456C", "Z0123456C", 0, ""},
        {"NifTypoNotCompleted", dtNif, true, AnyValue, "12A45678", "12A45678", 4, NifWrong},
        {"NifBlankInsideCompleted", dtNif, true, AnyValue, "1234 567L", "01234567L", 0, ""},
        {"NifWithoutDocumentNotCompleted", dtNif, true, AnyValue, "K0345678", "K0345678", 4, NifWrong},
        {"CompanyDigit", dtNif, true, AnyValue, "B12345674", "B12345674", 0, ""},
        {"CompanyLeadingZerosBeforeLetter", dtNif, true, AnyValue, "S 800001J", "S0800001J", 0, ""},
        {"CompanyEitherLeadingZerosBeforeLetter", dtNif, true, AnyValue, "V123456 F", "V0123456F", 0, ""},
        {"CompanyDigitOnlyShortBeforeLetter", dtNif, true, AnyValue, "B 123456F", "B 123456F", 4, NifWrong},
        {"CompanyWithoutControl", dtNif, true, AnyValue, "B1234567", "B1234567", 4, NifWrong},
        {"CompanyWrongDigit", dtNif, true, AnyValue, "B12345670", "B12345670", 4, NifWrong},
        {"CompanyLetterControl", dtNif, true, AnyValue, "P1234567D", "P1234567D", 0, ""},
        {"CompanyControlZeroIsJ", dtNif, true, AnyValue, "P1000004J", "P1000004J", 0, ""},
        {"CompanyLetterControlAsDigit", dtNif, true, AnyValue, "P12345674", "P12345674", 4, NifWrong},
        {"CompanyForbiddenFirstLetter", dtNif, true, AnyValue, "T12345674", "T12345674", 4, NifWrong},
        {"NifBlankOptional", dtNif, true, AnyValue, "", "", 0, ""},
        {"NifBlankMandatory", dtNif, false, AnyValue, "", "", 5, NotOptional},
        {"BankAccountValid", dtCCC, true, AnyValue, "21000418450200051332", "21000418450200051332", 0, ""},
        {"BankAccountFirstDigitWrong", dtCCC, true, AnyValue, "21000418550200051332", "21000418550200051332", 1, CccWrong},
        {"BankAccountSecondDigitWrong", dtCCC, true, AnyValue, "21000418440200051332", "21000418440200051332", 2, CccWrong},
        {"BankAccountBothWrong", dtCCC, true, AnyValue, "21000418000200051332", "21000418000200051332", 3, CccWrong},
        {"BankAccountBlankAccount", dtCCC, true, AnyValue, "2100041845", "2100041845", 5, CccWrong},
        {"BankAccountBlankInBank", dtCCC, true, AnyValue, "21 00418450200051332", "21 00418450200051332", 5, CccWrong},
        {"BankAccountBlankInBranch", dtCCC, true, AnyValue, "2100 418450200051332", "2100 418450200051332", 5, CccWrong},
        {"BankAccountBlankInControl", dtCCC, true, AnyValue, "21000418 50200051332", "21000418 50200051332", 5, CccWrong},
        {"BankAccountBlanksEndingAccount", dtCCC, true, AnyValue, "833558524178524816  ", "833558524178524816", 5, CccWrong},
        {"BankAccountBlankBankCountsZeros", dtCCC, true, AnyValue, "    0418950200051332", "    0418950200051332", 0, ""},
        {"BankAccountBlankControl", dtCCC, true, AnyValue, "21000418  0200051332", "21000418  0200051332", 3, CccWrong},
        {"ShortDateImpossible", dtFecha, true, AnyValue, "310299", "310299", 5, "La Fecha introducida no es correcta"},
        {"ShortDateLeapYear", dtFecha, true, AnyValue, "290200", "290200", 0, ""},
        {"ShortDateIncomplete", dtFecha, true, AnyValue, "0102", "0102", 5, "La Fecha introducida no es correcta"},
        {"DateImpossible", dtDate, true, AnyValue, "typed:31022024", "31022024", 5, "La fecha introducida no es correcta"},
        {"DateValid", dtDate, true, AnyValue, "typed:29022024", "29022024", 0, ""},
        {"TimeSixtyMinutes", dtHour, true, AnyValue, "typed:236000", "236000", 5, "La hora introducida no es correcta"},
        {"TimeLastSecond", dtHour, true, AnyValue, "typed:235959", "235959", 0, ""},
        {"RecordKeyZeroMandatory", dtRecordKey, false, AnyValue, 0, "0", 5, "El dato no es opcional\nNo puede ser cero"},
        {"CurrencyBlankNoZero", dtCurrency, true, NoZero, "", "", 5, "El dato no puede ser cero"},
        {"LongNegativePositiveOnly", dtLong, true, PositiveOnly, -5, "-5", 5, "El dato no puede ser negativo"},
        {"LongZeroPositiveOnly", dtLong, true, PositiveOnly, 0, "0", 0, ""},
        {"LongPositiveNegativeOnly", dtLong, true, NegativeOnly, 5, "5", 5, "El dato no puede ser positivo"},
        {"CharBlankMandatory", dtChar, false, AnyValue, "", "", 5, NotOptional},
        {"BooleanNeverChecked", dtBoolean, false, AnyValue, "", "", 0, ""},
    };
}

// Found by the test library through the argument's type, so a failure shows the row's name and not
// the bytes of the struct.
void PrintTo(const ExitCase &c, std::ostream *os) { *os << c.name; }

// Empty because it just ties the parameter type to the suite; each row builds its own host and
// core in the test body.
class ExitChecks : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitChecks, MarkAndMessage)
{
    const ExitCase &c = GetParam();
    test::CoreHost host;
    Core core(host, 15, 120, 240);
    // The type goes in before the length, as choosing a type can change the length by itself.
    core.setDataType(c.type);
    core.setLength(20);
    core.setDataRange(c.range);
    core.setDataOptional(c.optional);
    const QString typed = c.value.toString();
    // Typed rows enter the field first and then press keys, while the others receive their value
    // before the focus arrives. Numbers turn into plain text here, so they take the second path.
    if (typed.startsWith("typed:")) {
        core.focusEntry();
        // The prefix "typed:" has six characters; what follows is the script of keys.
        test::typeKeys(core, typed.mid(6));
    } else {
        core.setValue(c.value);
        core.focusEntry();
    }
    // Setting a value runs the check too and may already have raised the message. Without this the
    // list could hold it twice.
    host.errors.clear();

    core.focusExit();

    // The expected text is padded with blanks to the length the core settled on, so a row holds
    // whatever length its type ends up with.
    EXPECT_EQ(core.text(), fitToLength(c.text, core.length()));
    EXPECT_EQ(core.errorMark(), c.mark);
    if (c.error.isEmpty()) {
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('|').toStdString();
    } else {
        // Comparing the whole list also proves that the message came once.
        EXPECT_EQ(host.errors, QStringList{c.error});
    }
    EXPECT_FALSE(core.hasFocus());
    // Leaving must repaint last with the formatted text, not with the one shown while editing.
    EXPECT_EQ(host.paints.last(), core.visualText());
}

// The lambda turns the row's name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Field, ExitChecks, ::testing::ValuesIn(exitCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The field accepts exactly the identifiers the billing check accepts, and refuses those
// of a kind no rule checks.
TEST(ExitCheck, TaxIdentifierVerdictOfTheBillingCheck)
{
    // The table is shared with the tax identifier tests, which keeps the field's verdict and the
    // other check in step.
    for (const test::TaxIdCase &c : test::TaxIdCases) {
        SCOPED_TRACE(c.id);
        test::CoreHost host;
        Core core(host, 15, 120, 240);
        core.setDataType(dtNif);
        core.setValue(QString::fromLatin1(c.id));
        core.focusEntry();
        host.errors.clear();

        core.focusExit();

        // An empty mark alone is not enough: an identifier of an unchecked kind must be refused as
        // well.
        const bool valid = c.checked && *c.mark == '\0';
        // These identifiers come out as they went in, with nothing completed or cut.
        EXPECT_EQ(core.text(), QString::fromLatin1(c.id));
        EXPECT_EQ(core.errorMark(), valid ? MarkNone : MarkControlCharacter);
        EXPECT_EQ(host.errors, valid ? QStringList() : QStringList{NifWrong});
    }
}

TEST(ExitCheck, WrongBankAccountPutsTheCaretAtTheControlDigits)
{
    test::CoreHost host;
    Core core(host, 15, 120, 240);
    core.setDataType(dtCCC);
    core.setValue("21000418550200051332");
    core.focusEntry();
    // The caret is sent to position 20, so the 8 found below can come from nothing but the exit.
    // Eight is where the control digits start, after four digits of bank and four of branch.
    test::typeKeys(core, "{End}");
    core.focusExit();
    EXPECT_EQ(core.caretPos(), 8);
    // The mark lasts until the focus comes back.
    EXPECT_EQ(core.errorMark(), 1);
    core.focusEntry();
    EXPECT_EQ(core.errorMark(), 0);
}

TEST(ExitCheck, MandatoryShortDateTakesTodayOnEntry)
{
    test::CoreHost host;
    Core core(host, 15, 120, 240);
    core.setDataType(dtFecha);
    core.setDataOptional(false);
    // Choosing the type may raise a change of its own; counting starts from here.
    host.changes = 0;
    core.focusEntry();
    // The host's fixed today, 21 December 2026, as day, month and two-digit year.
    EXPECT_EQ(core.text(), "211226");
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(core.entryText(), "      "); // Up goes back to the blank field
}

TEST(ExitCheck, ValueSetRunsTheCheckUnlessAlreadyMarked)
{
    test::CoreHost host;
    Core core(host, 15, 120, 240);
    core.setDataType(dtCCC);
    // With no mark set beforehand, the value is checked at once, with no need for the focus to
    // pass through the field.
    core.setValue("21000418550200051332");
    EXPECT_EQ(core.errorMark(), 1);
    EXPECT_EQ(host.errors, QStringList{CccWrong});
    host.errors.clear();
    // The core still carries mark 1 here. This value is marked 5, for the whole text, and no
    // message is raised for it.
    core.setValue("2100a");
    EXPECT_EQ(core.errorMark(), 5);
    EXPECT_TRUE(host.errors.isEmpty());
}

} // namespace
