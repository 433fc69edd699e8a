#pragma once
// The windows of the billing run, registered with the main window.

namespace billing {

// Registers "FrmFacturación", which enables the billing commands and the pre-billing report,
// and the procedure that writes at start-up what saved runs still owe to the disk.
void RegistrarFacturacion();

} // namespace billing
