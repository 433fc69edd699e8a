/*
 * Moves the settings between UPDATE.INI and the program-wide values. CargarConfiguracion fills
 * them, with defaults for absent keys, and turns stored forms into working ones;
 * GrabarConfiguracion goes the other way and writes through GrabarUpdateIni, which first creates a
 * missing file. Both use CodigoProducto as a key, so it must be set before either runs.
 */
#include "updater/updateini.h"

#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "updater/funciones.h"
#include "updater/lineacomandos.h"
#include "updater/valoresactualizacion.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// The build's setting ZVK_UPDATE_SERVER (updater/CMakeLists.txt).
#ifndef ZVK_UPDATE_SERVER
#error "ZVK_UPDATE_SERVER is not defined"
#endif

namespace updater {

namespace {

const QString kServidor = QStringLiteral("SERVIDOR");
const QString kUsuario = QStringLiteral("USUARIO");

// A missing file is made empty and owner-only first; writes replace it keeping its mode.
void crearSiFalta(const QString &archivo)
{
    const QByteArray ruta = QFile::encodeName(archivo);
    // O_EXCL makes the call fail on an existing file, so its content and mode stay as they are.
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

QString conSeparador(QString ruta)
{
    // "/srv/zvk" becomes "/srv/zvk/". An empty path stays empty, as a lone "/" would name the root
    // folder.
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta;
}

} // namespace

QString ServidorPorDefecto() { return QStringLiteral(ZVK_UPDATE_SERVER); }

QString ArchivoUpdateIni() { return fs::programFile(QStringLiteral("UPDATE.INI")); }

bool LeerBooleano(const QString &texto, bool defecto)
{
    const QString t = text::trim(texto);
    // Numbers are tried before words, so "0" is false and "-1" is true whatever `defecto` says.
    if (const std::optional<double> n = text::toDouble(t))
        return *n != 0;
    for (const char *si : {"True", "Verdadero"})
        if (t.compare(QLatin1String(si), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *no : {"False", "Falso"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return defecto;
}

void GrabarUpdateIni(const QString &seccion, const QString &clave, const QString &valor)
{
    // Creation comes before the write, so that the new file has its owner-only mode before it
    // holds a value.
    const QString archivo = ArchivoUpdateIni();
    crearSiFalta(archivo);
    GrabarIni(archivo, seccion, clave, valor);
}

void CargarConfiguracion()
{
    const QString archivo = ArchivoUpdateIni();
    QString usuario;
    QString password;
    if (!QFileInfo::exists(archivo)) {
        ServidorURL = ServidorPorDefecto();
        // The reads after this branch then work on the new file and give their defaults.
        GrabarUpdateIni(kServidor, QStringLiteral("url"), ServidorURL);
    } else {
        ServidorURL = LeerIni(archivo, kServidor, QStringLiteral("url"), ServidorPorDefecto());
        ServidorFTP = LeerIni(archivo, kServidor, QStringLiteral("urlftp"), QString());
        CertificadoServidor = fs::fromWindowsPath(LeerIni(archivo, kServidor, QStringLiteral("CertificadoCA"), QString()));
        usuario = LeerIni(archivo, kUsuario, kUsuario, QString());
        password = LeerIni(archivo, kUsuario, QStringLiteral("password"), QString());
    }
    // The value is not negated, although the two names read as opposites: 1 switches
    // SoloDesactualizados on, and GrabarConfiguracion writes it the same way round.
    SoloDesactualizados = LeerBooleano(LeerIni(archivo, QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS"),
                                               QStringLiteral("True")),
                                       true);
    // The product code is compared in upper case, but serves as the key just as it was given.
    // Default and stored folder pass through the same conversion.
    const QString defecto = text::upper(CodigoProducto) == kProductoNomina
        ? ObtenerRutaFicheros() + QStringLiteral("\\PROGRAMA\\")
        : fs::programDir() + QLatin1Char('/');
    RutaDescarga = conSeparador(fs::fromWindowsPath(LeerIni(archivo, QStringLiteral("RUTAS"), CodigoProducto, defecto)));
    UsuarioActualizacion = usuario.isEmpty() ? QString() : CodificarClave(usuario, false);
    // Cleared first, so that a stored password that cannot be read does not leave an earlier one
    // in use.
    PasswordActualizacion.clear();
    if (!password.isEmpty()) {
        QString motivo;
        if (const std::optional<QString> clara = credentials::readServicePassword(password, &motivo))
            PasswordActualizacion = *clara;
        else
            EscribirLogActualizacion(QStringLiteral("No se puede leer la contraseña de actualización: ") + motivo);
    }
}

bool GrabarConfiguracion(bool residente, QString *error)
{
    GrabarUpdateIni(kServidor, QStringLiteral("url"), ServidorURL);
    // Written once there is one, so that a file without it keeps its keys.
    const QString kSinCertificado = QStringLiteral("\x01");
    // The marker as default tells an absent key from a stored one. If a certificate was stored and
    // is now cleared, the read returns the old path, not the marker, and the empty value replaces
    // it.
    if (!CertificadoServidor.isEmpty()
        || LeerIni(ArchivoUpdateIni(), kServidor, QStringLiteral("CertificadoCA"), kSinCertificado) != kSinCertificado)
        GrabarUpdateIni(kServidor, QStringLiteral("CertificadoCA"), CertificadoServidor);
    GrabarUpdateIni(kUsuario, kUsuario, CodificarClave(UsuarioActualizacion, true));
    // A failure skips just the password key; the result is kept for the return value while the
    // remaining keys are written.
    const std::optional<QString> cifrada = credentials::storeServicePassword(PasswordActualizacion, error);
    if (cifrada)
        GrabarUpdateIni(kUsuario, QStringLiteral("password"), *cifrada);
    GrabarUpdateIni(QStringLiteral("RUTAS"), CodigoProducto, RutaDescarga);
    GrabarUpdateIni(QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS"),
                    SoloDesactualizados ? QStringLiteral("1") : QStringLiteral("0"));
    GrabarUpdateIni(kServidor, QStringLiteral("RESIDENTE"), residente ? QStringLiteral("1") : QStringLiteral("0"));
    return cifrada.has_value();
}

} // namespace updater
