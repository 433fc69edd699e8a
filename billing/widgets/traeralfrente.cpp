/*
 * Brings a window to the front, and at start-up lets one running copy answer for later ones. The
 * copy that claims the instance listens for activation requests; another copy ends through the
 * exit service.
 */
#include "billing/widgets/traeralfrente.h"

#include "platform/shell/singleinstance.h"
#include "platform/ui/processexit.h"

#include <QPointer>
#include <QWidget>

namespace billing {

void TraerAlFrente(QWidget *ventana)
{
    if (!ventana)
        return;
    // Only a minimised window is restored, so a maximised one keeps its size.
    if (ventana->isMinimized())
        ventana->showNormal();
    ventana->raise();
    ventana->activateWindow();
}

bool ActivarInstanciaPrevia(shell::SingleInstance &instancia, QWidget *ventanaPrincipal)
{
    if (!instancia.claim()) {
        ui::exitProcess(0);
        return false;
    }
    // The pointer becomes null if the window is destroyed, and a later request then does nothing.
    QPointer<QWidget> ventana = ventanaPrincipal;
    QObject::connect(&instancia, &shell::SingleInstance::activationRequested, &instancia,
                     [ventana] { TraerAlFrente(ventana); });
    return true;
}

} // namespace billing
