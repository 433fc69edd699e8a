#include "billing/shell/usuarios.h"

#include "billing/data/programvalues.h"

namespace billing {

qint64 IdAdministrador()
{
    // The login goes through the rows in the table's order and takes the first exact name.
    for (const db::Row &fila : BdPrincipal.query(QStringLiteral("SELECT IdUsuario, Nombre FROM USUARIOS ORDER BY IdUsuario;")))
        if (!fila.isNull("Nombre") && fila.text("Nombre") == QLatin1String("Administrador"))
            return fila.value("IdUsuario").toInteger();
    return 0;
}

bool EsAdministrador(qint64 idUsuario) { return idUsuario != 0 && idUsuario == IdAdministrador(); }

} // namespace billing
