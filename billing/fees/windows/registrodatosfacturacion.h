#pragma once

namespace billing {

// Registers the client billing data: the pages of the client window (fees in slot 1, delivery
// notes in slot 2, invoices in slot 8), and in the main window's registry "frmConceptos" (a
// new window at every command), the mass fee windows "FrmHonorarioMasivo" and
// "frmConvertirHonorarios" (shown modally) and the procedure "mnu_mover_albaranes_pdtes" (the
// carry-over of all clients).
void RegistrarDatosFacturacion();

} // namespace billing
