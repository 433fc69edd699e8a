#pragma once
// Exact decimal numbers as digit strings: the common ground of the formatter and the
// parsers, so that doubles, fixed-point amounts and long decimal texts round alike.
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

namespace text::detail {

struct Decimal {
    bool negative = false;
    std::string whole;    // digits before the point, without leading zeros ("" for none)
    std::string fraction; // digits after the point, without trailing zeros

    bool isZero() const { return whole.empty() && fraction.empty(); }
    // Leading zeros and trailing zeros dropped; zero is never negative.
    void normalise();
    // Exponent of the first significant digit (1234 gives 3, 0.05 gives -2); 0 for zero.
    int exponent() const;
};

// The decimal form of a finite double with the given number of significant digits (15
// for doubles, 7 for single-precision values): what the user sees, so 1.005 stays 1.005.
Decimal fromDouble(double value, int significantDigits);
Decimal fromUnits(std::int64_t units, int decimals);
// "-123.45", "+7", ".5", "12.": a sign, digits and one point.
std::optional<Decimal> fromPlainText(QStringView text);

enum class Half { AwayFromZero, Even };
// Rounded to `decimals` places (0 or more).
Decimal rounded(Decimal d, int decimals, Half half);

double toDouble(const Decimal &d);

} // namespace text::detail
