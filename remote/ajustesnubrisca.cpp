/*
 * Reads the remote-help settings from ZVK.INI, checks the technician's password kept in the same
 * file and prepares the folder for received files. Nothing is cached here: each call goes back to
 * the file, so an edit counts from the next call. The password check can also write, when the
 * stored value has to give way to a fresh hash.
 */
#include "remote/ajustesnubrisca.h"

#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/fs/programdir.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcAjustes, "zvk.nubrisca")

namespace nubrisca {

namespace {
const QString kClaveTecnico = QStringLiteral("ClaveTecnico");
} // namespace

QString ArchivoIni() { return fs::programFile(QStringLiteral("ZVK.INI")); }

AjustesNubrisca AjustesNubrisca::Leer()
{
    AjustesNubrisca a;
    const QString ini = ArchivoIni();
    a.direccionAyuda = LeerIni(ini, kSeccion, QStringLiteral("DireccionAyuda"), {});
    a.direccionFicheros = LeerIni(ini, kSeccion, QStringLiteral("DireccionFicheros"), {});
    a.servidorVnc = LeerIni(ini, kSeccion, QStringLiteral("ServidorVNC"), a.servidorVnc);
    a.visorVnc = LeerIni(ini, kSeccion, QStringLiteral("VisorVNC"), a.visorVnc);
    // Whole megabytes; anything else keeps the default.
    const QString limite = LeerIni(ini, kSeccion, QStringLiteral("LimiteRecepcionMB"), {}).trimmed();
    bool ok = false;
    const qint64 mb = limite.toLongLong(&ok);
    // The upper bound of 1048576 MB keeps the product at 2^40 bytes, well inside qint64. "250"
    // gives 262144000 bytes, while "0", "-5", "+20", "1.5" and an empty entry leave the default.
    if (ok && mb > 0 && mb <= 1024 * 1024 && !limite.startsWith(QLatin1Char('+')))
        a.limiteRecepcion = mb * 1024 * 1024;
    return a;
}

bool ComprobarClaveTecnico(const QString &clave)
{
    const QString guardada = LeerIni(ArchivoIni(), kSeccion, kClaveTecnico, {}, 1024);
    if (clave.isEmpty() || guardada.isEmpty())
        return false;
    // A clear value written there by hand is accepted once and then kept as a hash.
    const credentials::PasswordCheck resultado = credentials::isPasswordHash(guardada)
        ? credentials::checkPassword(guardada, clave)
        : (guardada == clave ? credentials::PasswordCheck::RightRehash : credentials::PasswordCheck::Wrong);
    if (resultado == credentials::PasswordCheck::Wrong)
        return false;
    if (resultado == credentials::PasswordCheck::RightRehash) {
        const QString hash = credentials::hashPassword(clave);
        // The password has matched by now, so a hash that cannot be made or stored costs a log
        // line and not the admission.
        if (hash.isEmpty() || !GrabarIni(ArchivoIni(), kSeccion, kClaveTecnico, hash))
            qCWarning(lcAjustes, "technician password hash not stored");
    }
    return true;
}

QString CarpetaRecepcion()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return {};
    QString ruta = base;
    // One level at a time, because the owner-only permissions passed to mkdir() go to the folder
    // it creates. A folder that already exists keeps the permissions it has.
    for (const QString &parte : {QStringLiteral("zvk"), QStringLiteral("nubrisca"), QStringLiteral("recibidos")}) {
        ruta += QLatin1Char('/') + parte;
        if (!QDir(ruta).exists()
            && !QDir().mkdir(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            qCWarning(lcAjustes) << "reception folder not created:" << ruta;
            return {};
        }
    }
    return ruta;
}

} // namespace nubrisca
