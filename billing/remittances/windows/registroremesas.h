#pragma once

namespace billing {

// Registers the windows of the remittances and the accounting export with the main
// window's window registry: "FrmRemesas" (shown modally) and "FrmAsientoContable" (shown without
// waiting).
void RegistrarRemesas();

} // namespace billing
