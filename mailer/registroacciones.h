#pragma once
// The actions of the main window's labels and popup menu, registered by name by the parts of
// the program that provide them; a label or menu entry whose action is not registered is
// shown disabled.
//
//   RegistrarAccion(QStringLiteral("VerDocumento"), [](VentanaDocumentos &v) { VerDocumento(v); });
//   if (const Accion *a = BuscarAccion(QStringLiteral("VerDocumento"))) (*a)(ventana);
//
// Names: "MandarCorreos", "EliminarDocumentos", "VerDocumento", "Seleccionar TODO" (and NADA,
// INVERTIR, EMAIL, PENDIENTE), "MarcarDocumento PENDIENTE" (and ENVIADO), "ConfigurarMensaje",
// "MensajesMasivos", "ConfigurarServidor".
#include "mailer/ventanadocumentos.h"

#include <QString>
#include <functional>

namespace mailer {

using Accion = std::function<void(VentanaDocumentos &)>;

// Registers (or replaces) the action of that name.
void RegistrarAccion(const QString &nombre, Accion accion);
// The action of that name; nullptr when none is registered.
const Accion *BuscarAccion(const QString &nombre);
// Forgets every action (tests).
void BorrarAcciones();

} // namespace mailer
