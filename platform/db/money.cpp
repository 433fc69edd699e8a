/*
 * Converts amounts between text, numbers and a signed count of ten-thousandths, and does the
 * arithmetic on those counts. Integer work widens to 128 bits and narrows again through checked;
 * work with a double goes through long double and roundUnits. Both throw the overflow error
 * instead of wrapping. Text passes through takeSign, parse and build, with fromSpanish testing the
 * form first, and integer quotients are made whole in divideRounded. Converters to and from
 * QVariant types are registered while static objects are initialized.
 */
#include "platform/db/money.h"

#include "platform/text/format.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace db {

namespace {

// The limits are 128 bits wide so that comparisons happen at that width and Int64Max + 1 in build
// is a valid number.
constexpr __int128 Int64Max = INT64_MAX;
constexpr __int128 Int64Min = INT64_MIN;

[[noreturn]] void overflow()
{
    throw MoneyError(MoneyError::Overflow, QStringLiteral("Desbordamiento"));
}

std::int64_t checked(__int128 v)
{
    if (v > Int64Max || v < Int64Min)
        overflow();
    return std::int64_t(v);
}

// A long double (64-bit mantissa here) holding a count of units, made whole.
std::int64_t roundUnits(long double v)
{
    // NaN compares false with both bounds below, so without this test it would reach the integer
    // cast, whose result is then undefined.
    if (std::isnan(v))
        overflow();
    const long double r = std::round(v); // halves away from zero
    // 2^63 is exact in long double; anything at or beyond it does not fit.
    if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L)
        overflow();
    return std::int64_t(r);
}

// Callers pass 0 to 4, having clamped the decimals: two decimals ask for pow10(2) = 100 units.
// Zero gives 1.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Digits of an amount already split into sign, whole digits and decimal digits.
std::optional<Money> build(bool negative, QStringView whole, QStringView decimals)
{
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    __int128 units = 0;
    // The digits must have passed allDigits, since each is turned into a number by subtracting
    // '0'. Testing the size after every digit keeps the 128-bit count from overflowing however
    // long the text is.
    for (QChar c : whole) {
        units = units * 10 + (c.unicode() - '0');
        if (units > Int64Max + 1)
            overflow();
    }
    units *= Money::Scale;
    __int128 frac = 0;
    int i = 0;
    for (; i < decimals.size() && i < 4; ++i)
        frac = frac * 10 + (decimals[i].unicode() - '0');
    for (int k = i; k < 4; ++k)
        frac *= 10;
    // The first dropped digit decides; halves go away from zero.
    if (decimals.size() > 4 && decimals[4].unicode() >= '5')
        ++frac;
    // A fraction rounded up to 10000 carries into the whole part here: "0.99995" gives 9999 + 1 =
    // 10000 units, exactly 1.
    units += frac;
    // The sign comes after rounding, so halves go away from zero on both sides, and before the
    // range check, so the lowest amount, whose magnitude is one unit above the highest, is
    // accepted.
    if (negative)
        units = -units;
    return Money::fromUnits(checked(units));
}

bool allDigits(QStringView s)
{
    // Only ASCII digits pass, as build needs. An empty text passes too, so callers test for
    // emptiness themselves.
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// Strips blanks and the sign; returns false for an empty rest.
bool takeSign(QStringView &s, bool &negative)
{
    s = s.trimmed();
    negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        // One sign is removed and nothing after it: in "--5" or "- 5" the rest fails allDigits.
        s = s.mid(1);
    }
    return !s.isEmpty();
}

std::optional<Money> parse(QStringView s, QChar decimalMark, QChar groupMark)
{
    bool negative;
    if (!takeSign(s, negative))
        return std::nullopt;
    // The first mark splits the text; a second one stays among the decimals and makes allDigits
    // fail.
    const qsizetype mark = s.indexOf(decimalMark);
    QStringView wholeText = mark < 0 ? s : s.left(mark);
    const QStringView decimals = mark < 0 ? QStringView() : s.mid(mark + 1);
    QString whole;
    whole.reserve(wholeText.size());
    for (QChar c : wholeText) {
        // Group marks are dropped wherever they stand in the whole part; fromSpanish checks their
        // places beforehand. With a null mark they stay and the text is refused.
        if (!groupMark.isNull() && c == groupMark)
            continue;
        whole.append(c);
    }
    if (!allDigits(whole) || !allDigits(decimals))
        return std::nullopt;
    // A lone group mark ("." in Spanish) is no number.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    return build(negative, whole, decimals);
}

} // namespace

std::int64_t divideRounded(__int128 numerator, std::int64_t denominator, Rounding mode)
{
    if (denominator == 0)
        throw MoneyError(MoneyError::DivisionByZero, QStringLiteral("División por cero"));
    // Widened before the sign change, because the lowest 64-bit denominator has no positive
    // counterpart in 64 bits.
    __int128 n = numerator, d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d; // truncated
    __int128 r = n % d; // same sign as n
    if (r != 0) {
        // The sign is read from the remainder because the quotient may be 0: -1 / 4 gives q = 0
        // and r = -1, and Floor must still reach -1.
        const bool neg = r < 0;
        const __int128 twice = (neg ? -r : r) * 2; // compare |r| with d / 2
        switch (mode) {
        case Rounding::TowardZero:
            break;
        case Rounding::Floor:
            if (neg)
                --q;
            break;
        case Rounding::Ceiling:
            if (!neg)
                ++q;
            break;
        case Rounding::HalfAwayFromZero:
            if (twice >= d)
                q += neg ? -1 : 1;
            break;
        // For -25 / 10, q is -2 and twice equals d. The negative tie stays at -2 here, while
        // HalfAwayFromZero steps to -3.
        case Rounding::HalfUp:
            if (twice > d || (twice == d && !neg))
                q += neg ? -1 : 1;
            break;
        // On a tie only an odd quotient moves: 25 / 10 stays 2, 35 / 10 becomes 4. The test is
        // against 0 because q % 2 is -1 for negative odd values.
        case Rounding::HalfEven:
            if (twice > d || (twice == d && (q % 2 != 0)))
                q += neg ? -1 : 1;
            break;
        }
    }
    return checked(q);
}

namespace {

const bool conversionsRegistered = [] {
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    // toString writes no group marks, so the replacement touches only the decimal mark.
    QMetaType::registerConverter<Money, QString>(
        [](const Money &m) { return m.toString().replace(QLatin1Char('.'), QLatin1Char(',')); });
    // A plain number (what data-entry fields give for amounts) reads as an amount, rounded to
    // ten-thousandths; one out of range does not convert.
    QMetaType::registerConverterFunction(
        [](const void *from, void *to) {
            // The converter reports failure by its result, so the exception is turned into false
            // here.
            try {
                *static_cast<Money *>(to) = Money::fromDouble(*static_cast<const double *>(from));
                return true;
            } catch (const MoneyError &) {
                return false;
            }
        },
        QMetaType::fromType<double>(), QMetaType::fromType<Money>());
    return true;
}();

} // namespace

QString Money::format(QStringView pattern) const
{
    return text::formatFixed(units_, 4, pattern);
}

Money Money::fromInt(std::int64_t whole)
{
    return fromUnits(checked(__int128(whole) * Scale));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        overflow();
    // Rounding absorbs the binary error of the double: 1.005 is stored slightly low, comes to just
    // under 10050 units and rounds to 10050.
    return fromUnits(roundUnits((long double)value * Scale));
}

double Money::toDouble() const
{
    // A double has 53 bits of precision, so counts beyond 2^53 units may lose their last digits.
    return double(units_) / double(Scale);
}

QString Money::toString() const
{
    const bool negative = units_ < 0;
    const unsigned __int128 magnitude = negative ? -__int128(units_) : __int128(units_);
    const auto whole = std::uint64_t(magnitude / Scale);
    auto frac = int(magnitude % Scale);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (frac != 0) {
        // Padding to four digits keeps leading zeros: 500 units give "0500", then "05" after
        // trimming, hence "0.05". The trimming ends because frac is not zero.
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text;
}

QString Money::toSpanish(int decimals, bool grouping) const
{
    decimals = std::clamp(decimals, 0, 4);
    const std::int64_t step = pow10(4 - decimals);
    // Rounded in 128 bits: the largest amounts may round past the 64-bit range.
    const __int128 q = [&] {
        // With 2 decimals step is 100: 12345678 units give t = 123456 and r = 78, so t becomes
        // 123457 and the text "1.234,57".
        __int128 n = units_, r = n % step, t = n / step;
        if ((r < 0 ? -r : r) * 2 >= step)
            t += r < 0 ? -1 : 1;
        return t;
    }();
    // Taken from the rounded value, so -40 units with two decimals print "0,00" without a minus
    // sign.
    const bool negative = q < 0;
    const unsigned __int128 magnitude = negative ? -q : q;
    const std::int64_t perWhole = pow10(decimals);
    const auto whole = std::uint64_t(magnitude / perWhole);
    const auto frac = std::uint64_t(magnitude % perWhole);

    QString digits = QString::number(whole);
    // Points go in from the right, so an insertion does not shift the positions still to come.
    if (grouping)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char('.'));
    QString text = negative ? QStringLiteral("-") : QString();
    text += digits;
    if (decimals > 0)
        text += QLatin1Char(',') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    return text;
}

std::optional<Money> Money::fromText(QStringView text)
{
    return parse(text, u'.', QChar());
}

std::optional<Money> Money::fromSpanish(QStringView text)
{
    // This stripped copy serves to examine the form; parse receives the original text and takes
    // the sign itself.
    QStringView s = text;
    bool negative;
    if (!takeSign(s, negative))
        return std::nullopt;
    const qsizetype comma = s.indexOf(u',');
    if (comma < 0) {
        // Without a comma a point is the decimal mark only before one or two digits.
        const qsizetype point = s.indexOf(u'.');
        if (point < 0)
            return parse(text, u'.', QChar());
        const qsizetype decimals = s.size() - point - 1;
        if (decimals < 1 || decimals > 2)
            return std::nullopt;
        return parse(text, u'.', QChar());
    }
    // A point after the comma is refused here; a second comma is left for allDigits in parse to
    // refuse.
    if (s.indexOf(u'.', comma) >= 0)
        return std::nullopt;
    const QStringView whole = s.left(comma);
    if (whole.contains(u'.')) {
        // Points group the whole part: one to three digits, then groups of three.
        const auto groups = whole.split(u'.');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const qsizetype n = groups[i].size();
            if (i == 0 ? (n < 1 || n > 3) : n != 3)
                return std::nullopt;
        }
    }
    return parse(text, u',', u'.');
}

std::optional<Money> Money::tryFromSpanish(QStringView text) noexcept
{
    // The function is noexcept, so an exception leaving it would end the program.
    try {
        return fromSpanish(text);
    } catch (...) {
        return std::nullopt;
    }
}

Money Money::abs() const
{
    // The lowest amount has no positive counterpart, so negating it throws the overflow error.
    return units_ < 0 ? -*this : *this;
}

Money Money::divided(std::int64_t divisor, Rounding mode) const
{
    return fromUnits(divideRounded(units_, divisor, mode));
}

Money Money::roundedToMultiple(std::int64_t stepUnits, Rounding mode) const
{
    // 12345 units with a step of 100 give 123, then 12300. The product is checked again because
    // rounding away from zero can leave the range.
    return fromUnits(checked(__int128(divideRounded(units_, stepUnits, mode)) * stepUnits));
}

Money Money::roundedToDecimals(int decimals, Rounding mode) const
{
    return roundedToMultiple(pow10(4 - std::clamp(decimals, 0, 4)), mode);
}

Money Money::operator-() const
{
    return fromUnits(checked(-__int128(units_)));
}

Money &Money::operator+=(Money other)
{
    // Assigned only after the check, so an overflow leaves the amount unchanged; the other
    // compound operators do the same.
    units_ = checked(__int128(units_) + other.units_);
    return *this;
}

Money &Money::operator-=(Money other)
{
    units_ = checked(__int128(units_) - other.units_);
    return *this;
}

Money &Money::operator*=(std::int64_t factor)
{
    units_ = checked(__int128(units_) * factor);
    return *this;
}

Money operator*(Money a, double b)
{
    if (!std::isfinite(b))
        overflow();
    // The units already carry the scale and b is a plain factor, so nothing is divided out.
    return Money::fromUnits(roundUnits((long double)a.units() * b));
}

Money operator*(Money a, Money b)
{
    // Both factors carry the scale, so one is divided out: 2.5 by 1.21 is 25000 * 12100 / 10000 =
    // 30250 units, or 3.025.
    return Money::fromUnits(
        divideRounded(__int128(a.units()) * b.units(), Money::Scale, Rounding::HalfAwayFromZero));
}

Money operator/(Money a, double b)
{
    if (b == 0)
        throw MoneyError(MoneyError::DivisionByZero, QStringLiteral("División por cero"));
    // Only NaN is refused; an infinite divisor gives zero.
    if (std::isnan(b))
        overflow();
    return Money::fromUnits(roundUnits((long double)a.units() / b));
}

} // namespace db
