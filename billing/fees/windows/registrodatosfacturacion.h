#pragma once

namespace billing {

// Registers the client billing data: the pages of the client window (fees in slot 1, delivery
// notes in slot 2, payments on account in slot 3, invoices in slot 8, unit counts in slot 9),
// and in the main window's registry "frmConceptos" and "Frm_Unidades" (a new window at every
// command), the mass fee windows "FrmHonorarioMasivo" and "frmConvertirHonorarios" (shown
// modally) and the procedure "mnu_mover_albaranes_pdtes" (the carry-over of all clients).
void RegistrarDatosFacturacion();

} // namespace billing
