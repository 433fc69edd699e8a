#pragma once
// The published arithmetic of Spanish tax identifiers and bank account codes, shared by
// every check that computes their control characters.
#include <QChar>
#include <QStringView>

namespace text {

// Control digit (0 to 9) of a bank account part: the rightmost `places` characters weighted
// 6, 3, 7, 9, 10, 5, 8, 4, 2, 1 from the right (a character that is not a digit counts 0),
// 11 minus the sum modulo 11, where 10 counts as 1 and 11 as 0. Bank and branch use eight
// places, the account number ten.
int bankControlDigit(QStringView digits, int places = 10);

// Letter of a personal identifier number given in digits of any length: the table
// "TRWAGMYFPDXBNJZSQVHLCKE" by the remainder of the number divided by 23.
QChar nifLetter(QStringView digits);

// Control value (0 to 9) of a company identifier's seven digits: the units of the sum of
// the even-placed digits and of the digit sums of the doubled odd-placed ones, subtracted
// from 10 (10 giving 0). And its letter form: J for 0, A to I for 1 to 9.
int companyControlValue(QStringView sevenDigits);
QChar companyControlLetter(int value);

} // namespace text
