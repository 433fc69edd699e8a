/*
 * Checks Money, an amount kept as a 64-bit count of ten-thousandths, so that 1 is 10000 units. The
 * tests follow an amount from doubles, integers and text, through sums, products and roundings,
 * and out again as plain or Spanish text or inside a QVariant. Results that do not fit must raise
 * an error instead of wrapping, and text that is no amount must give an empty optional. Expected
 * values are mostly written as text through one helper, so a fault in Money::fromText would show
 * in many tests at once.
 */
#include "platform/db/money.h"
#include "tests/support/dbtables.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using db::Money;
using db::MoneyError;
using db::Rounding;

namespace {

// Reads the plain text form for use in the expectations. Text that is no amount throws, because
// dereferencing the empty optional would be undefined and could let a mistyped expectation pass.
Money M(const char *text)
{
    const auto m = Money::fromText(QString::fromUtf8(text));
    if (!m)
        throw std::invalid_argument(text);
    return *m;
}

TEST(Money, SumsAreExact)
{
    EXPECT_EQ(Money::fromDouble(0.1) + Money::fromDouble(0.2), M("0.3"));
    // The same sum in doubles gives 0.30000000000000004; here it is 1000 + 2000 = 3000 units,
    // which converts back to the double nearest to 0.3.
    EXPECT_EQ((Money::fromDouble(0.1) + Money::fromDouble(0.2)).toDouble(), 0.3);
    // A default Money is zero, so it can start a sum: 10000 times 100 units make 1000000, which is
    // Money(100).
    Money total;
    for (int i = 0; i < 10000; ++i)
        total += M("0.01");
    EXPECT_EQ(total, Money(100));
    // 1000000 - 1000001 units: the smallest step there is.
    EXPECT_EQ(total - M("100.0001"), Money::fromUnits(-1));
    EXPECT_EQ(M("19.99") * 3, M("59.97"));
    EXPECT_EQ(Money(5).units(), 50000);
}

TEST(Money, OverflowAndDivisionByZeroAreErrors)
{
    const Money max = Money::max(), min = Money::min(), unit = Money::fromUnits(1);
    EXPECT_EQ(test::errorNumber([&] { (void)(max + unit); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(min - unit); }), MoneyError::Overflow);
    // The range reaches one unit further down than up, so the opposite of min does not fit;
    // dividing it by -1 below meets the same limit.
    EXPECT_EQ(test::errorNumber([&] { (void)-min; }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(max * 2); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(max * 1.5); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(max * max); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(min / -1); }), MoneyError::Overflow);
    // 10^15 fits in 64 bits, but as units it is 10^19, above the limit of about 9.22 * 10^18: the
    // check has to cover the scaling.
    EXPECT_EQ(test::errorNumber([&] { (void)Money::fromInt(1'000'000'000'000'000); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)Money::fromDouble(1e15); }), MoneyError::Overflow);
    // A NaN compares false with everything, so a plain range check could let it through.
    EXPECT_EQ(test::errorNumber([&] { (void)Money::fromDouble(std::nan("")); }), MoneyError::Overflow);
    // Less than one whole unit of currency above max, which ends in 477.5807.
    EXPECT_EQ(test::errorNumber([&] { (void)Money::fromText(u"922337203685478"); }), MoneyError::Overflow);
    EXPECT_EQ(test::errorNumber([&] { (void)(M("1") / 0); }), MoneyError::DivisionByZero);
    EXPECT_EQ(test::errorNumber([&] { (void)(M("1") / 0.0); }), MoneyError::DivisionByZero);
    // The edges themselves are fine.
    EXPECT_EQ(max.toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(min.toString(), QStringLiteral("-922337203685477.5808"));
    // A reader that builds the digits as a positive number and changes the sign at the end would
    // overflow on this one.
    EXPECT_EQ(Money::fromText(u"-922337203685477.5808"), min);
}

TEST(Money, StoredRealReadsRoundToTenThousandths)
{
    EXPECT_EQ(Money::fromDouble(0.30000000000000004), M("0.3"));
    EXPECT_EQ(Money::fromDouble(1.23456), M("1.2346"));
    EXPECT_EQ(Money::fromDouble(-1.23456), M("-1.2346"));
    // 20000.4999 units, just under the half, so it goes down to 20000.
    EXPECT_EQ(Money::fromDouble(2.00004999), M("2"));
    EXPECT_EQ(Money::fromDouble(0.1 * 3), M("0.3"));
    // Every amount of a realistic size survives the trip through the stored real.
    for (std::int64_t u : {1LL, -1LL, 12345678LL, 999999999999999LL, -123456789012345LL}) {
        // The largest of these has fifteen digits, below 2^53, so a double still tells
        // neighbouring units apart.
        const Money m = Money::fromUnits(u);
        EXPECT_EQ(Money::fromDouble(m.toDouble()), m) << u;
    }
}

TEST(Money, ProductsAndQuotients)
{
    EXPECT_EQ(M("100") * 0.21, M("21"));
    EXPECT_EQ(M("10.01") * 0.5, M("5.005"));
    // 12345600 * 2100 units carry the scale twice; dividing once by 10000 gives 2592576, that is
    // 259.2576.
    EXPECT_EQ(M("1234.56") * M("0.21"), M("259.2576"));
    EXPECT_EQ(M("1234.56") * M("21") / 100, M("259.2576"));
    EXPECT_EQ(Money::fromUnits(1) * 0.5, Money::fromUnits(1));   // half away from zero
    EXPECT_EQ(Money::fromUnits(-1) * 0.5, Money::fromUnits(-1));
    EXPECT_EQ(M("10") / 3, M("3.3333"));
    // 200000 / 3 = 66666.67 units, rounded to 66667. The negative case must mirror it rather than
    // go towards +infinity.
    EXPECT_EQ(M("20") / 3, M("6.6667"));
    EXPECT_EQ(M("-20") / 3, M("-6.6667"));
    EXPECT_EQ(M("1") / 0.3, M("3.3333"));
}

TEST(Money, DivisionRoundingModes)
{
    struct Case {
        // The product of two amounts can need 128 bits before it is scaled back, so the dividend
        // is wider than the divisor.
        __int128 n;
        std::int64_t d;
        Rounding mode;
        std::int64_t expected;
    };
    // Halves tell the modes apart: -2.5 goes to -3 away from zero, to -2 with HalfUp, which moves
    // towards +infinity, and to the even -2 with HalfEven, while 3.5 gives 4. One case has the
    // minus sign on the divisor, and the last divides exactly, so even Floor must leave it alone.
    const Case cases[] = {
        {25, 10, Rounding::HalfAwayFromZero, 3}, {-25, 10, Rounding::HalfAwayFromZero, -3},
        {25, 10, Rounding::HalfUp, 3},           {-25, 10, Rounding::HalfUp, -2},
        {-26, 10, Rounding::HalfUp, -3},         {-24, 10, Rounding::HalfUp, -2},
        {25, 10, Rounding::HalfEven, 2},         {35, 10, Rounding::HalfEven, 4},
        {-25, 10, Rounding::HalfEven, -2},       {-35, 10, Rounding::HalfEven, -4},
        {-21, 10, Rounding::Floor, -3},          {21, 10, Rounding::Floor, 2},
        {21, 10, Rounding::Ceiling, 3},          {-21, 10, Rounding::Ceiling, -2},
        {-29, 10, Rounding::TowardZero, -2},     {25, -10, Rounding::HalfUp, -2},
        {-20, 10, Rounding::Floor, -2},
    };
    // The dividend is narrowed for the message because standard streams do not print __int128.
    for (const Case &c : cases)
        EXPECT_EQ(db::divideRounded(c.n, c.d, c.mode), c.expected)
            << std::int64_t(c.n) << "/" << c.d << " mode " << int(c.mode);
}

TEST(Money, RoundingHooksGiveHalfUpToCents)
{
    // floor(x * 100 + 0.5) / 100 in units: a multiple of 100 units, halves towards +infinity.
    EXPECT_EQ(M("10.125").roundedToMultiple(100, Rounding::HalfUp), M("10.13"));
    EXPECT_EQ(M("10.1249").roundedToMultiple(100, Rounding::HalfUp), M("10.12"));
    // -101250 / 100 = -1012.5, and HalfUp takes it up to -1012: the mirror of 10.125 would be
    // -10.13.
    EXPECT_EQ(M("-10.125").roundedToMultiple(100, Rounding::HalfUp), M("-10.12"));
    EXPECT_EQ(M("-10.1249").roundedToDecimals(2, Rounding::Floor), M("-10.13"));
    EXPECT_EQ(M("7.0005").roundedToDecimals(3, Rounding::HalfUp), M("7.001"));
    // With no mode given halves go away from zero, as 2.5 to 3 and -2.5 to -3 show.
    EXPECT_EQ(M("7.0005").roundedToDecimals(0), M("7"));
    EXPECT_EQ(M("2.5").roundedToDecimals(0), M("3"));
    EXPECT_EQ(M("-2.5").roundedToDecimals(0), M("-3"));
}

TEST(Money, TextForms)
{
    struct Case {
        const char *amount;
        const char *plain;
        const char *spanish2;
    };
    // toString() keeps just the decimals that are needed, while toSpanish() rounds to two and
    // fills them. 999.995 is there because the carry adds a digit and with it a thousands point.
    const Case cases[] = {
        {"1234.5", "1234.5", "1.234,50"},
        {"0", "0", "0,00"},
        {"-0.05", "-0.05", "-0,05"},
        {"-0.005", "-0.005", "-0,01"},
        {"0.0049", "0.0049", "0,00"},
        {"1234567.891", "1234567.891", "1.234.567,89"},
        {"999.995", "999.995", "1.000,00"},
        {"100", "100", "100,00"},
        {"-1000", "-1000", "-1.000,00"},
    };
    for (const Case &c : cases) {
        const Money m = M(c.amount);
        EXPECT_EQ(m.toString(), QString::fromUtf8(c.plain)) << c.amount;
        EXPECT_EQ(m.toSpanish(), QString::fromUtf8(c.spanish2)) << c.amount;
    }
    EXPECT_EQ(M("1234567.891").toSpanish(0), QStringLiteral("1.234.568"));
    // The second argument turns the thousands points off; four decimals are filled with zeros.
    EXPECT_EQ(M("1234.5").toSpanish(4, false), QStringLiteral("1234,5000"));
    // The rounded result, 922337203685478, is itself too large for a Money, so the rounding for
    // display must not go through one.
    EXPECT_EQ(Money::max().toSpanish(0), QStringLiteral("922.337.203.685.478"));
    // Patterns of the Spanish formatter, and the text and number an amount gives in a QVariant.
    EXPECT_EQ(M("1234567.125").format(u"#,##0.00"), QStringLiteral("1.234.567,13"));
    // Half away from zero in patterns too: HalfUp would give 0.
    EXPECT_EQ(M("-0.5").format(u"0"), QStringLiteral("-1"));
    const QVariant v = QVariant::fromValue(M("-1234.5"));
    EXPECT_EQ(v.toString(), QStringLiteral("-1234,5"));
    EXPECT_EQ(v.toDouble(), -1234.5);
    // A plain number in a QVariant (a field's value) reads as the amount it stands for.
    EXPECT_EQ(QVariant(1234.56).value<Money>(), M("1234.56"));
    EXPECT_EQ(QVariant(0.1 + 0.2).value<Money>(), M("0.3"));
    // Far out of range: within a QVariant this has to end as a failed conversion, not as an
    // exception.
    QVariant tooBig(1e300);
    EXPECT_FALSE(tooBig.convert(QMetaType::fromType<Money>()));
}

TEST(Money, ParsesBothTextForms)
{
    struct Case {
        const char16_t *text;
        bool spanish;
        // The expected units, or empty when the text must be refused.
        std::optional<std::int64_t> units;
    };
    // Decimals beyond the fourth are rounded: 1.23455 is 12345.5 units and gives 12346. In Spanish
    // text '1.180' could mean 1180 or 1.18, so it is refused rather than guessed; '1.180,00' is
    // accepted because the comma settles what the point is.
    const Case cases[] = {
        {u"1234.5", false, 12345000},     {u" -0.05 ", false, -500},
        {u".5", false, 5000},             {u"+3", false, 30000},
        {u"1.23456", false, 12346},       {u"-1.23455", false, -12346},
        {u"1.23454", false, 12345},       {u"1,234.5", false, std::nullopt},
        {u"", false, std::nullopt},       {u"-", false, std::nullopt},
        {u"12a", false, std::nullopt},    {u"1.2.3", false, std::nullopt},
        {u"1.234,50", true, 12345000},    {u"1234,5", true, 12345000},
        {u"-12", true, -120000},          {u"1.234.567,891", true, 12345678910},
        {u",5", true, 5000},              {u"1,2,3", true, std::nullopt},
        {u"1,234.5", true, std::nullopt}, {u".", true, std::nullopt},
        {u"1 234", true, std::nullopt},
        // Without a comma a point is the decimal mark only before one or two digits; with
        // one, points group the whole part in threes.
        {u"12.5", true, 125000},          {u"1180.00", true, 11800000},
        {u"-0.05", true, -500},           {u".5", true, 5000},
        {u"1.18", true, 11800},           {u"1.180", true, std::nullopt},
        {u"1.180.000", true, std::nullopt}, {u"12.555", true, std::nullopt},
        {u"5.", true, std::nullopt},      {u"1.2.3", true, std::nullopt},
        {u"1.18,00", true, std::nullopt}, {u"1.1800,00", true, std::nullopt},
        {u"11.80,0", true, std::nullopt}, {u"1.180,00", true, 11800000},
        {u"-1.180,5", true, -11805000},   {u".180,00", true, std::nullopt},
        {u"1,5.0", true, std::nullopt},
    };
    for (const Case &c : cases) {
        const QStringView text(c.text);
        const auto m = c.spanish ? Money::fromSpanish(text) : Money::fromText(text);
        // Has to stop the test, since the units are read from both optionals next.
        ASSERT_EQ(m.has_value(), c.units.has_value()) << text.toString().toStdString();
        if (m) {
            EXPECT_EQ(m->units(), *c.units) << text.toString().toStdString();
        }
        // Within range the two Spanish readers must agree, refusals included; they differ only in
        // what follows.
        if (c.spanish) {
            EXPECT_EQ(Money::tryFromSpanish(text), m) << text.toString().toStdString();
        }
    }
    // Out of range: the one throws, the other says no amount.
    EXPECT_THROW(Money::fromSpanish(u"922.337.203.685.478,00"), MoneyError);
    EXPECT_EQ(Money::tryFromSpanish(u"922.337.203.685.478,00"), std::nullopt);
    // The largest amount is still read, so the limit is exact and thousands points are optional.
    EXPECT_EQ(Money::tryFromSpanish(u"922337203685477,5807"), Money::max());
}

} // namespace
