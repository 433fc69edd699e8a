#pragma once

namespace billing {

// Registers the windows of the case files and obligations with the main window's window
// registry ("FrmObligaciones" and "FrmExpedientes2": one instance each, shown without
// waiting; "frm_AvisoTarea": the deadline warning, none while nothing is due) and the client
// window's
// pages 5 (the client's obligations) and 7 (the client's case files).
void RegistrarExpedientes();

} // namespace billing
