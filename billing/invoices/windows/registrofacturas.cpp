/*
 * Ties three window names to functions that build them; each ignores the widget it receives and
 * creates a new window with default arguments, so this must run before those names are opened.
 */
#include "billing/invoices/windows/registrofacturas.h"

#include "billing/invoices/windows/frmfacturasemitidas.h"
#include "billing/invoices/windows/frmflex3.h"
#include "billing/invoices/windows/frmimprimirfacturas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarFacturas()
{
    RegistrarVentana(kFrmFacturasEmitidas, [](QWidget *) { return new FrmFacturasEmitidas; });
    RegistrarVentana(kFrmImprimirFacturas, [](QWidget *) { return new frmImprimirFacturas; });
    RegistrarVentana(kFrmFlex3, [](QWidget *) { return new FrmFlex3; });
}

} // namespace billing
