#pragma once
// Spanish tax identifiers (DNI/NIF, NIE, company and entity identifiers) and the control
// digits of bank account codes.
#include <QString>

// The two control digits of a bank account code (bank, branch, account number).
QString CalcularDigitosControl(const QString &banco, const QString &sucursal, const QString &cuenta);

// "" when the identifier is valid or of a kind that is not checked; "*" when it does not
// have nine characters; "* " when its form is wrong; "* " and the right control character
// when only that is wrong.
QString ValidarNif(const QString &identificador);

// The identifier in the nine characters of a direct-debit file: eight digits right-aligned
// and the computed letter; an identifier beginning with A, B, E, F, G, H, P, S or X as it
// is, in capitals; nine blanks for anything else.
QString NormalizarNif(const QString &identificador);
