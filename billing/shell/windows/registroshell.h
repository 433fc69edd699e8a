#pragma once

namespace billing {

// Registers the shell's own windows with the window registry: "FrmPermisos",
// "frmFechaGestion", the generic table editor "frm_buscador" (its one shared window),
// "frmOpciones", "frm_proceso_copia_zip" and "FrmAcercaDe".
void RegistrarShell();

} // namespace billing
