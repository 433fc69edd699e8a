#pragma once
// The report windows of the billing program, registered with the main window's window
// registry under their names ("FrmListaFacturas", "frmInformeObligaciones" ...).

namespace billing {

void RegistrarInformes();

} // namespace billing
