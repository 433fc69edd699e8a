#pragma once
// The start-up's work that needs no window: the settings the main window's load reads and
// writes, the data folder, and the set-up of the program-wide values.
#include <QString>

namespace billing {

// The working year as the settings hold it: four digits (not "0000"), or "" when the text is
// anything else (it becomes part of table names).
QString EjercicioValido(const QString &texto);

// The current year, four digits.
QString AnoActual();

// The data folder of a database path: the text before its last separator; the path whole
// when it has none; the program folder when the path is empty.
QString CarpetaDeDatos(const QString &rutaBaseDatos);

// Reads the database path of the settings into RutaBaseDatos (separators of the settings'
// "\" form converted) and derives CarpetaDatos.
void LeerRutaBaseDatos();

// The working-year notice: shown when the settings name a year other than the current one.
void AvisoEjercicio();

// When both first-print keys read 0, fee lines go first.
void PrimeraImpresionPorDefecto();

// The office's name from the settings.
QString LeerNombreDespacho();

// What the settings load does to the program-wide values: the working year (the current one
// written when the settings hold none), the default database when none is configured (which
// ends the program after telling the user), the schema check of the main database and the
// rebuild of the temporary report database, and the names of the working year's tables.
// Returns false when the program was ended.
bool CargarAjustes();

// The database path written into the settings when none is configured: "Tarvelo.mdb" in
// the program folder.
QString RutaBaseDatosPorDefecto();

} // namespace billing
