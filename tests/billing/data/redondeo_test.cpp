/*
 * Checks rounding to a given number of decimals for exact amounts and for single-precision values.
 * In both a tie goes towards positive infinity, so 2.5 gives 3 and -2.5 gives -2.
 */
#include "billing/data/redondeo.h"

#include <gtest/gtest.h>

namespace {

db::Money importe(const char *texto)
{
    return *db::Money::fromText(QString::fromLatin1(texto));
}

TEST(RedondearMoneda, HalvesUpwardsExactly)
{
    // Only 0, 2 and 3 decimals round here; with 1, 4 or -1 the amount comes back unchanged. -1.005
    // lies midway between -1.01 and -1 and goes up to -1, while -10.1251 is past the middle and
    // goes down to -10.13.
    const struct {
        const char *valor;
        int decimales;
        const char *redondeado;
    } casos[] = {
        {"10.125", 2, "10.13"},  {"10.1249", 2, "10.12"}, {"-10.125", 2, "-10.12"},
        {"-10.1249", 2, "-10.12"}, {"-10.1251", 2, "-10.13"}, {"1.005", 2, "1.01"},
        {"-1.005", 2, "-1"},     {"7.0005", 3, "7.001"},  {"7.0005", 0, "7"},
        {"-7.0005", 3, "-7"},    {"2.5", 0, "3"},         {"-2.5", 0, "-2"},
        {"-2.5001", 0, "-3"},    {"3.1416", 1, "3.1416"}, {"3.1416", 4, "3.1416"},
        {"3.1416", -1, "3.1416"}, {"-922337203685477.4", 0, "-922337203685477"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RedondearMoneda(importe(c.valor), std::int16_t(c.decimales)), importe(c.redondeado))
            << c.valor << " " << c.decimales;
    // A result outside the range of amounts is the caller's error.
    EXPECT_THROW(RedondearMoneda(db::Money::max(), 0), db::MoneyError);
}

TEST(RedondearSimple, OnTheSinglesBinaryValue)
{
    EXPECT_EQ(RedondearSimple(21.0f, 2), 21.0f);
    EXPECT_EQ(RedondearSimple(16.66666f, 2), 16.67f);
    EXPECT_EQ(RedondearSimple(0.5f, 0), 1.0f);
    EXPECT_EQ(RedondearSimple(-2.5f, 0), -2.0f);
    EXPECT_EQ(RedondearSimple(1.005f, 2), 1.0f); // held slightly below 1.005
    // 2.0625 is held exactly in binary, so this is a true tie and goes up.
    EXPECT_EQ(RedondearSimple(2.0625f, 3), 2.063f);
    EXPECT_EQ(RedondearSimple(3.14159f, 1), 3.14159f);
}

} // namespace
