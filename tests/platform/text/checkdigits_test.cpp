/*
 * Works out the control characters of Spanish bank accounts and tax identifiers and compares them
 * with known ones. The first three tests take the arithmetic alone: weighted sums modulo 11 for
 * accounts, the remainder by 23 for personal letters and a sum of digits for companies. The
 * verdict tests then take whole identifiers, where the first character gives the kind, and length
 * and form are judged before the control character.
 */
#include "platform/text/checkdigits.h"
#include "tests/platform/text/taxidcases.h"

#include <QString>

#include <gtest/gtest.h>

TEST(CheckDigits, BankAccount)
{
    // The eight places weigh 4, 8, 5, 10, 9, 7, 3 and 6: 8 + 8 + 28 + 3 + 48 = 95, 95 % 11 = 7 and
    // 11 - 7 = 4.
    EXPECT_EQ(text::bankControlDigit(u"21000418", 8), 4);
    // Ten places put the weights 1 and 2 in front: 4 + 50 + 9 + 21 + 9 + 12 = 105, 105 % 11 = 6
    // and 11 - 6 = 5.
    EXPECT_EQ(text::bankControlDigit(u"0200051332"), 5);
    // A value of 11 counts as 0 and 10 as 1; blanks count as zeros.
    EXPECT_EQ(text::bankControlDigit(u"00000000", 8), 0);
    EXPECT_EQ(text::bankControlDigit(u"   1   1", 8), text::bankControlDigit(u"00010001", 8));
    EXPECT_EQ(text::bankControlDigit(u"0000000001"), 5);
    EXPECT_EQ(text::bankControlDigit(u"0000000002"), 1); // 11 - 12 % 11 = 10
    // Only the rightmost places weigh.
    EXPECT_EQ(text::bankControlDigit(u"9921000418", 8), 4);
}

TEST(CheckDigits, PersonalIdentifierLetter)
{
    // 12345678 % 23 = 14, and Z has position 14, counting from 0, in the series
    // TRWAGMYFPDXBNJZSQVHLCKE. The last case, 22, reaches the end of the series.
    EXPECT_EQ(text::nifLetter(u"12345678"), u'Z');
    EXPECT_EQ(text::nifLetter(u"01234567"), u'L');
    EXPECT_EQ(text::nifLetter(u"00000000"), u'T');
    EXPECT_EQ(text::nifLetter(u"00000022"), u'E');
}

TEST(CheckDigits, CompanyIdentifierControl)
{
    // Digits in odd places are doubled and their own digits added: 1, 3, 5, 7 give 2 + 6 + 1 + 5 =
    // 14. The even places add 2 + 4 + 6 = 12, and 26 needs 4 to reach a multiple of ten.
    EXPECT_EQ(text::companyControlValue(u"1234567"), 4);
    EXPECT_EQ(text::companyControlLetter(4), u'D');
    // 2 + 8 = 10 is already a multiple of ten, so the value is 0 and not 10.
    EXPECT_EQ(text::companyControlValue(u"1000004"), 0);
    EXPECT_EQ(text::companyControlLetter(0), u'J');
    EXPECT_EQ(text::companyControlLetter(9), u'I');
}

TEST(TaxIdVerdict, EveryKindOfIdentifier)
{
    using text::TaxIdStatus;
    for (const test::TaxIdCase &c : test::TaxIdCases) {
        const QString mark = QString::fromLatin1(c.mark);
        // The order matters: an unchecked identifier is so whatever its mark. Of the rest, an
        // empty mark means valid, "* " a wrong form, and any other mark carries the right control
        // character in its third place, compared below.
        const TaxIdStatus expected = !c.checked       ? TaxIdStatus::Unchecked
                                     : mark.isEmpty() ? TaxIdStatus::Valid
                                     : mark == u"* "  ? TaxIdStatus::WrongForm
                                                      : TaxIdStatus::WrongControl;
        const text::TaxIdVerdict v = text::taxIdVerdict(QString::fromLatin1(c.id));
        EXPECT_EQ(int(v.status), int(expected)) << c.id;
        if (expected == TaxIdStatus::WrongControl) {
            EXPECT_EQ(v.control, mark[2]) << c.id;
        }
    }
}

TEST(TaxIdVerdict, KindByTheFirstCharacter)
{
    using text::TaxIdKind;
    // The first four groups and I, O, T together hold each capital from A to Z once. Lower case
    // and Ñ are of no checked kind.
    const struct {
        const char16_t *firsts;
        TaxIdKind kind;
    } kinds[] = {
        {u"0123456789", TaxIdKind::Personal},
        {u"XYZ", TaxIdKind::Foreigner},
        {u"KLM", TaxIdKind::WithoutDocument},
        {u"ABCDEFGHJNPQRSUVW", TaxIdKind::Company},
        {u"IOT +-.,\u00d1a", TaxIdKind::Unchecked},
    };
    for (const auto &k : kinds) {
        for (QChar c : QStringView(k.firsts))
            EXPECT_EQ(int(text::taxIdKind(c)), int(k.kind)) << QString(c).toStdString();
    }
    EXPECT_EQ(int(text::taxIdVerdict(u"B12345670").kind), int(TaxIdKind::Company));
}

// Nine characters are required, and a bad form wins over an unchecked kind: "I12A4567A" starts
// with an unchecked letter but has a letter among its digits. In the company case at the end the
// value is 3, whose letter is C, yet the control told is the digit.
TEST(TaxIdVerdict, LengthAndFormComeFirst)
{
    using text::TaxIdStatus;
    const struct {
        const char16_t *id;
        TaxIdStatus status;
    } cases[] = {
        {u"", TaxIdStatus::WrongLength},          {u"12345678", TaxIdStatus::WrongLength},
        {u"1234567890", TaxIdStatus::WrongLength}, {u"I12A4567A", TaxIdStatus::WrongForm},
        {u"+1234567Z", TaxIdStatus::WrongForm},    {u"1.234567Z", TaxIdStatus::WrongForm},
        {u" 12345678", TaxIdStatus::Unchecked},    // no trimming: a blank is no kind
        {u"12345678z", TaxIdStatus::WrongControl}, // nor case folding
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(text::taxIdVerdict(c.id).status), int(c.status)) << QStringView(c.id).toString().toStdString();
    // A company that takes either control character is told its digit.
    EXPECT_EQ(text::taxIdVerdict(u"C4521976C").control, u'3');
}
