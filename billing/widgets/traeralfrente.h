#pragma once
// Bringing the program's windows to the front: a window of this copy, and the running copy
// when a second one starts.
class QWidget;
namespace shell {
class SingleInstance;
}

namespace billing {

// Start-up: claims the program's single running instance. When another copy runs, that
// copy comes to the front and this process ends at once through the exit service; the call
// then returns false (only where the exit service returns, as in tests). Otherwise this is
// the one copy: `ventanaPrincipal` is restored and raised whenever a later copy starts, and
// the result is true.
bool ActivarInstanciaPrevia(shell::SingleInstance &instancia, QWidget *ventanaPrincipal);

// Restores a minimised window and brings it to the front.
void TraerAlFrente(QWidget *ventana);

} // namespace billing
