#include "billing/invoices/tablafacturastemporal.h"

#include "billing/data/programvalues.h"

namespace billing {

QString TablaFacturasDe(int anio) { return QStringLiteral("Facturas") + QString::number(anio); }

QString TablaAlbaranesDe(int anio) { return QStringLiteral("Albaranes") + QString::number(anio); }

TablaFacturasTemporal::TablaFacturasTemporal(int anio) : previa_(TablaFacturas)
{
    TablaFacturas = TablaFacturasDe(anio);
}

TablaFacturasTemporal::~TablaFacturasTemporal() { TablaFacturas = previa_; }

} // namespace billing
