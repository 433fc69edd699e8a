#pragma once
// The small services of the update service: the payroll product's data folder, the folder
// dialog, the update log, the creation of the folders of a path and the reachability test
// of the update server.
#include <QString>

class QWidget;

namespace updater {

// [clsEmpleado] RutaFicheros of "ZVK.INI" in the program folder, as it stands ("" when the
// file or the key is missing).
QString ObtenerRutaFicheros();

// The folder dialog (folder-dialog service) owned by `owner`: the chosen folder with a
// trailing "/", or "" on cancel.
QString SeleccionarCarpeta(QWidget *owner = nullptr);

// The update log "Tosvari.log" in the program folder.
QString ArchivoLog();

// Appends "dd/mm/yyyy|hh:mm:ss|" + texto + CR LF to the log (the clock service's time), the
// line on disk when it returns. Control characters of the text are written as blanks, so
// one call is one line. A log that cannot be written loses the line; nothing else happens.
void EscribirLogActualizacion(const QString &texto);

// The log kept open for one run (a check of many modules, a download): while a session
// lives, the log's path is resolved and the file opened once, and each line of
// EscribirLogActualizacion is appended with one write, in the file when the call returns
// as without a session. Sessions nest; the file closes with the outermost.
//
//   SesionLog sesion;
//   for (...) EscribirLogActualizacion(nombre + ...);
class SesionLog {
public:
    SesionLog();
    ~SesionLog();
    SesionLog(const SesionLog &) = delete;
    SesionLog &operator=(const SesionLog &) = delete;
};

// Creates the folders of `ruta` from left to right ("\" or "/" separate them; a segment
// holding ":" is a drive and is not created). The folders that exist are passed by; the
// last one is always created, so the result is false when it existed already (a path
// ending in a separator thus creates its folders and gives false). "" gives false. The
// first failure ends it with false; nothing is undone.
bool CrearRutaCompleta(const QString &ruta);

// One echo of 200 bytes to `servidor` (blanks around it removed), 1500 ms time-out; true
// when the server answered.
bool ServidorAccesible(const QString &servidor);

} // namespace updater
