#pragma once
// Amounts typed into plain text boxes, read the Spanish way: points grouping thousands with a
// decimal comma ("1.234,56"), or one separator alone taken as the decimal mark ("12,5",
// "12.5"); a sign may lead, blanks around are ignored, digits past the fourth decimal round
// half away from zero. An empty box is 0. Anything else is no amount: several decimal marks,
// points that do not group thousands ("1.23,5"), several points without a comma ("1.234.567"),
// letters.
//
//   const ImporteLeido leido = LeerImporte(txtImporte->text());
//   if (leido.estado != LecturaImporte::Valido) { ...refuse with MensajeImporte(leido.estado)... }
#include "platform/db/money.h"

#include <QString>

namespace billing {

enum class LecturaImporte {
    Valido,
    NoEsImporte,    // the text is no amount
    FueraDeLimites, // an amount the currency columns cannot hold
};

struct ImporteLeido {
    LecturaImporte estado = LecturaImporte::Valido;
    db::Money importe; // 0 unless Valido
};

ImporteLeido LeerImporte(const QString &texto);

// The message that refuses a text LeerImporte did not take ("" for Valido).
QString MensajeImporte(LecturaImporte estado);

} // namespace billing
