/*
 * Registers the billing window's factory and a procedure under their names, without calling either
 * itself.
 */
#include "billing/billing-run/windows/registrofacturacion.h"

#include "billing/billing-run/ficherospendientes.h"
#include "billing/billing-run/windows/frmfacturacion.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarFacturacion()
{
    RegistrarVentana(kFrmFacturacion, &FrmFacturacion::Crear);
    // The main window is looked up when the procedure runs, not at registration.
    RegistrarProcedimiento(kCompletarFicherosPendientes, [] { CompletarFicherosPendientes(MDIForm1::actual()); });
}

} // namespace billing
