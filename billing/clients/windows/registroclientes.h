#pragma once

namespace billing {

// Registers the client window ("FrmClientes") and the notes window ("frmNotas") in the window
// registry, with the pages and parts of the record that the client file builds itself (the
// notes and contacts pages, the summary panels).
void RegistrarClientes();

} // namespace billing
