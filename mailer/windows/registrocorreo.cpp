/*
 * Ties three action names to functions that open one modal window each.
 */
#include "mailer/windows/registrocorreo.h"

#include "mailer/registroacciones.h"
#include "mailer/windows/frmconfigmsgfactura.h"
#include "mailer/windows/frmconfiguracion.h"
#include "mailer/windows/frmservidor.h"

namespace mailer {

namespace {
// The window is a local of the lambda and exec() returns when it closes, so each opening builds it
// anew; FrmServidor thus reloads its settings.
template <class Ventana>
Accion abrirModal()
{
    return [](VentanaDocumentos &v) {
        Ventana w(v.ventana());
        w.exec();
    };
}
} // namespace

void RegistrarCorreo()
{
    RegistrarAccion(QStringLiteral("ConfigurarServidor"), abrirModal<FrmServidor>());
    RegistrarAccion(QStringLiteral("ConfigurarMensaje"), abrirModal<frmConfigMsgFactura>());
    RegistrarAccion(QStringLiteral("MensajesMasivos"), abrirModal<frmConfiguracion>());
}

} // namespace mailer
