#pragma once
// The users of the program (table USUARIOS of BdPrincipal): the login check and what the user
// windows change. No widgets; the windows read their fields and call these. Database errors
// reach the caller as db::Error.
//
//   switch (ComprobarAcceso(nombre, clave)) { case ResultadoAcceso::Correcto: ... }
//   GrabarUsuario(0, QStringLiteral("Carmen"), clave);   // a new user
//   GrabarUsuario(id, QString(), QString());              // an existing one keeps his password
//   VersionFila v = VersionUsuario(id);                    // a form's row, saved only as read:
//   if (GrabarUsuario(v, nombre, clave) == EstadoGrabacion::Cambiada) ... ask to read it again
//   const qint64 id = IdAdministrador();                   // his row, 0 when there is none
//   if (EsAdministrador(idDeLaFila)) ...                   // only his password may change
#include "billing/data/versionfila.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace billing {

// One login attempt against the users table.
enum class ResultadoAcceso {
    SinUsuarios,     // the table has no rows: nothing is said, nothing counted
    Correcto,        // UsuarioActual may be set
    ClaveIncorrecta, // the first row of that name has another password
    NoRegistrado,    // no row has exactly that name
};

// Checks `nombre` (exactly, with regard to case and blanks) and `clave` against USUARIOS; the
// first row of the name decides. A password stored in an older form (scrambled) that matches
// is replaced by a password hash; a failure to store it is logged and the login still holds.
ResultadoAcceso ComprobarAcceso(const QString &nombre, const QString &clave);

// Whether the logged-in user may administer users: only "Administrador".
bool PuedeAdministrarUsuarios();

// The statement of the user list: IdUsuario and name of every user but "Administrador" (in
// any capitals), by name.
inline const QString kSqlUsuariosListados = QStringLiteral(
    "Select idusuario,nombre from usuarios where nombre <> 'Administrador' order by nombre;");

// The name of the row `idUsuario`; nullopt when the table has no such row.
std::optional<QString> NombreUsuario(qint64 idUsuario);

// The row of "Administrador" that the login takes: the first in the table whose name is
// exactly that (case and blanks counting); 0 when there is none.
qint64 IdAdministrador();

// Whether the row `idUsuario` is that one. His name, his permission and his existence are
// protected; the user windows change only his password.
bool EsAdministrador(qint64 idUsuario);

// Saves the user form. `idUsuario` 0 (or a row gone meanwhile) adds a user `nombre` with
// `clave`, permission 1; an existing row keeps its name and, when `clave` is empty, its
// stored password. For the administrator only a non-empty password is stored. Passwords are
// stored as password hashes; a hash that cannot be made is a db::Error ("No se pudo proteger
// la contraseña") and nothing is written.
void GrabarUsuario(qint64 idUsuario, const QString &nombre, const QString &clave);

// The row `idUsuario` as read now, for a form that saves it later (Existia() false when
// there is none).
VersionFila VersionUsuario(qint64 idUsuario);

// The same save of a form, written only while the row is as `version` read it (a new user:
// VersionFila::Nueva of USUARIOS). Cambiada: another workstation changed the user and nothing
// was written; a user gone meanwhile is added as a new one. Afterwards `version` holds the row
// as stored.
EstadoGrabacion GrabarUsuario(VersionFila &version, const QString &nombre, const QString &clave);

// Deletes the row `idUsuario` (the windows never offer the administrator).
void BorrarUsuario(qint64 idUsuario);

} // namespace billing
