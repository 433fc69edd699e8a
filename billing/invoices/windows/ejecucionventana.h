#pragma once
// Handlers of the issued-invoices windows run through this: a failure of the database (or
// any other that escapes) is shown to the user with its text, title "Aviso", and ends that
// handler only; the window stays as far as the handler got.
#include <functional>

class QWidget;

namespace billing {

void EjecutarEnVentana(QWidget *ventana, const std::function<void()> &accion);

} // namespace billing
