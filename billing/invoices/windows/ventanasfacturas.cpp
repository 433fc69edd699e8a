/*
 * Ties a single window name to a function that ignores the widget it receives and
 * default-constructs the window.
 */
#include "billing/invoices/windows/ventanasfacturas.h"

#include "billing/invoices/windows/frmfacturasemitidas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarVentanasFacturas()
{
    RegistrarVentana(QStringLiteral("FrmFacturasEmitidas"),
                     [](QWidget *) { return new FrmFacturasEmitidas; });
}

} // namespace billing
