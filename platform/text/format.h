#pragma once
// The Spanish formatter: numbers, amounts, dates and texts written through Format
// patterns, with a decimal comma and points grouping thousands, whatever the system's
// locale.
//
// Number patterns: "0" a digit always shown, "#" a digit shown when there is one, "." the
// decimal comma, "," (after a digit place) groups thousands with points; other characters,
// "\x" and "quoted text" are written as they stand. Digits beyond the places of the whole
// part are all shown; the value is rounded to the decimal places, halves away from zero
// ("#,##0.00": 1234567.5 gives "1.234.567,50"; "000000": 42 gives "000042"). A value that
// rounds to zero is written without its minus sign.
//
// Date patterns, in capitals or small letters: d dd (day), ddd dddd (day name), m mm
// (month, or minutes right after an hour or before seconds), mmm mmmm (month name), yy
// yyyy, y (day of the year), h hh, n nn (minutes), s ss; "/" and ":" as they stand
// ("dd/mm/yyyy", "ddmmyy", "YYYYMMDD", "hh:mm:ss").
//
// Text patterns: "@" a character or a blank, "&" a character or nothing, filled from the
// right ("@@@@@@@@@" right-aligns in nine characters) or, after "!", from the left; "<" and
// ">" turn the text to small letters or capitals.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <cstdint>

namespace text {

inline constexpr QStringView kShortDate = u"dd/mm/yyyy";
inline constexpr QStringView kLongTime = u"hh:mm:ss";

// A double as it is shown: its 15 significant digits, rounded to the pattern's places.
// An empty pattern gives numberText(value).
QString formatNumber(double value, QStringView pattern);
// A single-precision value through its 7 significant digits.
QString formatSingle(float value, QStringView pattern);
// An exact fixed-point amount: `units` counts 10^-decimals (an amount of four decimals
// held as ten-thousandths is formatFixed(units, 4, pattern)). No rounding through double.
QString formatFixed(std::int64_t units, int decimals, QStringView pattern);
QString formatInteger(std::int64_t value, QStringView pattern);
// A number of any length written plainly ("-1234567890123456789012.5", point for
// decimals), formatted exactly; a text that is no such number comes back unchanged.
QString formatDecimalText(QStringView plainNumber, QStringView pattern);

// An invalid date or time gives "".
QString formatDate(const QDateTime &value, QStringView pattern);
QString formatDate(QDate value, QStringView pattern);
QString formatTime(QTime value, QStringView pattern);

QString formatText(QStringView value, QStringView pattern);

// A value of any kind through a pattern of any kind, the way a list or a report writes a
// column: numbers through number patterns; dates through date patterns, or as their day
// number through number patterns; a text that is a Spanish number or date through a
// pattern of that kind, any other text unchanged; a missing value as "". Yes/no is -1/0.
QString format(const QVariant &value, QStringView pattern = {});

// A number as plain text with the decimal comma, no grouping and no trailing zeros, up to
// 15 significant digits (7 for single precision); very large and very small values in
// exponent form ("1234,5", "-0,05", "1E+15", "1,5E-07").
QString numberText(double value);
QString numberText(float value);

} // namespace text
