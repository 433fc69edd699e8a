/*
 * Turns the command line, or else the user's answers, into the start mode. Customer mode is the
 * fallback: every way out other than AUTORUN and an admitted password returns a default Arranque,
 * with both flags false.
 */
#include "remote/arranque.h"

#include "platform/text/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "remote/ajustesnubrisca.h"

namespace nubrisca {

Arranque ElegirModo(const QStringList &argumentos)
{
    if (text::upper(argumentos.join(QLatin1Char(' '))) == QLatin1String("AUTORUN"))
        return {false, true};
    if (ui::MsgBox(QStringLiteral("¿Ejecutar como cliente?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Modo de conexión"))
        == ui::vbYes)
        return {};
    // A cancelled box becomes an empty string, which ComprobarClaveTecnico() refuses, so
    // cancelling ends in customer mode after the notice below.
    const QString clave = ui::dialogs()
                              .passwordBox(QStringLiteral("Introduzca su clave de seguridad para iniciar el "
                                                          "servicio en calidad de SERVIDOR"),
                                           QStringLiteral("Clave de seguridad"), nullptr)
                              .value_or(QString());
    if (ComprobarClaveTecnico(clave))
        return {true, false};
    ui::MsgBox(QStringLiteral("Clave de servidor no reconocida. Se inicia como cliente."), ui::vbInformation,
               QStringLiteral("Modo cliente"));
    return {};
}

} // namespace nubrisca
