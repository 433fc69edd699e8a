#pragma once

namespace billing {

// Registers the windows of the case files and obligations with the main window's window
// registry: "FrmObligaciones" (one instance, shown without waiting).
void RegistrarExpedientes();

} // namespace billing
