/*
 * Reads a typed amount and reports the outcome as a state with a matching message.
 * db::Money::fromSpanish fails in two ways, by exception and by an empty result; both become plain
 * states here, so callers need no try block.
 */
#include "billing/fees/importetecleado.h"

#include "platform/text/strings.h"

namespace billing {

ImporteLeido LeerImporte(const QString &texto)
{
    const QString t = text::trim(texto);
    // A blank box takes the defaults of ImporteLeido, Valido with 0, without reaching the parser.
    if (t.isEmpty())
        return {};
    std::optional<db::Money> importe;
    try {
        importe = db::Money::fromSpanish(t);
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
