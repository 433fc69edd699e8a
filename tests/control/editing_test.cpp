// Keyboard editing and layout of the field's core, driven without a window.
#include "control/core.h"
#include "control/rules.h"
#include "tests/control/corehost.h"

#include <gtest/gtest.h>

using namespace velnod;

namespace {

// A field's setup, the keys pressed in it and the state they must leave. The rows below are filled
// by position, so the order of the members matters.
struct KeyCase {
    const char *name;
    short type;
    short length;
    int scale;
    short range;
    bool autoTab;
    const char *start; // value before the focus enters
    const char *keys;
    const char *buffer; // afterwards, without the blanks on the right
    // Counts the characters before the caret, from 0 to the field's length.
    int caret;
    // The first selected character counted from 1, or 0 with no selection. With the caret at 2,
    // three shifted Rights select characters 3 to 5 and leave the caret at 5.
    int selStart;
    int selLength;
    // One for each refused character. A key that finds nothing to do, such as Backspace at the
    // start, is silent.
    int beeps;
    // Counted from after the entry, one for each edit that was accepted.
    int changes;
    short lastKey; // what the container got of the last key
    int active;    // tab index with the focus afterwards (2 before)
};

// Two rows traced. "1,2,3.4" with two decimals keeps 1, the comma as a point, 2 and 3, which makes
// 4 changes; the second comma, the point and the third decimal are refused, 3 beeps. "15/12/2026"
// raises 8 changes, one per digit and none for the slashes, yet leaves six digits in the buffer:
// once the year goes on past 20, those two digits are taken as the century and give up their
// place.
const KeyCase keyCases[] = {
    {"AutoTabAfterFiveDigits", dtNum, 5, 0, AnyValue, true, "", "12345", "12345", 5, 0, 0, 0, 5, 0, 3},
    {"InsertIntoFullBufferRefused", dtChar, 3, 0, AnyValue, false, "ABC", "{Ins}X", "ABC", 0, 0, 0, 1, 0, 0, 2},
    {"LeftAtStartLeftForContainer", dtChar, 5, 0, AnyValue, false, "AB", "{Left}", "AB", 0, 0, 0, 0, 0, 37, 2},
    {"RightAtEndLeftForContainer", dtChar, 5, 0, AnyValue, false, "AB", "{End}{Right}", "AB", 2, 0, 0, 0, 0, 39, 2},
    {"HomeGoesToFirstCharacter", dtChar, 6, 0, AnyValue, false, "  AB", "{End}{Home}", "  AB", 2, 0, 0, 0, 0, 0, 2},
    {"SecondHomeGoesToStart", dtChar, 6, 0, AnyValue, false, "  AB", "{End}{Home}{Home}", "  AB", 0, 0, 0, 0, 0, 0, 2},
    {"ShiftRightThreeTimes", dtChar, 8, 0, AnyValue, false, "ABCDEF", "{Right}{Right}{+Right}{+Right}{+Right}", "ABCDEF", 5, 3, 3, 0, 0, 0, 2},
    {"ShiftLeftShrinksFromRight", dtChar, 8, 0, AnyValue, false, "ABCDEF", "{Right}{Right}{+Right}{+Right}{+Right}{+Left}", "ABCDEF", 4, 3, 2, 0, 0, 0, 2},
    {"ShiftEndSelectsToEnd", dtChar, 8, 0, AnyValue, false, "ABC", "{Right}{+End}", "ABC", 3, 2, 2, 0, 0, 0, 2},
    {"ShiftHomeSelectsToStart", dtChar, 8, 0, AnyValue, false, "ABCD", "{End}{+Home}", "ABCD", 0, 1, 4, 0, 0, 0, 2},
    {"RightWithSelectionGoesToItsEnd", dtChar, 8, 0, AnyValue, false, "ABCDEF", "{Right}{+Right}{+Right}{Right}", "ABCDEF", 3, 0, 0, 0, 0, 0, 2},
    {"UpRestoresEntryTextAndGoesBack", dtChar, 5, 0, AnyValue, false, "AB", "XY{Up}", "AB", 2, 0, 0, 0, 2, 0, 1},
    {"DownMovesOn", dtChar, 5, 0, AnyValue, false, "", "{Down}", "", 0, 0, 0, 0, 0, 0, 3},
    {"PageUpIsTheContainers", dtChar, 5, 0, AnyValue, false, "", "{PgUp}", "", 0, 0, 0, 0, 0, 33, 2},
    {"DeleteInInteger", dtInteger, 6, 0, AnyValue, false, "32767", "{Del}", "2767", 0, 0, 0, 0, 1, 0, 2},
    {"BackspaceAtStartDoesNothing", dtInteger, 6, 0, AnyValue, false, "32767", "{BS}", "32767", 0, 0, 0, 0, 0, 0, 2},
    {"BackspaceRemovesBeforeCaret", dtChar, 5, 0, AnyValue, false, "ABC", "{End}{BS}", "AB", 2, 0, 0, 0, 1, 0, 2},
    {"DeleteSelection", dtChar, 6, 0, AnyValue, false, "ABCDEF", "{Right}{+Right}{+Right}{Del}", "ADEF", 1, 0, 0, 0, 1, 0, 2},
    {"DeleteRefusedOutOfRange", dtInteger, 6, 0, AnyValue, false, "-32768", "{Del}", "-32768", 0, 0, 0, 1, 0, 0, 2},
    {"LeadingZeroRefused", dtInteger, 6, 0, AnyValue, false, "", "05", "0", 1, 0, 0, 1, 1, 0, 2},
    {"MinusAfterDigitRefused", dtInteger, 6, 0, AnyValue, false, "", "5-", "5", 1, 0, 0, 1, 1, 0, 2},
    {"AboveIntegerRangeRefused", dtInteger, 6, 0, AnyValue, false, "", "32768", "3276", 4, 0, 0, 1, 4, 0, 2},
    {"LowestIntegerAccepted", dtInteger, 6, 0, AnyValue, false, "", "-32768", "-32768", 6, 0, 0, 0, 6, 0, 2},
    {"BelowOneStartsWithPoint", dtCurrency, 10, 2, AnyValue, false, "", ".5", ".5", 2, 0, 0, 0, 2, 0, 2},
    {"ThirdDecimalRefused", dtCurrency, 10, 2, AnyValue, false, "", "12.345", "12.34", 5, 0, 0, 1, 5, 0, 2},
    {"PointRefusedWithoutDecimals", dtCurrency, 10, 0, AnyValue, false, "", "1.", "1", 1, 0, 0, 1, 1, 0, 2},
    {"MinusRefusedPositiveOnly", dtLong, 11, 0, PositiveOnly, false, "", "-", "", 0, 0, 0, 1, 0, 0, 2},
    {"ByteAbove255Refused", dtByte, 3, 0, AnyValue, false, "", "256", "25", 2, 0, 0, 1, 2, 0, 2},
    {"BooleanYesStoredAsX", dtBoolean, 1, 0, AnyValue, false, "", "s", "X", 1, 0, 0, 0, 1, 0, 2},
    {"BooleanNoStoredAsBlank", dtBoolean, 1, 0, AnyValue, false, "X", "n", "", 1, 0, 0, 0, 1, 0, 2},
    {"BooleanOtherRefused", dtBoolean, 1, 0, AnyValue, false, "", "q", "", 0, 0, 0, 1, 0, 0, 2},
    {"AlphaTakesEnye", dtAlpha, 5, 0, AnyValue, false, "", "ñ1", "Ñ", 1, 0, 0, 1, 1, 0, 2},
    {"AlphaNumRefusesEnye", dtAlphaNum, 5, 0, AnyValue, false, "", "aÑ", "A", 1, 0, 0, 1, 1, 0, 2},
    {"NumKeyTakesPlus", dtNumKey, 5, 0, AnyValue, false, "", "1+2", "1+2", 3, 0, 0, 0, 3, 0, 2},
    {"CharRefusesControlCharacters", dtChar, 5, 0, AnyValue, false, "", "\x03", "", 0, 0, 0, 1, 0, 0, 2},
    {"OverwriteReplacesSelection", dtChar, 6, 0, AnyValue, false, "ABCDEF", "{Right}{+Right}{+Right}x", "AxDEF", 2, 0, 0, 0, 1, 0, 2},
    {"InsertReplacesSelection", dtChar, 6, 0, AnyValue, false, "ABCDEF", "{Ins}{Right}{+Right}{+Right}x", "AxDEF", 2, 0, 0, 0, 1, 0, 2},
    {"InsertShiftsRight", dtChar, 6, 0, AnyValue, false, "ABC", "{Ins}{Right}x", "AxBC", 2, 0, 0, 0, 1, 0, 2},
    // A refused character leaves the selection it would have replaced in place.
    {"RefusedCharacterKeepsSelection", dtNum, 6, 0, AnyValue, false, "123456", "{Right}{+Right}{+Right}a", "123456", 3, 2, 2, 1, 0, 0, 2},
    {"EnterMovesOn", dtChar, 5, 0, AnyValue, false, "", "{Enter}", "", 0, 0, 0, 0, 0, 0, 3},
    {"EscapeGoesToHighestTabIndex", dtChar, 5, 0, AnyValue, false, "", "{Esc}", "", 0, 0, 0, 0, 0, 0, 4},
    {"OverwriteAtEndRefused", dtChar, 2, 0, AnyValue, false, "AB", "{End}C", "AB", 2, 0, 0, 1, 0, 0, 2},
    // The decimal comma enters the decimal point of the types with decimals; the integer
    // types, and a scale of 0, refuse it as any other character.
    {"CommaInCurrencyScale2", dtCurrency, 17, 2, AnyValue, false, "", "60,00", "60.00", 5, 0, 0, 0, 5, 0, 2},
    {"CommaInCurrencyScale4", dtCurrency, 17, 4, AnyValue, false, "", "1234,5678", "1234.5678", 9, 0, 0, 0, 9, 0, 2},
    {"CommaInCurrencyScale0", dtCurrency, 17, 0, AnyValue, false, "", "60,00", "6000", 4, 0, 0, 1, 4, 0, 2},
    {"CommaInSingleScale2", dtSingle, 9, 2, AnyValue, false, "", "1234,5", "1234.5", 6, 0, 0, 0, 6, 0, 2},
    {"CommaInSingleScale4", dtSingle, 9, 4, AnyValue, false, "", "0,1234", "0.1234", 6, 0, 0, 0, 6, 0, 2},
    {"CommaInSingleScale0", dtSingle, 9, 0, AnyValue, false, "", "1,5", "15", 2, 0, 0, 1, 2, 0, 2},
    {"CommaInDoubleScale2", dtDouble, 16, 2, AnyValue, false, "", "-0,5", "-0.5", 4, 0, 0, 0, 4, 0, 2},
    {"CommaInDoubleScale4", dtDouble, 16, 4, AnyValue, false, "", ",0001", ".0001", 5, 0, 0, 0, 5, 0, 2},
    {"CommaInDoubleScale0", dtDouble, 16, 0, AnyValue, false, "", "7,", "7", 1, 0, 0, 1, 1, 0, 2},
    {"CommaInValNumScale2", dtValNum, 9, 2, AnyValue, false, "", "0,5", "0.5", 3, 0, 0, 0, 3, 0, 2},
    {"CommaInValNumScale4", dtValNum, 9, 4, AnyValue, false, "", "12,25", "12.25", 5, 0, 0, 0, 5, 0, 2},
    {"CommaInValNumScale0", dtValNum, 9, 0, AnyValue, false, "", "12,25", "1225", 4, 0, 0, 1, 4, 0, 2},
    {"CommaInIntegerScale0", dtInteger, 6, 0, AnyValue, false, "", "12,5", "125", 3, 0, 0, 1, 3, 0, 2},
    {"CommaInIntegerScale2", dtInteger, 6, 2, AnyValue, false, "", "12,5", "125", 3, 0, 0, 1, 3, 0, 2},
    {"CommaInIntegerScale4", dtInteger, 6, 4, AnyValue, false, "", "1,", "1", 1, 0, 0, 1, 1, 0, 2},
    {"CommaInLongScale0", dtLong, 11, 0, AnyValue, false, "", "60,00", "6000", 4, 0, 0, 1, 4, 0, 2},
    {"CommaInLongScale2", dtLong, 11, 2, AnyValue, false, "", "60,00", "6000", 4, 0, 0, 1, 4, 0, 2},
    {"CommaInLongScale4", dtLong, 11, 4, AnyValue, false, "", "60,00", "6000", 4, 0, 0, 1, 4, 0, 2},
    {"PointAndCommaBothMarkDecimals", dtCurrency, 17, 2, AnyValue, false, "", "1,2,3.4", "1.23", 4, 0, 0, 3, 4, 0, 2},
    {"ThirdDecimalAfterCommaRefused", dtValNum, 9, 2, AnyValue, false, "", "12,345", "12.34", 5, 0, 0, 1, 5, 0, 2},
    {"ZeroBeforeTheCommaTyped", dtCurrency, 17, 2, AnyValue, false, "", "0,05", "0.05", 4, 0, 0, 0, 4, 0, 2},
    {"ZeroThenDigitStillRefused", dtCurrency, 17, 2, AnyValue, false, "", "05", "0", 1, 0, 0, 1, 1, 0, 2},
    // The ends of the integer types, typed, and one beyond each.
    {"HighestIntegerTyped", dtInteger, 6, 0, AnyValue, false, "", "32767", "32767", 5, 0, 0, 0, 5, 0, 2},
    {"BelowLowestIntegerRefused", dtInteger, 6, 0, AnyValue, false, "", "-32769", "-3276", 5, 0, 0, 1, 5, 0, 2},
    {"HighestLongTyped", dtLong, 11, 0, AnyValue, false, "", "2147483647", "2147483647", 10, 0, 0, 0, 10, 0, 2},
    {"AboveHighestLongRefused", dtLong, 11, 0, AnyValue, false, "", "2147483648", "214748364", 9, 0, 0, 1, 9, 0, 2},
    {"LowestLongTyped", dtLong, 11, 0, AnyValue, false, "", "-2147483648", "-2147483648", 11, 0, 0, 0, 11, 0, 2},
    {"BelowLowestLongRefused", dtLong, 11, 0, AnyValue, false, "", "-2147483649", "-214748364", 10, 0, 0, 1, 10, 0, 2},
    // A short date takes a two- or four-digit year and the separators where they are shown.
    {"ShortDateTwoDigitYear", dtFecha, 6, 0, AnyValue, false, "", "15/12/26", "151226", 6, 0, 0, 0, 6, 0, 2},
    {"ShortDateFourDigitYear", dtFecha, 6, 0, AnyValue, false, "", "15/12/2026", "151226", 6, 0, 0, 0, 8, 0, 2},
    {"ShortDateDigitsOnly", dtFecha, 6, 0, AnyValue, false, "", "15122026", "151226", 6, 0, 0, 0, 8, 0, 2},
    {"ShortDateYear2020", dtFecha, 6, 0, AnyValue, false, "", "151220", "151220", 6, 0, 0, 0, 6, 0, 2},
    {"ShortDateYear1985", dtFecha, 6, 0, AnyValue, false, "", "15/12/1985", "151285", 6, 0, 0, 0, 8, 0, 2},
    // 1926 reads back as 2026: its last digit is refused.
    {"ShortDateYearItCannotHold", dtFecha, 6, 0, AnyValue, false, "", "15/12/1926", "15122", 5, 0, 0, 1, 7, 0, 2},
    {"ShortDateFifthYearDigit", dtFecha, 6, 0, AnyValue, false, "", "150120261", "150126", 6, 0, 0, 1, 8, 0, 2},
    {"ShortDateBackspaceInTheYear", dtFecha, 6, 0, AnyValue, false, "", "15122026{BS}", "15122", 5, 0, 0, 0, 9, 0, 2},
    {"ShortDateYearEmptiedKeepsCentury", dtFecha, 6, 0, AnyValue, false, "", "15122026{BS}{BS}", "151220", 6, 0, 0, 0, 10, 0, 2},
    {"ShortDateYearRetyped", dtFecha, 6, 0, AnyValue, false, "", "15122026{BS}{BS}27", "151227", 6, 0, 0, 0, 12, 0, 2},
    {"ShortDateSeparatorOutOfPlace", dtFecha, 6, 0, AnyValue, false, "", "1/5", "15", 2, 0, 0, 1, 2, 0, 2},
    {"DateSeparatorsTaken", dtDate, 8, 0, AnyValue, false, "", "15/12/2026", "15122026", 8, 0, 0, 0, 8, 0, 2},
    {"NumberRefusesSeparator", dtNum, 6, 0, AnyValue, false, "", "15/", "15", 2, 0, 0, 1, 2, 0, 2},
};

// Shows a failing row by its name instead of its raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

// Carries just the parameter type; the host and the core are made anew inside the test for each
// row.
class KeyScript : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyScript, EditsAsTheRulesSay)
{
    // A reference is enough, as the rows live in a static array for the whole run.
    const KeyCase &c = GetParam();
    test::CoreHost host;
    Core core(host, test::CoreHost::PixelSize, test::CoreHost::CharWidth,
              test::CoreHost::CharHeight);
    // Type, length, scale and range all go in before the starting value, which would otherwise be
    // cut or checked under other rules.
    core.setDataType(c.type);
    core.setLength(c.length);
    core.setNumericScale(c.scale);
    core.setDataRange(c.range);
    core.setAutoTab(c.autoTab);
    // An empty start leaves the core as it was built, without a call that sets a blank value.
    if (*c.start)
        core.setValue(QString::fromUtf8(c.start));
    core.focusEntry();
    // The setup and the entry may have raised events of their own; from here on the counters
    // belong to the script.
    host.beeps = host.changes = 0;

    const short last = test::typeKeys(core, QString::fromUtf8(c.keys));

    // The buffer is padded with blanks to its length, so the short text of the row is padded alike
    // before comparing.
    EXPECT_EQ(core.text(), fitToLength(QString::fromUtf8(c.buffer), core.length()));
    EXPECT_EQ(core.caretPos(), c.caret);
    EXPECT_EQ(core.selStart(), c.selStart);
    EXPECT_EQ(core.selLength(), c.selLength);
    if (c.selLength > 0) {
        // The selection counts from 1 and mid() from 0, hence the subtraction. With selStart 3 and
        // length 3 in ABCDEF it takes CDE.
        EXPECT_EQ(core.selText(), core.text().mid(c.selStart - 1, c.selLength));
    }
    EXPECT_EQ(host.beeps, c.beeps);
    EXPECT_EQ(host.changes, c.changes);
    EXPECT_EQ(last, c.lastKey);
    // The form starts with tab index 2 active, so 3 means the focus moved on, 1 that it went back
    // and 4 that Escape sent it to the highest.
    EXPECT_EQ(host.form.active, c.active);
}

// The name of a row becomes part of its test's name, so it must be unique and hold no blanks or
// signs.
INSTANTIATE_TEST_SUITE_P(Field, KeyScript, ::testing::ValuesIn(keyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The test library builds a fresh object for each test, so no text, focus or counter passes from
// one to the next.
class Editing : public ::testing::Test {
protected:
    // Declared before the core, which is built on it: members are created in this order and
    // destroyed in reverse, so the host outlives its core.
    test::CoreHost host;
    Core core{host, test::CoreHost::PixelSize, test::CoreHost::CharWidth,
              test::CoreHost::CharHeight};
};

TEST_F(Editing, EscapeSearchesDownwardWhenTheHighestCannotTakeTheFocus)
{
    // Tab indexes 3 and 4 refuse the focus, and 0 to 2 take it.
    host.form.takesFocus = {true, true, true, false, false};
    // With the field itself at 1, landing on 2 is a real move and not the focus staying where it
    // was.
    host.form.active = 1;
    core.setLength(5);
    core.focusEntry();
    test::typeKeys(core, "{Esc}");
    // First candidate 4 (step 3), then downward: 3, then 2.
    EXPECT_EQ(host.form.tried, (std::vector<int>{4, 3, 2}));
    // The search ends at the first control that accepts, so 0 and 1 are not tried.
    EXPECT_EQ(host.form.active, 2);
}

TEST_F(Editing, EnterWithNoOtherControlGivesTheFocusBack)
{
    // With no control willing to take the focus, the search has to end by itself instead of going
    // round forever.
    host.form.takesFocus = {false, false, false, false, false};
    core.setLength(5);
    core.focusEntry();
    // The key still counts as taken by the field, though the focus found nowhere to go.
    EXPECT_EQ(test::typeKeys(core, "{Enter}"), 0);
    // Five refusals for a form of five controls; after them the core asks the form to focus the
    // active one again.
    EXPECT_EQ(host.form.tried.size(), 5u);
    EXPECT_TRUE(host.form.focusedBack);
}

TEST_F(Editing, ContainerCancelsACharacterInKeyPress)
{
    core.setLength(5);
    core.focusEntry();
    host.changes = 0;
    // The host's handler now turns the character into 0, as a container does to cancel a key.
    host.keyPressReplacement = 0;
    test::typeKeys(core, "AB");
    EXPECT_EQ(core.text(), "     ");
    // A cancelled character must not count as an edit either.
    EXPECT_EQ(host.changes, 0);
}

TEST_F(Editing, KeyDownHandledSwallowsItsCharacter)
{
    core.setLength(5);
    core.setValue("ABC");
    core.focusEntry();
    // Delete is dealt with at key-down; a character the platform sends after it is ignored.
    core.keyDown(ui::vbKeyDelete, 0);
    // 127 is the delete character. Typed as text it would have gone into the field after the
    // deletion.
    core.keyPress(127);
    EXPECT_EQ(core.text(), "BC   ");
    // A character from the input method has no key-down and is typed.
    core.characterFromInputMethod(short(u'á'));
    // The caret stayed at 0 after the deletion, and the field overwrites unless Insert was
    // pressed, so the letter takes the place of B.
    EXPECT_EQ(core.text(), "áC   ");
}

TEST_F(Editing, RefusedCharacterNeitherChangesNorRepaints)
{
    core.setDataType(dtNum);
    core.setLength(6);
    core.setValue("123456");
    core.focusEntry();
    // Selects the second character, so a refusal that dropped the selection or deleted the text
    // would show.
    test::typeKeys(core, "{Right}{+Right}");
    // Moving and selecting may paint as well; cleared here, the list can hold nothing but what the
    // refused key causes.
    host.paints.clear();
    test::typeKeys(core, "z");
    EXPECT_EQ(core.text(), "123456");
    EXPECT_TRUE(host.paints.isEmpty());
}

TEST_F(Editing, MouseDragOutsideKeepsSelectionAndClicksOnce)
{
    core.setLength(10);
    core.setValue("ABCDEFGH");
    core.focusEntry();
    const double left = core.textLeft();
    // Cells are 120 twips wide, so 130 falls in the second one and anchors the selection after the
    // first character.
    core.mouseDown(1, 0, float(left + 130), 10); // in the second cell
    // 500 / 120 is 4 and a bit: the caret goes to position 4, and the characters between 1 and 4
    // are B, C and D.
    core.mouseMove(1, 0, float(left + 500), 10); // to the fifth
    // The release does not extend the selection to where it happens, and it raises the click
    // itself.
    core.mouseUp(1, 0, -50, 10);                 // released outside
    EXPECT_EQ(core.selStart(), 2);
    EXPECT_EQ(core.selLength(), 3);
    EXPECT_EQ(core.selText(), "BCD");
    EXPECT_EQ(host.clicks, 1);
    // A click inside, with no press of its own, clears the selection.
    core.click();
    EXPECT_EQ(core.selLength(), 0);
    // The second click comes from the direct call alone, so the drag had added just one.
    EXPECT_EQ(host.clicks, 2);
}

TEST_F(Editing, DoubleClickSelectsTheTrimmedText)
{
    core.setLength(10);
    core.setValue("  AB C");
    core.focusEntry();
    core.dblClick();
    // The two leading blanks are left out, so the selection starts at character 3; the blank
    // between B and C stays in.
    EXPECT_EQ(core.selStart(), 3);
    EXPECT_EQ(core.selLength(), 4);
    EXPECT_EQ(core.selText(), "AB C");
}

// The shown text has dashes the buffer lacks, so a cell under the mouse has to be mapped back to a
// place among the 20 digits.
TEST_F(Editing, MousePositionMapsShownCellsToTheBuffer)
{
    core.setDataType(dtCCC);
    core.setValue("21000418450200051332");
    const double left = core.textLeft();
    // Shown "2100-0418-45-...": the cell of the first dash belongs after the 4th digit.
    EXPECT_EQ(core.positionFromX(left + 4 * 120 + 10), 4);
    // The fifth digit's own cell, right after the dash, gives the same place as the dash.
    EXPECT_EQ(core.positionFromX(left + 5 * 120 + 10), 4);
    // Shown cell 11 is the second control digit; two dashes stand before it, so 11 - 2 = 9.
    EXPECT_EQ(core.positionFromX(left + 11 * 120 + 10), 9);
    // Far beyond the text, the position stops at the end of the buffer.
    EXPECT_EQ(core.positionFromX(left + 40 * 120), 20);
}

TEST_F(Editing, ShownTextOfBankAccountDatesAndTimes)
{
    EXPECT_EQ(displayText(dtCCC, u"21000418450200051332"), "2100-0418-45-0200051332");
    // The way back from the mouse mapping: three dashes stand before the end, so 20 + 3 = 23.
    EXPECT_EQ(displayPosition(dtCCC, 20), 23);
    // After the fourth digit the caret is shown past the dash, where the next digit will go.
    EXPECT_EQ(displayPosition(dtCCC, 4), 5);
    EXPECT_EQ(displayPosition(dtCCC, 9), 11);
    // Blanks hold their places, so the separators of a half-typed date do not move.
    EXPECT_EQ(displayText(dtDate, u"0503    "), "05/03/    ");
    EXPECT_EQ(displayText(dtHour, u"235959"), "23:59:59");
    EXPECT_EQ(displayPosition(dtDate, 4), 6);
    // A text that already has its separators is not given a second set.
    EXPECT_EQ(displayText(dtDate, u"05/03/2024"), "05/03/2024");
}

TEST_F(Editing, DecimalPointIsShownAsACommaWhileEditing)
{
    core.setDataType(dtValNum);
    core.setLength(9);
    core.setNumericScale(2);
    core.focusEntry();
    test::typeKeys(core, "1234,5");
    EXPECT_EQ(core.text(), "1234.5   ") << "the buffer keeps the point";
    EXPECT_EQ(core.editedText(), "1234,5   ");
    core.focusExit();
    // Formatting comes on leaving: a point between thousands, a comma for the decimals, and those
    // filled up to the scale of 2.
    EXPECT_EQ(trimBlanks(core.visualText()), "1.234,50");
    // The value for the program keeps the decimal point and gains no zeros from the format.
    EXPECT_EQ(core.value().toString().trimmed(), "1234.5");
}

TEST_F(Editing, FourDigitYearShowsItsCenturyAndReadsBackWhole)
{
    core.setDataType(dtFecha);
    core.focusEntry();
    test::typeKeys(core, "1512202");
    // The seventh digit makes the year 202, so its first two digits become the century and leave
    // the buffer. What stays is 1512, the 2 and a blank for the last digit.
    EXPECT_EQ(core.text(), "15122 ");
    EXPECT_EQ(core.editedText(), "1512202 ");
    // Position 5 of the buffer is shown at 7, since the two digits of the century stand before it.
    EXPECT_EQ(core.editedPosition(core.caretPos()), 7);
    const double left = core.textLeft();
    EXPECT_EQ(core.positionFromX(left + 7 * 120 + 10), 5) << "the cell after the century's digits";
    test::typeKeys(core, "6");
    EXPECT_EQ(core.editedText(), "15122026");
    core.focusExit();
    EXPECT_EQ(core.visualText(), "15/12/2026");
    EXPECT_TRUE(host.errors.isEmpty());
    // Entered again, the field holds its six digits.
    core.focusEntry();
    // The century belongs to the typing under way and is not kept from one entry to the next.
    EXPECT_EQ(core.editedText(), "151226");
    // An incomplete four-digit year is no date.
    core.setValue("");
    // Seven digits read as a year of three, so the exit has to refuse them, although the same
    // digits passed on the way to a full year above.
    test::typeKeys(core, "1512202");
    core.focusExit();
    EXPECT_EQ(host.errors, QStringList{"La Fecha introducida no es correcta"});
}

// A two-digit year is completed on leaving, not while typing: 26 becomes 2026 and 85 becomes 1985.
// Since this type holds four digits, 1926 stays as typed, unlike in the short date.
TEST_F(Editing, FullDateTakesATwoDigitYearOnLeaving)
{
    core.setDataType(dtDate);
    const struct {
        const char *keys;
        const char *buffer;
    } cases[] = {{"15/12/26", "15122026"}, {"151226", "15122026"}, {"15/12/85", "15121985"},
                 {"15/12/2026", "15122026"}, {"15/12/1926", "15121926"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        // One core serves all the rows, so the date of the row before has to go first.
        core.setValue("");
        core.focusEntry();
        test::typeKeys(core, c.keys);
        core.focusExit();
        EXPECT_EQ(core.text(), c.buffer);
        EXPECT_EQ(core.errorMark(), MarkNone);
    }
    // The list is not cleared between rows, so this covers the five of them at once.
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(Editing, AFieldEmptiedFromCodeTakesTheNextTypingFromItsStart)
{
    core.setDataType(dtCCC);
    core.focusEntry();
    test::typeKeys(core, "21000418450200051332");
    core.focusExit();
    // The caret was left at the end, position 20. If it stayed there, the next digits would meet a
    // full field and be refused.
    core.setValue(""); // a new record
    core.focusEntry();
    test::typeKeys(core, "20381234610001234563");
    EXPECT_EQ(core.text(), "20381234610001234563");
    // Emptied while it has the focus, and refilled shorter: typing lands where its text ends.
    core.setValue("");
    test::typeKeys(core, "2100");
    // Trimming hides where blanks are, but the lack of beeps checked at the end shows that no
    // digit was turned away.
    EXPECT_EQ(core.text().trimmed(), "2100");
    core.setDataType(dtFecha);
    core.setValue("010126");
    // Puts the caret at 6, beyond the end of the shorter text set next.
    test::typeKeys(core, "{End}");
    core.setValue("0101");
    test::typeKeys(core, "26");
    // The caret came back to 4, where 0101 ends, so 26 filled the two places left.
    EXPECT_EQ(core.text(), "010126");
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(Editing, TypingReplacesAPrefilledDefault)
{
    core.setDataType(dtNum);
    core.setLength(4);
    // Sets the text like a value, but marks it as a default that the first typing may replace.
    core.setPrefilledValue("0000");
    EXPECT_TRUE(core.prefilled());
    core.focusEntry();
    EXPECT_EQ(core.selText(), "0000") << "selected whole on entry";
    // The first digit replaces the four selected zeros, and the other three follow it.
    test::typeKeys(core, "2038");
    EXPECT_EQ(core.text(), "2038");
    // Once typed over, the text is the user's own and a later click no longer selects it whole.
    EXPECT_FALSE(core.prefilled());
    // A click into the default selects it too; the field's own value is clicked into as usual.
    core.setPrefilledValue("0000");
    core.mouseDown(1, 0, float(core.textLeft() + 2 * 120 + 10), 10);
    // The small drag into the next cell must not narrow the selection to one character.
    core.mouseMove(1, 0, float(core.textLeft() + 3 * 120 + 10), 10);
    core.mouseUp(1, 0, float(core.textLeft() + 3 * 120 + 10), 10);
    core.click();
    EXPECT_EQ(core.selText(), "0000");
    test::typeKeys(core, "1234");
    EXPECT_EQ(core.text(), "1234");
    // The same zeros, set as a plain value, are no default: what counts is how the text came in,
    // not what it says.
    core.setValue("0000");
    EXPECT_FALSE(core.prefilled());
    core.mouseDown(1, 0, float(core.textLeft() + 2 * 120 + 10), 10);
    core.click();
    EXPECT_EQ(core.selLength(), 0);
    // The press fell in the third cell, so the caret stands after two characters.
    EXPECT_EQ(core.caretPos(), 2);
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(Editing, BankAccountOfZeroBankAndBranchIsNoAccount)
{
    core.setDataType(dtCCC);
    const struct {
        const char *account;
        // The first account has correct control digits: zeros give 0, and 2038123466 adds 212,
        // remainder 3 by 11, which gives 8. It is refused for its bank and branch, both zero. The
        // last one has branch 0001, which is enough to pass.
        bool valid;
    } cases[] = {{"00000000082038123466", false}, {"00000000000000000000", false},
                 {"20381234610001234563", true},  {"00000001550000000001", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        // Cleared before the value is set, so a message raised by setting it counts as much as one
        // raised on leaving.
        host.errors.clear();
        core.focusEntry();
        core.setValue(QString::fromLatin1(c.account));
        core.focusExit();
        EXPECT_EQ(host.errors.isEmpty(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(host.errors.front(), "El CCC introducido no es correcto");
            // No single control digit is to blame, so the mark covers the whole text.
            EXPECT_EQ(core.errorMark(), MarkWholeText);
        }
    }
}

// --- Layout ---------------------------------------------------------------------------------

TEST_F(Editing, TypeWithFixedLengthCutsTheTextAndAnnouncesIt)
{
    // Long enough for the 26 letters, so the cut below is due to the type alone.
    core.setLength(30);
    core.setValue("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    host.changes = 0;
    core.setDataType(dtNif);
    EXPECT_EQ(core.length(), 9);
    EXPECT_EQ(core.text(), "ABCDEFGHI");
    // The text was cut without a key or a new value, and the container still has to hear of it,
    // once.
    EXPECT_EQ(host.changes, 1);
}

TEST_F(Editing, CurrencyLengthCapAndRoom)
{
    core.setDataType(dtCurrency);
    core.setLength(20);
    // The type caps the length: 20 was asked for and 17 is kept.
    EXPECT_EQ(core.length(), 17);
    core.setNumericScale(2);
    // Two decimals and their point leave 14 digits, which take up to four thousands points when
    // shown.
    EXPECT_EQ(displayRoom(dtCurrency, 17, 2), 4);
    // A narrow control grows to (17 + 4) cells and 8 pixels.
    core.resized(100, 435);
    EXPECT_EQ(core.width(), 21 * 120 + 8 * 15);
}

TEST_F(Editing, HeightKeptBetweenBoundsWithTopLabel)
{
    host.runMode = false;
    // A core of its own, because this test needs characters 195 twips high and those of the shared
    // one are 240.
    Core field(host, 15, 120, 195);
    field.setAlign(LabelTop);
    field.resized(3615, 300);
    // 300 is too low for the label and the text together, so the height rises to the lower bound.
    EXPECT_EQ(field.height(), 399);
    field.resized(3615, 900);
    // 900 comes down to the upper bound, and 450, between both, is kept as asked below.
    EXPECT_EQ(field.height(), 480);
    field.resized(3615, 450);
    EXPECT_EQ(field.height(), 450);
    EXPECT_EQ(field.textTop(), 180);
    EXPECT_EQ(field.labelTop(), -30);
}

TEST_F(Editing, LeftLabelWidensTheNeededWidth)
{
    core.setDataType(dtDate);
    core.setLateralLabelWidth(1200);
    core.resized(1000, 435);
    // Eight digits and two separators are 10 cells, 1200 twips; with the label's 1200 and the 120
    // of the edges that makes 2520.
    EXPECT_EQ(core.width(), 2520);
    // The text starts after the label, past the same 30 twips of edge.
    EXPECT_EQ(core.textLeft(), 30 + 1200);
    EXPECT_EQ(core.labelWidth(), 1200);
}

TEST_F(Editing, NewControlTakesTheLengthItsWidthAllows)
{
    // Storing the width does not lay the control out, so the call that follows is what works out
    // the length.
    core.storeLateralLabelWidth(1000);
    core.layout();
    // (3615 − 1000 − 120) / 120 = 20 cells.
    EXPECT_EQ(core.length(), 20);
    EXPECT_EQ(core.text(), QString(20, u' '));
    // 20 cells, the label and the edges need 3520, less than the control has, so its width is left
    // alone.
    EXPECT_EQ(core.width(), 3615);
}

TEST_F(Editing, RoundUpToStep)
{
    EXPECT_EQ(core.roundUpToStep(471, 120), 480);
    // An exact multiple stays as it is and does not go up a further step.
    EXPECT_EQ(core.roundUpToStep(480, 120), 480);
    // 2521 / 15 is a little over 168, so it goes up to 169 steps of 15.
    EXPECT_EQ(core.roundUpToStep(2521, 15), 2535);
    EXPECT_EQ(core.roundUpToStep(130, 0), 240); // the height step
}

} // namespace
