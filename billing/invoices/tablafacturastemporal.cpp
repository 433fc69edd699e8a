/*
 * Saves the current table name before replacing it, so nested guards restore names in reverse
 * order.
 */
#include "billing/invoices/tablafacturastemporal.h"

#include "billing/data/programvalues.h"

namespace billing {

TablaFacturasTemporal::TablaFacturasTemporal(int anio) : previa_(TablaFacturas)
{
    TablaFacturas = TablaFacturasDe(anio);
}

TablaFacturasTemporal::~TablaFacturasTemporal() { TablaFacturas = previa_; }

} // namespace billing
