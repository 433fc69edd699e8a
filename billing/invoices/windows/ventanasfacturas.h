#pragma once

namespace billing {

// Registers the windows of the issued invoices with the window registry:
// "FrmFacturasEmitidas" (one instance, shown without waiting).
void RegistrarVentanasFacturas();

} // namespace billing
