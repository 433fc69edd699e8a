#include "billing/fees/importetecleado.h"

#include "platform/text/strings.h"

#include <QList>

namespace billing {

namespace {

// Points in a whole part group thousands: one to three digits, then groups of three.
bool agrupaMiles(QStringView entero)
{
    const auto grupos = entero.split(u'.');
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const qsizetype n = grupos[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
    }
    return true;
}

} // namespace

ImporteLeido LeerImporte(const QString &texto)
{
    const QString t = text::trim(texto);
    if (t.isEmpty())
        return {};
    const qsizetype comas = t.count(u',');
    const qsizetype puntos = t.count(u'.');
    std::optional<db::Money> importe;
    try {
        if (comas == 1) {
            QStringView entero = QStringView(t).left(t.indexOf(u','));
            if (!entero.isEmpty() && (entero.front() == u'-' || entero.front() == u'+'))
                entero = entero.mid(1);
            if (puntos == 0 || agrupaMiles(entero))
                importe = db::Money::fromSpanish(t);
        } else if (comas == 0 && puntos <= 1) {
            importe = db::Money::fromText(t);
        }
    } catch (const db::MoneyError &) {
        return {LecturaImporte::FueraDeLimites, {}};
    }
    if (!importe)
        return {LecturaImporte::NoEsImporte, {}};
    return {LecturaImporte::Valido, *importe};
}

QString MensajeImporte(LecturaImporte estado)
{
    switch (estado) {
    case LecturaImporte::Valido: return {};
    case LecturaImporte::NoEsImporte: return QStringLiteral("El importe introducido no es válido.");
    case LecturaImporte::FueraDeLimites:
        return QStringLiteral("El importe introducido excede el máximo admitido.");
    }
    return {};
}

} // namespace billing
