/*
 * Registers the billing window by passing its factory, not a window, under a literal name.
 */
#include "billing/billing-run/windows/ventanasfacturacion.h"

#include "billing/billing-run/windows/frmfacturacion.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarVentanasFacturacion()
{
    RegistrarVentana(QStringLiteral("FrmFacturación"), &FrmFacturacion::Crear);
}

} // namespace billing
