#include "platform/text/checkdigits.h"

#include <gtest/gtest.h>

TEST(CheckDigits, BankAccount)
{
    EXPECT_EQ(text::bankControlDigit(u"21000418", 8), 4);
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
    EXPECT_EQ(text::nifLetter(u"12345678"), u'Z');
    EXPECT_EQ(text::nifLetter(u"01234567"), u'L');
    EXPECT_EQ(text::nifLetter(u"00000000"), u'T');
    EXPECT_EQ(text::nifLetter(u"00000022"), u'E');
}

TEST(CheckDigits, CompanyIdentifierControl)
{
    EXPECT_EQ(text::companyControlValue(u"1234567"), 4);
    EXPECT_EQ(text::companyControlLetter(4), u'D');
    EXPECT_EQ(text::companyControlValue(u"1000004"), 0);
    EXPECT_EQ(text::companyControlLetter(0), u'J');
    EXPECT_EQ(text::companyControlLetter(9), u'I');
}
