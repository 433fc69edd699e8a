#include "billing/billing-run/nombresfactura.h"

#include "common/settingsfile.h"
#include "platform/text/strings.h"

namespace billing {

QString NombrePlantillaFactura(const QString &ajuste)
{
    QString nombre = text::trim(ajuste);
    if (nombre.isEmpty())
        nombre = QStringLiteral("9facDemo");
    if (!nombre.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        nombre += QLatin1String(".rpt");
    return nombre;
}

QString PlantillaFacturaDeIni(const QString &ficheroIni)
{
    return NombrePlantillaFactura(
        LeerIni(ficheroIni, QStringLiteral("Facturación"), QStringLiteral("RptFactura"), QString()));
}

bool SerieAdmitida(const QString &serie)
{
    for (QChar c : text::trim(serie))
        if (!c.isLetter() && !(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    return true;
}

} // namespace billing
