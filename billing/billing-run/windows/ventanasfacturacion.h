#pragma once
// The windows of the billing run, registered with the main window.

namespace billing {

// Registers "FrmFacturación", which enables the billing commands and the pre-billing report.
void RegistrarVentanasFacturacion();

} // namespace billing
