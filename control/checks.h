#pragma once
// The checks the field runs when it is left: Spanish tax identifiers, bank account codes,
// short dates, dates and times.
#include <QString>
#include <QStringView>

namespace velnod {

// A nine-character tax identifier, valid when the shared verdict (text::taxIdVerdict) finds
// it valid; the kinds that verdict does not check are refused. Identifiers may be completed
// in place first: a NIF or NIE (X, Y, Z) number written short gets its leading zeros and a
// missing letter is added; a company number written short before its control letter gets
// its leading zeros. A blank text is valid when `optional`.
bool checkTaxId(QString &text, bool optional);

// A 20-digit bank account code. `marks` receives 1 for a wrong first control digit, 2 for
// a wrong second one (3 both); a blank part (bank and branch, or account number) makes the
// code invalid without a mark, and so does a blank among the digits of bank, branch,
// control digits or account number, and a bank and branch of eight zeros.
// A blank text is valid when `optional`.
bool checkBankAccount(QStringView text, bool optional, int &marks);

// A bank account code whose bank and branch are eight zeros: it names no bank.
bool namesNoBank(QStringView text);

// Six digits ddmmyy read as a date of 20yy. A blank text is valid when `optional`.
bool checkShortDate(QStringView text, bool optional);

// A text of eight digits ddmmyyyy that is a date of the calendar.
bool checkFullDate(QStringView text);
// A text hhmmss whose parts, read as numbers, make a time of the 24-hour clock.
bool checkTime(QStringView text);

} // namespace velnod
