#pragma once
// Schema check and upgrade of the billing database and of the temporary report database.
// Every settings load runs it: a missing file is created, missing tables (each in one
// statement) and columns are added, a few columns are widened or turned into amounts, the
// empty catalogue tables get their default rows and, while no one else has the file open,
// the indexes that are missing or differ from their definitions are made anew. A file that
// is up to date is read, not changed, so the work does not grow with the data.
// The check works on a connection of its own, which it always closes before it returns.
#include <QString>

#include <cstdint>
#include <optional>

namespace billing {

// The initial passwords of the users "Administrador" and "USUARIO" that an empty users
// table receives. The program holds none: they are installation settings (section
// "ModuloComprobacionBBDD" of "ZVK.INI", keys "PassAdministrador" and "PassUsuario"), and a
// password the settings do not give is asked for when the table is filled. Both are stored
// as password hashes.
struct ClavesIniciales {
    QString administrador;
    QString usuario;
};

// The longest password the login takes.
inline constexpr int kLargoMaximoClave = 8;

// The settings' passwords; one that is empty, or longer than the login takes, is "".
ClavesIniciales LeerClavesIniciales();

// Asks for each password that `claves` lacks ("" in it): masked, typed twice, neither empty
// nor longer than the login takes, the user told and asked again otherwise. Nothing when the
// user cancels a question.
std::optional<ClavesIniciales> PedirClavesIniciales(ClavesIniciales claves);

namespace ModuloComprobacionBBDD {

// Opens the file (shared, read-write), or creates it when there is none. On failure the
// connection stays absent; nothing is shown.
void AbrirOCrearBaseDatos(const QString &ruta);
void CerrarBaseDatos();
bool ConexionAbierta();

// Whether the column exists; a missing table is created, with the column when it is the
// counter ("COUNTER"), otherwise with a counter column ID first.
bool ExisteCampo(const QString &tabla, const QString &campo, const QString &tipo);
// Adds the column; a failure asks "Aviso" with Abort, Retry and Ignore.
void AnadirCampo(const QString &tabla, const QString &campo, const QString &tipo);
// Makes sure the column exists, and turns an existing one into an amount when "CURRENCY"
// is asked and it has another type.
void AsegurarCampo(const QString &tabla, const QString &campo, const QString &tipo);
// Deletes every index of the table.
void EliminarIndices(const QString &tabla);

// The whole check of the main database for the working year.
void ComprobarBaseDatos(const QString &rutaBaseDatos, std::int16_t ejercicio);
// Creates the temporary report database or brings it up to date, keeping its rows.
void ComprobarBaseTemporal(const QString &ruta);

} // namespace ModuloComprobacionBBDD

// The rebuild of the temporary report database at a settings load: an old file that no
// program has open is deleted and made anew; one that another program (the e-mail sender)
// has open is kept, with its rows, and only brought up to date.
void ReconstruirBaseTemporal(const QString &ruta);

// What the settings load runs before it opens the main database: the check of the main
// database, then the rebuild of "TEMPORAL.MDB" in the program folder.
void ComprobarBasesDeDatos(const QString &rutaBaseDatos, std::int16_t ejercicio);

} // namespace billing
