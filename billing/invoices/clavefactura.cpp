/*
 * Writes an invoice key as a row tag and reads it back, splitting at the first "#".
 */
#include "billing/invoices/clavefactura.h"

#include "platform/text/parse.h"
#include "platform/text/strings.h"

namespace billing {

QString ClaveFactura::Etiqueta(qint64 numero, const QString &serie)
{
    return QString::number(numero) + QLatin1Char('#') + text::trim(serie);
}

ClaveFactura ClaveFactura::DeEtiqueta(const QString &etiqueta)
{
    const qsizetype almohadilla = etiqueta.indexOf(QLatin1Char('#'));
    const QStringView numero = almohadilla < 0 ? QStringView(etiqueta) : QStringView(etiqueta).left(almohadilla);
    ClaveFactura clave;
    clave.numero = text::toInt32(text::val(numero, false)).value_or(0);
    // A tag without "#", such as "57", is read as number 57 with an empty series.
    if (almohadilla >= 0)
        clave.serie = etiqueta.mid(almohadilla + 1);
    return clave;
}

} // namespace billing
