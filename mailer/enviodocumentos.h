#pragma once
// The sending run of the main window: every checked document mailed to the address of its
// row with the document message, renamed as sent, recorded in INFORMETMP2008 of
// "TEMPORAL.MDB" and shown in the result report "9Fac0019.rpt".
//
//   MandarCorreos(ventana);
//
// While it sends, the run lets the window repaint (the progress moves within each document
// too) but lets no user input through: Esc pressed meanwhile reaches Valores.CancelarEnvio
// only when the window next handles its input. A document renamed as sent is so on disk
// before the next one goes; the result rows need no such care (see MandarCorreos).
#include "mailer/ventanadocumentos.h"

#include <QString>

class clsCDOmail;

namespace mailer {

void MandarCorreos(VentanaDocumentos &ventana);

// Trims and lowers `direccion` in place, then tells whether it is an acceptable address:
// at least 6 characters, no blank, one "@" and a ".", neither "@." nor ".@", not beginning
// with "@", ending neither in "@" nor in ".".
bool CompruebaDireccionEMail(QString &direccion);

int ContarSeleccionados(const VentanaDocumentos &ventana);

// The mail object's Error shown to the user: the description in a critical box titled with
// the number.
void oMail_Error(const QString &Descripcion, qint64 Numero, QWidget *ventana);

// A mail object with the server settings in memory (Valores.Correo), its errors shown by
// oMail_Error, from the account to `para`.
void PrepararCorreo(clsCDOmail &oMail, const QString &para, QWidget *ventana);

// Fills the report request for the result report of a run ("9Fac0019.rpt" over
// "Temporal.mdb" of the program folder, shown on screen).
void PedirInformeResultados(const QString &titulo, const QString &asunto);

// The text of an unexpected error of a run: its number, a blank and its description.
QString TextoErrorInesperado(const std::exception &e);

} // namespace mailer
