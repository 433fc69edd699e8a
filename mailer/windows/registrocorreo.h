#pragma once
// The windows the main window opens from its labels: the SMTP server settings, the document
// message template and the mass notice, each modal.

namespace mailer {

// Registers "ConfigurarServidor", "ConfigurarMensaje" and "MensajesMasivos" in the action
// registry.
void RegistrarCorreo();

} // namespace mailer
