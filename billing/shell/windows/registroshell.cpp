/*
 * Ties the shared window names to factories for the shell's own windows. No window is built by
 * registering: each factory runs when its window is asked for.
 */
#include "billing/shell/windows/registroshell.h"

#include "billing/shell/windows/frm_buscador.h"
#include "billing/shell/windows/frm_proceso_copia_zip.h"
#include "billing/shell/windows/frmacercade.h"
#include "billing/shell/windows/frmfechagestion.h"
#include "billing/shell/windows/frmopciones.h"
#include "billing/shell/windows/frmpermisos.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarShell()
{
    RegistrarVentana(kFrmPermisos, &FrmPermisos::Crear);
    RegistrarVentana(kFrmFechaGestion,
                     [](QWidget *) { return new frmFechaGestion; });
    // Hands out the address of the shared object, so asking for a new instance does not give a
    // second window.
    RegistrarVentana(kFrmBuscador, [](QWidget *) -> QWidget * { return &frm_buscador::instancia(); });
    RegistrarVentana(kFrmOpciones, &frmOpciones::Crear);
    RegistrarVentana(kFrmProcesoCopiaZip, &frm_proceso_copia_zip::Crear);
    RegistrarVentana(kFrmAcercaDe, &FrmAcercaDe::Crear);
}

} // namespace billing
