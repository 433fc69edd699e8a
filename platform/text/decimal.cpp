/*
 * Turns doubles, scaled integers and plain text into decimal digit strings, rounds them in that
 * form and converts them back. Rounding on decimal digits keeps the binary error of a double out
 * of the result. The builders finish with normalise(), and rounded() and exponent() rely on the
 * form it leaves, without outer zeros.
 */
#include "platform/text/decimal.h"

#include <charconv>
#include <cmath>

namespace text::detail {

void Decimal::normalise()
{
    const auto first = whole.find_first_not_of('0');
    // When no other digit is found the whole string goes, so zero ends as two empty strings.
    whole.erase(0, first == std::string::npos ? whole.size() : first);
    const auto last = fraction.find_last_not_of('0');
    fraction.erase(last == std::string::npos ? 0 : last + 1);
    // Must follow the trimming: 00.0 counts as zero only once its digits are gone.
    if (isZero())
        negative = false;
}

int Decimal::exponent() const
{
    if (!whole.empty())
        return int(whole.size()) - 1;
    const auto first = fraction.find_first_not_of('0');
    // 0.003 has its first non-zero digit at index 2, which gives -3.
    return first == std::string::npos ? 0 : -int(first) - 1;
}

Decimal fromDouble(double value, int significantDigits)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0)
        return d;
    d.negative = value < 0;
    char buf[64];
    // Scientific form puts one digit before the point, hence one less after it. to_chars rounds to
    // that length and ignores the locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, significantDigits - 1);
    const std::string sci(buf, res.ptr);
    const auto e = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (sci[i] != '.')
            digits += sci[i];
    }
    const int exp = std::stoi(sci.substr(e + 1));
    if (exp >= 0) {
        const std::size_t wholeLen = std::size_t(exp) + 1;
        // 1e20 needs 21 whole digits, more than the 15 produced, so zeros fill the rest.
        if (digits.size() <= wholeLen) {
            d.whole = digits + std::string(wholeLen - digits.size(), '0');
        } else {
            d.whole = digits.substr(0, wholeLen);
            d.fraction = digits.substr(wholeLen);
        }
    } else {
        // For 0.05 the exponent is -2, so one zero goes before the digits.
        d.fraction = std::string(std::size_t(-exp - 1), '0') + digits;
    }
    d.normalise();
    return d;
}

Decimal fromUnits(std::int64_t units, int decimals)
{
    Decimal d;
    d.negative = units < 0;
    // Magnitude without overflow for the most negative value.
    const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        // Pads to one digit more than the decimals, so the split below stays in range: 5 units
        // with 2 decimals become 005, then 0 and 05.
        if (digits.size() <= std::size_t(decimals))
            digits.insert(0, std::size_t(decimals) - digits.size() + 1, '0');
        d.whole = digits.substr(0, digits.size() - decimals);
        d.fraction = digits.substr(digits.size() - decimals);
    } else {
        // Negative decimals scale up: 12 with -2 gives 1200.
        d.whole = digits + std::string(std::size_t(-decimals), '0');
    }
    d.normalise();
    return d;
}

std::optional<Decimal> fromPlainText(QStringView text)
{
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        d.negative = text[i++] == u'-';
    bool point = false;
    bool digit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            (point ? d.fraction : d.whole) += char(c.unicode());
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    // Empty text, or a sign or point alone, is no number.
    if (!digit)
        return std::nullopt;
    d.normalise();
    return d;
}

Decimal rounded(Decimal d, int decimals, Half half)
{
    if (decimals < 0 || d.fraction.size() <= std::size_t(decimals))
        return d;
    const char next = d.fraction[std::size_t(decimals)];
    const bool rest = d.fraction.size() > std::size_t(decimals) + 1; // non-zero: no trailing zeros
    // Whole and kept fraction form one run, so a carry can cross the point: 9.96 to one place
    // turns 99 into 100, split again as 10 and 0.
    std::string digits = d.whole + d.fraction.substr(0, std::size_t(decimals));
    bool up = next > '5' || (next == '5' && (half == Half::AwayFromZero || rest));
    // An exact tie goes up only after an odd digit: 2.5 gives 2 and 3.5 gives 4. With no digits
    // kept, 0.5 gives 0.
    if (next == '5' && !rest && half == Half::Even)
        up = !digits.empty() && (digits.back() - '0') % 2 == 1;
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
            digits[std::size_t(i)] = '0';
        if (i < 0)
            digits.insert(0, 1, '1');
        else
            ++digits[std::size_t(i)];
    }
    d.whole = digits.substr(0, digits.size() - std::size_t(decimals));
    d.fraction = digits.substr(digits.size() - std::size_t(decimals));
    d.normalise();
    return d;
}

double toDouble(const Decimal &d)
{
    std::string s = (d.negative ? "-" : "") + (d.whole.empty() ? std::string("0") : d.whole);
    if (!d.fraction.empty())
        s += "." + d.fraction;
    double v = 0;
    // from_chars expects a point whatever the locale, matching the text built above.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace text::detail
