#include "platform/text/parse.h"

#include "platform/text/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace text {
namespace {

// ASCII digits only: QChar::isDigit would also accept digits of other scripts, which the casts to
// char below would garble.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Expects a number without a leading plus. from_chars leaves v unchanged when the result is out of
// range, so the sign of the exponent decides the outcome: "1e400" gives infinity, "-1e-400" gives
// -0.
double readDouble(const std::string &s)
{
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, with its sign.
        const bool negative = !s.empty() && s[0] == '-';
        const auto e = s.find_first_of("eE");
        const bool large = e == std::string::npos || s[e + 1] != '-';
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -v : v;
    }
    return v;
}

} // namespace

double val(QStringView s, bool readExponent)
{
    std::string number;
    bool digits = false;
    bool point = false;
    bool exponent = false; // inside the exponent
    bool exponentDigits = false;
    // The exponent is held apart and joined only once a digit has followed it, so "12E" and "12E-"
    // both read as 12.
    std::string pendingExponent;
    for (QChar c : s) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (exponent) {
            if ((c == u'-' || c == u'+') && pendingExponent == "e") {
                pendingExponent += char(c.unicode());
                continue;
            }
            if (!isDigit(c))
                break;
            pendingExponent += char(c.unicode());
            exponentDigits = true;
            continue;
        }
        // A sign counts only before everything else: "5-3" stops at the minus and gives 5.
        if ((c == u'-' || c == u'+') && number.empty()) {
            number += char(c.unicode());
        } else if (isDigit(c)) {
            number += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            number += '.';
            point = true;
        } else if (readExponent && digits && (c == u'e' || c == u'E' || c == u'd' || c == u'D')) {
            // "d" and "D" mark an exponent too, but are stored as "e", the letter from_chars
            // knows: "1.5D2" gives 150.
            exponent = true;
            pendingExponent = "e";
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (exponentDigits)
        number += pendingExponent;
    // from_chars accepts a leading minus but no leading plus; a plus inside the exponent may stay.
    if (number[0] == '+')
        number.erase(0, 1);
    return readDouble(number);
}

std::optional<double> toDouble(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    std::string number;
    qsizetype i = b;
    if (i < e && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-')
            number += '-';
        ++i;
    }
    // Points after a whole digit and before the comma are dropped without checking that they stand
    // at groups of three: "1.234,50" becomes "1234.50", and "1.5" is read as 15.
    bool wholeDigits = false, fractionDigits = false, comma = false;
    for (; i < e; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            number += char(c.unicode());
            (comma ? fractionDigits : wholeDigits) = true;
        } else if (c == u'.' && wholeDigits && !comma) {
            // thousands separator
        } else if (c == u',' && !comma) {
            number += '.';
            comma = true;
        } else {
            break;
        }
    }
    if (!wholeDigits && !fractionDigits)
        return std::nullopt;
    if (i < e && (s[i] == u'e' || s[i] == u'E')) {
        std::string exp = "e";
        ++i;
        if (i < e && (s[i] == u'-' || s[i] == u'+'))
            exp += char(s[i++].unicode());
        bool expDigits = false;
        for (; i < e && isDigit(s[i]); ++i) {
            exp += char(s[i].unicode());
            expDigits = true;
        }
        // Unlike in val, an exponent sign or letter without digits makes the whole text no number.
        if (!expDigits)
            return std::nullopt;
        number += exp;
    }
    if (i != e)
        return std::nullopt;
    const double v = readDouble(number);
    // readDouble gives infinity for a text such as "1E999", which is refused here.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumeric(QStringView s)
{
    return toDouble(s).has_value();
}

double roundHalfEven(double value, int decimals)
{
    // NaN and infinity pass through unchanged, and the range tests of toInt32 and toInt16 then
    // refuse them.
    if (!std::isfinite(value))
        return value;
    return detail::toDouble(
        detail::rounded(detail::fromDouble(value, 15), decimals, detail::Half::Even));
}

std::optional<std::int32_t> toInt32(double value)
{
    const double r = roundHalfEven(value);
    // Written as a negated range so that NaN, which fails every comparison, is refused before the
    // cast. The test follows the rounding: 2147483647.4 is accepted, 2147483647.5 rounds to
    // 2147483648 and is not.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return std::int32_t(r);
}

std::optional<std::int16_t> toInt16(double value)
{
    const double r = roundHalfEven(value);
    // Halves at the limits go to the even side: -32768.5 becomes -32768 and fits, 32767.5 becomes
    // 32768 and does not.
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return std::int16_t(r);
}

int fullYear(int twoDigitYear)
{
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<QDate> toDate(QStringView s)
{
    QStringView parts[3];
    int count = 0;
    qsizetype i = 0;
    const auto separator = [](QChar c) {
        return c == u'/' || c == u'-' || c == u'.' || c == u' ';
    };
    while (i < s.size() && s[i] == u' ')
        ++i;
    qsizetype end = s.size();
    while (end > i && s[end - 1] == u' ')
        --end;
    while (i < end) {
        const qsizetype start = i;
        while (i < end && isDigit(s[i]))
            ++i;
        // An empty part ("15//2011") is refused, and so is a fourth one, before it could be
        // written past the end of the array.
        if (i == start || count == 3)
            return std::nullopt;
        parts[count++] = s.sliced(start, i - start);
        if (i == end)
            break;
        if (!separator(s[i]))
            return std::nullopt;
        ++i;
        // Blanks may follow a separator ("15/ 3/2011") but not precede one: in "15 / 3" the blank
        // itself is the separator and the slash then starts an empty part.
        while (i < end && s[i] == u' ')
            ++i;
        if (i == end)
            return std::nullopt;
    }
    if (count != 3)
        return std::nullopt;
    int day, month, year;
    QStringView yearText;
    if (parts[0].size() == 4 && parts[1].size() <= 2 && parts[2].size() <= 2) {
        yearText = parts[0];
        month = parts[1].toInt();
        day = parts[2].toInt();
    } else {
        // These lengths also keep toInt far from overflow.
        if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() > 4)
            return std::nullopt;
        day = parts[0].toInt();
        month = parts[1].toInt();
        yearText = parts[2];
    }
    year = yearText.toInt();
    // The number of digits typed decides, not the value: "11" becomes 2011, while "0011" is
    // refused.
    if (yearText.size() <= 2)
        year = fullYear(year);
    else if (year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isDate(QStringView s)
{
    return toDate(s).has_value();
}

// Dates before 30/12/1899 count negative. daysTo gives 0 for an invalid date, the same as for the
// base day.
std::int64_t dateSerial(QDate date)
{
    return QDate(1899, 12, 30).daysTo(date);
}

QDate dateFromSerial(std::int64_t serial)
{
    return QDate(1899, 12, 30).addDays(serial);
}

} // namespace text
