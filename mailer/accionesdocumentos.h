#pragma once
// The actions on the listed documents of the main window: deleting the checked ones, opening
// the selected one, setting the check marks by a rule and marking the selected one as
// pending or sent by hand (which renames it: the state lives in the file name).
//
//   RegistrarAccionesDocumentos();   // at start: the labels and menu entries of these actions
#include "mailer/ventanadocumentos.h"

#include <QString>

namespace mailer {

// Asks, deletes the file of every checked row (going on past a file that cannot be deleted,
// and naming those at the end) and refills the list.
void EliminarDocumentos(VentanaDocumentos &ventana);
// Opens the selected row's document with its default program.
void VerDocumento(VentanaDocumentos &ventana);
// "TODO", "NADA", "INVERTIR", "EMAIL" (rows with an address), "PENDIENTE" (rows not sent);
// `texto` becomes its trimmed capitals; the count of checked rows is shown.
void Seleccionar(VentanaDocumentos &ventana, QString &texto);
// "PENDIENTE" or "ENVIADO": renames the selected row's document in one step and shows its new
// state; a name already taken is refused with a message and nothing changes.
void MarcarDocumento(VentanaDocumentos &ventana, QString &marca);

// Registers the sending run and the four actions under their names in the action registry.
void RegistrarAccionesDocumentos();

} // namespace mailer
