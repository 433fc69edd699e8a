#pragma once
// The main connection and the small queries that windows of several subsystems share.
// Values always reach the database as bound parameters. Table and column names are spliced
// into the statements, so they must be names the program itself chooses: anything that is
// not a plain name (letters, digits and "_") is refused with db::Error 3125.
#include "platform/db/database.h"

#include <QString>

namespace billing {

// Opens the main database at `ruta` into BdPrincipal, shared and writable. When no file is
// there (a hidden file does not count) the user is told "No se localizó la base de datos …"
// and the program ends at once through the exit service. A file on a network file system
// (db::networkFileSystem) is opened too, after a warning that several workstations on it are
// not safe, shown and logged once per run of the program for that file.
void AbrirBaseDatos(const QString &ruta);

// The warning for a main database on a network file system of type `tipo` ("NFS" ...).
QString AvisoBaseEnRed(const QString &ruta, const QString &tipo);

// The text of `campoDevuelto` in the first row of `origen` (a table name or a SELECT) whose
// `campoClave` equals `valorClave`, compared as text (without regard to case) or as a
// number; without blanks around it; "" when no row matches or the value is empty. Opens
// `rutaBd` for the call.
QString BuscarValor(const QString &campoDevuelto, const QString &campoClave,
                    const QString &valorClave, const QString &origen, bool claveEsTexto,
                    const QString &rutaBd);

// Whether the database file holds a table of that name, without regard to case.
bool ExisteTabla(const QString &rutaBd, const QString &tabla);

// The highest value of `campo` in `tabla` on BdPrincipal, among the rows that meet
// `condicion` when it is not empty, as a 32-bit whole number (halves to even); 0 when there
// is no row or no value. `condicion` is written by the program; the values it compares go
// in `parametros`, one for each "?" ("IDEXPEDIENTE = ?", {id}). A maximum outside the
// 32-bit range throws db::Error 6.
qint32 MaximoCampo(const QString &tabla, const QString &campo, const QString &condicion = {},
                   const db::Params &parametros = {});

// The number the next invoice of `serie` takes in the table named by TablaFacturas: its
// highest number plus 1 (of any series when `serie` is empty); 1 when there is none. Series
// compare without regard to case and trailing blanks (a stored series carries one). The
// first form trims the caller's series in place.
qint32 SiguienteNumeroFactura(QString &serie);
qint32 SiguienteNumeroFactura(const QString &serie);

// The text of a field as the windows show it: "" for null, numbers and dates the Spanish
// way ("12,5", "15/03/2011"), yes/no as "Verdadero"/"Falso".
QString TextoDeCampo(const db::Row &fila, int columna);

// Whether `nombre` is a plain table or column name, fit to be spliced into a statement.
bool EsNombreSql(const QString &nombre);

} // namespace billing
