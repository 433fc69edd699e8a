#pragma once

namespace billing {

// Registers the windows of the issued invoices with the window registry:
// "FrmFacturasEmitidas" and "frmImprimirFacturas" (one instance each, shown without waiting)
// and "FrmFlex3" (the grouped view "Agrupar" shows modally).
void RegistrarFacturas();

} // namespace billing
