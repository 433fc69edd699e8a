#pragma once
// Money amount: a signed 64-bit count of ten-thousandths, the type of the CURRENCY columns
// and of every amount the programs compute. Arithmetic is exact; a result outside the range
// throws MoneyError (number 6), it never wraps.
#include "platform/db/error.h"

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace db {

// Arithmetic error of an amount: number 6 overflow, 11 division by zero.
class MoneyError : public Error {
public:
    using Error::Error;
};

// How a quotient that is not whole becomes whole.
enum class Rounding {
    HalfAwayFromZero, // nearest; 2.5 → 3, -2.5 → -3
    HalfUp,           // nearest; halves towards +infinity, floor(x + 0.5): -2.5 → -2
    HalfEven,         // nearest; halves to the even neighbour
    Floor,            // towards -infinity
    Ceiling,          // towards +infinity
    TowardZero,       // truncation, as C++ integer division
};

// numerator / denominator made whole by `mode`; throws MoneyError for a zero denominator
// or a quotient outside the 64-bit range.
std::int64_t divideRounded(__int128 numerator, std::int64_t denominator, Rounding mode);

class Money {
public:
    static constexpr std::int64_t Scale = 10000; // units per whole

    constexpr Money() = default;
    // Whole amounts from int convert implicitly (they always fit); every other number goes
    // through a named factory, so no narrowing or rounding happens unseen.
    constexpr Money(int whole) : units_(std::int64_t(whole) * Scale) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, int>)
    Money(T) = delete;

    static constexpr Money fromUnits(std::int64_t units)
    {
        Money m;
        m.units_ = units;
        return m;
    }
    static Money fromInt(std::int64_t whole);
    // The nearest ten-thousandth (halves away from zero); NaN and values out of range throw.
    static Money fromDouble(double value);
    static constexpr Money max() { return fromUnits(INT64_MAX); }
    static constexpr Money min() { return fromUnits(INT64_MIN); }

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const;
    // The whole part, truncated towards zero.
    constexpr std::int64_t wholePart() const { return units_ / Scale; }

    // Text with '.' for decimals and no grouping, as little as needed: "1234.5", "-0.05", "0".
    QString toString() const;
    // Spanish form with a fixed number of decimals (0 to 4, rounded half away from zero):
    // "1.234,50"; without grouping "1234,50".
    QString toSpanish(int decimals = 2, bool grouping = true) const;
    // Through a Format pattern of the Spanish formatter ("#,##0.00" → "1.234,50"), exactly.
    QString format(QStringView pattern) const;

    // "1234.5", "-0.05", ".5", "+3": '.' for decimals, no grouping. Blanks around are ignored.
    // Digits past the fourth decimal round half away from zero. Malformed text gives nullopt;
    // a well-formed number outside the range throws MoneyError.
    static std::optional<Money> fromText(QStringView text);
    // An amount typed or pasted the Spanish way. With a comma, the comma is the decimal mark
    // and points may only group the whole part in threes ("1.234,50", "1234,5", ",5");
    // without one, a single point followed by one or two digits is the decimal mark ("12.5",
    // "1180.00"); a sign may lead. Anything else ("1.180", "1.18,00", "12.555", "1.2.3") gives
    // nullopt; a well-formed number outside the range throws MoneyError.
    static std::optional<Money> fromSpanish(QStringView text);
    // The same, with nullopt also for a number outside the range.
    static std::optional<Money> tryFromSpanish(QStringView text) noexcept;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    Money abs() const;

    // Divided by an integer or rounded to a multiple of `stepUnits` units with the given
    // rounding; the building blocks of the rounding rules of the callers.
    Money divided(std::int64_t divisor, Rounding mode = Rounding::HalfAwayFromZero) const;
    Money roundedToMultiple(std::int64_t stepUnits, Rounding mode) const;
    // Rounded to 0..4 decimals.
    Money roundedToDecimals(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    Money &operator*=(std::int64_t factor);

    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, std::int64_t b) { return a *= b; }
    friend Money operator*(std::int64_t a, Money b) { return b *= a; }
    // Product with a plain number, to the nearest ten-thousandth (halves away from zero).
    friend Money operator*(Money a, double b);
    friend Money operator*(double a, Money b) { return b * a; }
    // Product of two amounts (an amount by a rate kept as an amount), to the nearest
    // ten-thousandth.
    friend Money operator*(Money a, Money b);
    // Quotients to the nearest ten-thousandth, halves away from zero.
    friend Money operator/(Money a, std::int64_t b) { return a.divided(b); }
    friend Money operator/(Money a, double b);
    friend Money operator/(Money a, int b) { return a.divided(b); }
    friend Money operator*(Money a, int b) { return a *= b; }
    friend Money operator*(int a, Money b) { return b *= a; }

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money, Money) = default;

private:
    std::int64_t units_ = 0;
};

} // namespace db

// In a QVariant an amount converts to double, and to text the way the programs write an
// amount without a pattern: Spanish, as few decimals as needed ("1234,5").
Q_DECLARE_METATYPE(db::Money)
