#pragma once
// Amounts typed into plain text boxes, read by the one rule of amounts typed as text
// (db::Money::fromSpanish): a decimal comma with points grouping thousands in threes
// ("1.234,56"), or a point before one or two decimals ("12.5"). A sign may lead, blanks around
// are ignored, digits past the fourth decimal round half away from zero. An empty box is 0.
// Anything else is no amount: several decimal marks, points that do not group thousands
// ("1.23,5"), a point without a comma before three digits ("1.234"), letters.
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
