#pragma once
// The published arithmetic of Spanish tax identifiers and bank account codes, shared by
// every check that computes their control characters, and the verdict on a tax identifier
// that every check of one gives.
//
//   const text::TaxIdVerdict v = text::taxIdVerdict(u"B12345670");
//   // v.kind == TaxIdKind::Company, v.status == TaxIdStatus::WrongControl, v.control == '4'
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

// The kind of tax identifier its first character names.
enum class TaxIdKind {
    Unchecked,       // any other first character: no rule applies
    Personal,        // a digit: DNI/NIF, eight digits and the letter of their number
    Foreigner,       // X, Y, Z (NIE): read as 0, 1, 2 and then as a DNI
    WithoutDocument, // K, L, M: Spaniards without a DNI, foreigners without an NIE; seven
                     // digits and the letter of their number
    Company,         // A to W but I, K, L, M, O, T: seven digits and a control digit
                     // (A, B, E, H), a control letter (N, P, Q, R, S, W) or either
                     // (C, D, F, G, J, U, V)
};
TaxIdKind taxIdKind(QChar first);

enum class TaxIdStatus {
    WrongLength,  // not nine characters
    WrongForm,    // characters 2 to 8 not all digits, nine digits, or a sign or decimal
                  // point in the place of the first digit
    WrongControl, // the ninth character is not the control character
    Valid,
    Unchecked,    // well formed, of a kind no rule applies to
};

struct TaxIdVerdict {
    TaxIdKind kind = TaxIdKind::Unchecked;
    TaxIdStatus status = TaxIdStatus::WrongLength;
    // The right control character (WrongControl and Valid only); the digit for the kinds
    // of company that take either.
    QChar control;
};

// The verdict on an identifier exactly as given: callers trim and turn it to capitals
// first where their input allows blanks around it or small letters.
TaxIdVerdict taxIdVerdict(QStringView identifier);

} // namespace text
