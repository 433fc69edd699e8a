/*
 * Builds one data-entry field from a table row and moves values in and out of such fields.
 * CrearCampo collects the properties in a bag, creates the control from it, names it and only then
 * has the caller's function place it.
 */
#include "billing/widgets/camposvelnod.h"

#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QRect>

namespace billing {

velnod::Velnod *CrearCampo(QWidget *contenedor, const char *arreglo, const DefinicionCampo &d,
                           const Colocar &colocar)
{
    velnod::PropertyBag bag;
    bag.write(QStringLiteral("DataType"), int(d.tipo));
    bag.write(QStringLiteral("Length"), int(d.longitud));
    bag.write(QStringLiteral("NumericScale"), int(d.decimales));
    bag.write(QStringLiteral("Caption"), QString::fromUtf8(d.caption));
    bag.write(QStringLiteral("Align"), int(d.anchoEtiqueta > 0 ? velnod::LabelLeft : velnod::LabelTop));
    // The caption width is written only for a side caption: 900 gives LabelLeft with 900, 0 gives
    // LabelTop and no width.
    if (d.anchoEtiqueta > 0)
        bag.write(QStringLiteral("LateralLabelWidth"), double(d.anchoEtiqueta));
    bag.write(QStringLiteral("DataOptional"), true);
    auto *v = velnod::Velnod::create(contenedor, QRect(d.left, d.top, d.width, d.height), bag);
    v->setObjectName(QString::fromUtf8(arreglo) + u'_' + QString::number(d.indice));
    // The field takes the box given once its type and length are set.
    colocar(v, d.left, d.top, d.width, d.height);
    return v;
}

// The refused value is replaced inside the handler, so an error raised by the empty text itself
// would reach the caller.
void PonerValor(velnod::Velnod *campo, const QVariant &valor)
{
    try {
        campo->setValue(valor);
    } catch (const velnod::PropertyError &) {
        campo->setValue(QString());
    }
}

QString ValorFecha(const QDate &fecha) { return text::formatDate(fecha, u"ddmmyy"); }

QString ValorCampo(const velnod::Velnod *campo) { return text::trim(campo->value().toString()); }

void Paso(int twips, const std::function<void(int)> &poner)
{
    // Zero is a valid size or position and is applied.
    if (twips >= 0)
        poner(twips);
}

} // namespace billing
