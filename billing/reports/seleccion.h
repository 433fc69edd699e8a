#pragma once
// Pieces that the selections of the reports share. A selection handed to a report holds only
// numbers computed here or codes read from the database, never text that a user typed.
#include <QString>
#include <QStringView>

namespace billing {

// The whole number of a field's numeric value, halves to even; outside the 32-bit range it
// stops at the range's end.
qint32 NumeroEntero(double valor);

// The numeric value of a field's text: its leading number, blanks ignored, 0 for none.
double ValorNumerico(QStringView texto);

// The condition "the client of `tabla` is active": its cease date is NULL or empty.
QString CondicionClienteActivo(const QString &tabla);

} // namespace billing
