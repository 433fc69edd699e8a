/*
 * Checks logins against the USUARIOS table and adds, changes and deletes its users. Passwords are
 * hashed before they are stored, and a login whose stored hash is due for renewal replaces it on
 * the way. Password changes and renewals go through GrabarSiSinCambios with a VersionFila, so a
 * row altered elsewhere since it was read is not overwritten. The user named "Administrador" is
 * recognised by the first row with that exact name and has only the password changed when saved.
 */
#include "billing/shell/usuarios.h"

#include "billing/data/programvalues.h"
#include "common/credentials.h"

#include <QLoggingCategory>

namespace billing {

namespace {
Q_LOGGING_CATEGORY(lcLogin, "zvk.login")

QString hashObligado(const QString &clave)
{
    // An empty hash signals failure. Throwing here stops the save before an empty password column
    // could be written.
    const QString hash = credentials::hashPassword(clave);
    if (hash.isEmpty())
        throw db::Error(0, QStringLiteral("No se pudo proteger la contraseña"));
    return hash;
}
} // namespace

// Names are compared in code, exactly and with regard to case. The first row with the name settles
// the result: if its password is wrong, later rows of the same name are not tried. An empty table
// has its own result, distinct from an unknown name.
ResultadoAcceso ComprobarAcceso(const QString &nombre, const QString &clave)
{
    const db::RecordSet usuarios = BdPrincipal.query(QStringLiteral("SELECT * FROM USUARIOS;"));
    if (usuarios.isEmpty())
        return ResultadoAcceso::SinUsuarios;
    for (const db::Row &fila : usuarios) {
        if (fila.isNull("Nombre") || fila.text("Nombre") != nombre)
            continue;
        switch (credentials::checkPassword(fila.text("Pass"), clave)) {
        case credentials::PasswordCheck::Wrong:
            return ResultadoAcceso::ClaveIncorrecta;
        case credentials::PasswordCheck::RightRehash:
            try {
                // Uses the plain hash function, not hashObligado, because the password has already
                // proved right: a failed renewal must not turn a good login into an error. An
                // empty hash just skips the write below.
                const QString hash = credentials::hashPassword(clave);
                // Only over the row read: a password changed meanwhile elsewhere stays.
                VersionFila version = VersionFila::DeFila(QStringLiteral("USUARIOS"), QStringLiteral("IdUsuario"),
                                                          fila.value("IdUsuario"), fila);
                if (!hash.isEmpty()
                    && GrabarSiSinCambios(BdPrincipal, version, [&] {
                           BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET Pass = ? WHERE IdUsuario = ?;"),
                                               {hash, version.Clave()});
                           return version.Clave();
                       }) != EstadoGrabacion::Grabada)
                    qCInfo(lcLogin) << "password hash not stored: the user was changed meanwhile";
            } catch (const db::Error &e) {
                // The old form still logs in; it is replaced at a later login.
                qCWarning(lcLogin) << "password hash not stored:" << e.message();
            }
            [[fallthrough]];
        case credentials::PasswordCheck::Right:
            return ResultadoAcceso::Correcto;
        }
    }
    return ResultadoAcceso::NoRegistrado;
}

bool PuedeAdministrarUsuarios() { return UsuarioActual == QLatin1String("Administrador"); }

std::optional<QString> NombreUsuario(qint64 idUsuario)
{
    const db::RecordSet filas = BdPrincipal.query(
        QStringLiteral("SELECT * FROM USUARIOS WHERE IdUsuario = ?;"), {idUsuario});
    if (filas.isEmpty())
        return std::nullopt;
    return filas.first().text("Nombre");
}

// Returns 0 when there is no such user. If several rows carry the name, the lowest id wins.
qint64 IdAdministrador()
{
    // The login goes through the rows in the table's order and takes the first exact name.
    for (const db::Row &fila : BdPrincipal.query(QStringLiteral("SELECT IdUsuario, Nombre FROM USUARIOS ORDER BY IdUsuario;")))
        if (!fila.isNull("Nombre") && fila.text("Nombre") == QLatin1String("Administrador"))
            return fila.value("IdUsuario").toInteger();
    return 0;
}

// The test for 0 is needed because IdAdministrador also answers 0 when it finds nobody; without
// it, id 0 would then pass as the administrator.
bool EsAdministrador(qint64 idUsuario) { return idUsuario != 0 && idUsuario == IdAdministrador(); }

// Take this when the user's data is read for editing and hand it to GrabarUsuario later; changes
// made between the two are then noticed.
VersionFila VersionUsuario(qint64 idUsuario)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("USUARIOS"), QStringLiteral("IdUsuario"), idUsuario);
}

EstadoGrabacion GrabarUsuario(VersionFila &version, const QString &nombre, const QString &clave)
{
    // Kept as a lambda because it may run twice, first for the given version and then for a new
    // one. `nombre` is used only by the INSERT; an existing row keeps its name.
    const auto grabar = [&](VersionFila &v) {
        const bool existe = !v.EsNueva();
        // An existing user whose password stays empty keeps the stored password.
        const bool cambiaClave = !existe || !clave.isEmpty();
        // Hashing comes before the guarded write, so a failure throws with nothing written. A new
        // user is hashed even when `clave` is empty.
        const QString hash = cambiaClave ? hashObligado(clave) : QString();
        return GrabarSiSinCambios(BdPrincipal, v, [&]() -> db::Value {
            // Checked inside the write, by id. This branch returns early so that PalabraPaso and
            // Permiso of the administrator stay as they are.
            if (existe && EsAdministrador(v.Clave().toInteger())) {
                // Only his password changes; an empty one keeps it.
                if (cambiaClave)
                    BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET Pass = ? WHERE IdUsuario = ?;"),
                                        {hash, v.Clave()});
                return v.Clave();
            }
            if (!existe) {
                BdPrincipal.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass, PalabraPaso, "
                                                   "Permiso) VALUES (?, ?, 'T', 1);"),
                                    {nombre, hash});
                return BdPrincipal.lastInsertId();
            }
            if (cambiaClave)
                BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET Pass = ?, PalabraPaso = 'T', "
                                                   "Permiso = 1 WHERE IdUsuario = ?;"),
                                    {hash, v.Clave()});
            else
                BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET PalabraPaso = 'T', Permiso = 1 "
                                                   "WHERE IdUsuario = ?;"),
                                    {v.Clave()});
            return v.Clave();
        });
    };
    EstadoGrabacion estado = grabar(version);
    if (estado == EstadoGrabacion::Eliminada) {
        // A user deleted meanwhile is added again as a new one.
        VersionFila nueva = VersionFila::Nueva(QStringLiteral("USUARIOS"), QStringLiteral("IdUsuario"));
        estado = grabar(nueva);
        // The caller's version is replaced only after a successful insert, so that its next save
        // addresses the new row instead of the deleted one.
        if (estado == EstadoGrabacion::Grabada)
            version = std::move(nueva);
    }
    return estado;
}

// Id 0 adds a user. For another id the version is read at this moment, so only a change between
// this read and the write counts as a conflict.
void GrabarUsuario(qint64 id, const QString &nombre, const QString &clave)
{
    VersionFila version = id != 0 ? VersionUsuario(id)
                                  : VersionFila::Nueva(QStringLiteral("USUARIOS"), QStringLiteral("IdUsuario"));
    GrabarUsuario(version, nombre, clave);
}

void BorrarUsuario(qint64 idUsuario)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM USUARIOS WHERE IdUsuario = ?;"), {idUsuario});
}

} // namespace billing
