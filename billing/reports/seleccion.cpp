#include "billing/reports/seleccion.h"

#include "platform/text/parse.h"

#include <cmath>
#include <limits>

namespace billing {

qint32 NumeroEntero(double valor)
{
    if (std::isnan(valor))
        return 0;
    if (const auto n = text::toInt32(valor))
        return *n;
    return valor < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

double ValorNumerico(QStringView texto) { return text::val(texto); }

QString CondicionClienteActivo(const QString &tabla)
{
    // A file may hold "" in a date column; a server holds no such date.
    return QStringLiteral("(%1.Cese IS NULL OR CAST(%1.Cese AS TEXT) = '')").arg(tabla);
}

} // namespace billing
