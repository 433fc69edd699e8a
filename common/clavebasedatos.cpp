/*
 * Registers a password source that reads and decrypts the setting when called.
 */
#include "common/clavebasedatos.h"

#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"

void UsarClaveBaseDatos(const QString &ini, const QString &seccion)
{
    // Captures copies because the callback outlives this call.
    db::setServerPasswordSource([ini, seccion](const QString &) {
        const QString guardada = LeerIni(ini, seccion, QStringLiteral("ClaveBaseDatos"), QString());
        return credentials::readServicePassword(guardada).value_or(QString());
    });
}
