/*
 * Serves the server window: reads the SMTP settings of "ZVK.INI" into a DatosServidor, writes an
 * edited one back and sends a test message. The password passes through credentials both ways, so
 * the file holds it encrypted and DatosServidor holds it in clear. Saving ends by reloading
 * Valores.Correo, the copy the sending runs work from, while the test uses the values it is given,
 * saved or not.
 */
#include "mailer/configuracionservidor.h"

#include "common/credentials.h"
#include "mailer/clscdomail.h"
#include "mailer/modulocorreo.h"
#include "platform/text/parse.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCorreo)

namespace mailer {

namespace {
const QString kSeccion = QStringLiteral("servidor");
} // namespace

DatosServidor LeerServidor()
{
    const QString ini = ArchivoIniCorreo();
    DatosServidor d;
    d.servidor = LeerIniCorreo(ini, kSeccion, QStringLiteral("Servidor"), QString());
    d.puerto = LeerIniCorreo(ini, kSeccion, QStringLiteral("Puerto"), QStringLiteral("25"));
    d.cuenta = LeerIniCorreo(ini, kSeccion, QStringLiteral("cuenta"), QString());
    d.usuario = LeerIniCorreo(ini, kSeccion, QStringLiteral("Usuario"), QString());
    d.certificado = LeerIniCorreo(ini, kSeccion, QStringLiteral("CertificadoCA"), QString());
    QString motivo;
    const std::optional<QString> clave =
        credentials::readServicePassword(LeerIniCorreo(ini, kSeccion, QStringLiteral("Password"), QString()), &motivo);
    // The log gets the reason but not the stored text; the password then comes back empty.
    if (!clave)
        qCWarning(lcCorreo).noquote() << "the stored SMTP password cannot be read:" << motivo;
    d.password = clave.value_or(QString());
    d.ssl = NumeroIni(LeerIniCorreo(ini, QStringLiteral("Servidor"), QStringLiteral("SSL"), QStringLiteral("0"))) != 0;
    return d;
}

bool GrabarServidor(const DatosServidor &d, QString *error)
{
    const QString ini = ArchivoIniCorreo();
    GrabarIniCorreo(ini, kSeccion, QStringLiteral("Servidor"), d.servidor);
    GrabarIniCorreo(ini, kSeccion, QStringLiteral("Puerto"), d.puerto);
    GrabarIniCorreo(ini, kSeccion, QStringLiteral("cuenta"), d.cuenta);
    GrabarIniCorreo(ini, kSeccion, QStringLiteral("Usuario"), d.usuario);
    // If this fails, the password stored before stays in the file, and the other keys are written
    // and reloaded all the same. The result of the method speaks for this step alone, since a key
    // that cannot be written is just logged by GrabarIniCorreo.
    const std::optional<QString> cifrada = credentials::storeServicePassword(d.password, error);
    if (cifrada)
        GrabarIniCorreo(ini, kSeccion, QStringLiteral("Password"), *cifrada);
    GrabarIniCorreo(ini, QStringLiteral("Servidor"), QStringLiteral("SSL"), d.ssl ? QStringLiteral("1") : QStringLiteral("0"));
    GrabarIniCorreo(ini, kSeccion, QStringLiteral("CertificadoCA"), d.certificado);
    // The sending runs use what was just saved.
    CargarConfiguracionCorreo();
    return cifrada.has_value();
}

bool ProbarServidor(const DatosServidor &d, const std::function<void(const QString &, qint64)> &error,
                    const std::function<void()> &enviado)
{
    clsCDOmail oMail;
    // The events must be in place before Enviar, which raises them before it returns.
    oMail.onError = error;
    oMail.onEnvioCompleto = enviado;
    oMail.servidor = d.servidor;
    oMail.puerto = text::val(d.puerto);
    oMail.UseAuntentificacion = true;
    oMail.ssl = d.ssl;
    oMail.Usuario = d.usuario;
    oMail.PassWord = d.password;
    // Set even when empty: an unset CertificadoCA would make the mail object take the file named
    // in the stored settings instead of the value on screen.
    oMail.CertificadoCA = d.certificado;
    oMail.Asunto = QStringLiteral("Prueba de mensaje");
    oMail.de = d.cuenta;
    oMail.para = d.cuenta;
    oMail.Mensaje = QStringLiteral("Mensaje de prueba de configuración de correo");
    return oMail.Enviar();
}

} // namespace mailer
