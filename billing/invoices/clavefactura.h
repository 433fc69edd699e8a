#pragma once
// The key by which the issued-invoices window names an invoice of a year's table: its number
// and its series without surrounding blanks, written in a list row's tag as the number's
// digits, "#" and the series ("57#A"; "312#" for an invoice without series).
//
//   const ClaveFactura clave = ClaveFactura::DeEtiqueta(fila.tag);   // {57, "A"}
#include <QString>

namespace billing {

struct ClaveFactura {
    qint32 numero = 0;
    QString serie;

    // The tag of an invoice; the series is trimmed of blanks.
    static QString Etiqueta(qint64 numero, const QString &serie);
    // The number is the leading number of the text before the first "#" (0 when there is
    // none or it does not fit 32 bits), the series the text after it.
    static ClaveFactura DeEtiqueta(const QString &etiqueta);

    friend bool operator==(const ClaveFactura &, const ClaveFactura &) = default;
};

} // namespace billing
