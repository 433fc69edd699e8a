#pragma once

namespace billing {

// Registers the client billing data: the fees page in slot 1 of the client window, and in the
// main window's window registry "frmConceptos" (a new window at every command).
void RegistrarDatosFacturacion();

} // namespace billing
