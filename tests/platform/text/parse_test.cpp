#include "platform/text/parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Val, LeadingNumberIgnoringBlanks)
{
    // Blanks, tabs and line breaks are skipped even between digits. The point is always decimal
    // here and a comma ends the number, so "1.234,56" gives 1.234. E and D both open an exponent,
    // but one without digits is dropped: "12e" is 12.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1 234", 1234}, {"1 6", 16},     {"  -12.5abc", -12.5}, {"12,5", 12},
        {"1.234,56", 1.234}, {"", 0},     {"abc", 0},            {"\t1\n2", 12},
        {"- 5", -5},     {"+7", 7},       {"--5", 0},            {".5", 0.5},
        {"1.5E3", 1500}, {"2D2", 200},    {"12e", 12},           {"1.2.3", 1.2},
        {"000042", 42},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(text::val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_DOUBLE_EQ(text::val(u"1.5E3", false), 1.5);
    // Too large a number becomes infinity here, whereas isNumeric below refuses "1e999".
    EXPECT_TRUE(std::isinf(text::val(u"1e400")));
}

TEST(ToDouble, SpanishNumbers)
{
    // Points before the comma are discarded wherever they stand, so "1.2.3" is 123. After the
    // comma they are refused, as is a point at the start, and blanks are allowed only at the ends.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1.234,50", 1234.5}, {"1234,5", 1234.5}, {" -12 ", -12}, {"+0,5", 0.5},
        {",5", 0.5},          {"1.2.3", 123},     {"12.", 12},    {"1,5E3", 1500},
        {"00,00", 0},
    };
    for (const auto &c : cases) {
        const auto v = text::toDouble(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    for (const char *bad : {"", " ", "1 234", "12,5,3", "1,2.5", "abc", "12a", ".5", "-", ",", "1E", "1e999"})
        EXPECT_FALSE(text::isNumeric(QString::fromUtf8(bad))) << bad;
}

TEST(Rounding, HalvesToEven)
{
    // A half goes to the even neighbour, judged on the decimal digits: 2.675 is slightly less in
    // binary but counts as a half and gives 2.68, and 1250.505 goes down to 1250.50.
    EXPECT_EQ(text::roundHalfEven(2.5), 2);
    EXPECT_EQ(text::roundHalfEven(3.5), 4);
    EXPECT_EQ(text::roundHalfEven(-2.5), -2);
    EXPECT_EQ(text::roundHalfEven(2.51), 3);
    EXPECT_DOUBLE_EQ(text::roundHalfEven(10.125, 2), 10.12);
    EXPECT_DOUBLE_EQ(text::roundHalfEven(10.135, 2), 10.14);
    EXPECT_DOUBLE_EQ(text::roundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(text::roundHalfEven(1250.505, 2), 1250.5);
    EXPECT_EQ(text::toInt32(1.5), 2);
    EXPECT_EQ(text::toInt32(0.5), 0);
    EXPECT_EQ(text::toInt32(-1.5), -2);
    EXPECT_EQ(text::toInt32(2147483647.4), 2147483647);
    // The limit is checked after rounding: this half goes to the even 2147483648, which no longer
    // fits. -32768.5 below goes to the even -32768, which does.
    EXPECT_EQ(text::toInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(text::toInt16(32767.0), 32767);
    EXPECT_EQ(text::toInt16(-32768.5), -32768);
    EXPECT_EQ(text::toInt16(32768.0), std::nullopt);
    EXPECT_EQ(text::toInt16(NAN), std::nullopt);
}

TEST(ToDate, DayMonthYear)
{
    // Day comes first unless the text starts with a four-digit year. Years of one or two digits
    // fall between 1930 and 2029. "12/25/2011" is refused rather than read with month and day
    // swapped, and so are a missing year and one of three digits.
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"15/03/2011", QDate(2011, 3, 15)}, {"1/3/11", QDate(2011, 3, 1)},
        {"5-12-1998", QDate(1998, 12, 5)},  {"5.12.98", QDate(1998, 12, 5)},
        {"01/01/29", QDate(2029, 1, 1)},    {"01/01/30", QDate(1930, 1, 1)},
        {"29/02/2012", QDate(2012, 2, 29)}, {" 15 3 2011 ", QDate(2011, 3, 15)},
        {"2011-03-15", QDate(2011, 3, 15)}, {"1/1/0", QDate(2000, 1, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::toDate(QString::fromUtf8(c.text)), c.date) << c.text;
    for (const char *bad : {"", "31/02/2011", "29/02/2011", "1/13/2011", "12/25/2011", "1/3", "1/3/2011/5",
                            "1/3/2a", "a/3/2011", "150311", "1//2011", "0/5/2011", "1/1/099"})
        EXPECT_FALSE(text::isDate(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(text::fullYear(29), 2029);
    EXPECT_EQ(text::fullYear(30), 1930);
}

TEST(ToDate, DayNumbers)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(text::dateSerial(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(text::dateSerial(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(text::dateSerial(QDate(2011, 3, 15)), 40617);
    EXPECT_EQ(text::dateFromSerial(40617), QDate(2011, 3, 15));
}

} // namespace
