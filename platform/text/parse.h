#pragma once
// Reading numbers and dates as the users of a Spanish office type them, and the
// conversions of whole numbers, independent of the system's locale.
#include <QDate>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace text {

// The leading number of a text: blanks, tabs and line feeds are ignored wherever they
// stand ("1 234" is 1234), then an optional sign, digits and one point are read, with an
// exponent ("1.5E3") when `readExponent`; reading stops at the first other character (a
// comma too: "12,5" is 12). No number gives 0.
double val(QStringView s, bool readExponent = true);

// A number written the Spanish way: blanks around it, a sign, digits with points grouping
// thousands, a decimal comma and an exponent ("1.234,50", "-1234,5", "1,5E3"). Anything
// else, the empty text included, is not a number.
std::optional<double> toDouble(QStringView s);
bool isNumeric(QStringView s);

// Rounding to the nearest, halves to the even neighbour, of the value as it is shown (15
// significant digits): 2.5 gives 2, 3.5 gives 4, 2.675 with 2 decimals gives 2.68.
double roundHalfEven(double value, int decimals = 0);
// Whole numbers of 32 and 16 bits, halves to even; nullopt outside the range.
std::optional<std::int32_t> toInt32(double value);
std::optional<std::int16_t> toInt16(double value);

// Year of a two-digit year: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int fullYear(int twoDigitYear);

// A date written day, month, year ("15/03/2011", "1-3-11", "5.12.1998", "15 3 2011"), or
// year, month, day when the first part has four digits ("2011-03-15"). One or two year
// digits follow fullYear. An impossible date (31/02) is nullopt.
std::optional<QDate> toDate(QStringView s);
bool isDate(QStringView s);

// Day numbers as dates count them when taken as numbers: 0 is 30/12/1899, 1 is 31/12/1899.
std::int64_t dateSerial(QDate date);
QDate dateFromSerial(std::int64_t serial);

} // namespace text
