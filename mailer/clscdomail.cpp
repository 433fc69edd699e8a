/*
 * Sends one message over SMTP from the fields of a clsCDOmail and turns a failure into a text for
 * the user and a number. Enviar checks the connection, port, addresses and attachment first, so
 * net::SmtpClient runs only once all of them have passed. Each failure goes through error() to
 * onError and returns false; success calls onEnvioCompleto and returns true.
 */
#include "mailer/clscdomail.h"

#include "mailer/modulocorreo.h"
#include "platform/fs/paths.h"
#include "platform/net/connectioncheck.h"
#include "platform/net/smtpclient.h"
#include "platform/text/parse.h"
#include "platform/ui/waitcursor.h"

#include <QFileInfo>

namespace {

// The port as the callers store it: unset is 25; a whole number, or a text that is one,
// from 1 to 65535; anything else is none.
std::optional<int> puertoValido(const QVariant &puerto)
{
    // Only a variant that was never set counts as 25; an empty text goes through the conversion
    // below like any other.
    if (!puerto.isValid())
        return 25;
    bool ok = false;
    double valor = 0;
    if (puerto.typeId() == QMetaType::QString) {
        const std::optional<double> d = text::toDouble(puerto.toString());
        ok = d.has_value();
        valor = d.value_or(0);
    } else {
        valor = puerto.toDouble(&ok);
    }
    // Comparing with the truncated value rejects fractions: 587 passes, 25.5 is cut to 25 and
    // fails. The range then turns away 0 and 65536.
    if (!ok || valor != double(qint64(valor)) || valor < 1 || valor > 65535)
        return std::nullopt;
    return int(valor);
}

} // namespace

QString CertificadoCACorreo()
{
    const QString ca = mailer::LeerIniCorreo(mailer::ArchivoIniCorreo(), QStringLiteral("servidor"),
                                             QStringLiteral("CertificadoCA"), QString());
    return ca.isEmpty() ? QString() : fs::resolvePath(fs::fromWindowsPath(ca));
}

void clsCDOmail::error(const QString &descripcion, qint64 numero)
{
    // Without a handler the failure shows only in the return value of Enviar.
    if (onError)
        onError(descripcion, numero);
}

bool clsCDOmail::Enviar()
{
    if (!net::connectionCheck().connected(servidor)) {
        error(QStringLiteral("No se puede enviar el correo. Verificar la conexión a internet si está disponible"), 0);
        return false;
    }
    const std::optional<int> p = puertoValido(puerto);
    if (!p) {
        error(QStringLiteral("No se ha indicado el puerto del servidor"), 0);
        return false;
    }
    // The recipient comes first, so it is the one named when both addresses are bad.
    for (const QString *direccion : {&para, &de}) {
        if (!net::mailboxAddress(*direccion)) {
            error(QStringLiteral("La dirección de correo no es válida: ") + *direccion, 0);
            return false;
        }
    }
    // The converted path serves to find the file; the message below quotes Adjunto as the caller
    // wrote it. An empty Adjunto means no attachment.
    const QString adjunto = Adjunto.isEmpty() ? QString() : fs::resolvePath(fs::fromWindowsPath(Adjunto));
    if (!Adjunto.isEmpty() && !QFileInfo(adjunto).isFile()) {
        error(QStringLiteral("No se ha encontrado el archivo en la siguiente ruta: ") + Adjunto, 0);
        return false;
    }

    net::SmtpServer s;
    s.host = servidor;
    s.port = *p;
    s.authenticate = UseAuntentificacion;
    // Without a login no TLS is asked for: the connection still upgrades when offered.
    s.ssl = UseAuntentificacion && ssl;
    if (UseAuntentificacion) {
        s.user = Usuario;
        s.password = PassWord;
    }
    // Three cases: never set takes the certificate of the settings, set but blank means no file
    // even if the settings name one, and anything else is a path of its own.
    s.caFile = !CertificadoCA                ? CertificadoCACorreo()
        : CertificadoCA->trimmed().isEmpty() ? QString()
                                             : fs::resolvePath(fs::fromWindowsPath(CertificadoCA->trimmed()));
    // Filled by position, so the order here must follow the fields of SmtpMessage.
    net::SmtpMessage m{de, para, Asunto, Mensaje, adjunto, Confirmacion};

    net::SmtpResult r;
    {
        // The block ends the wait cursor before the completion and error handlers run, as these
        // may show a message; r is declared outside to outlive it.
        ui::WaitCursor espera;
        net::SmtpClient cliente;
        cliente.events = onEventos;
        cliente.progress = onProgreso;
        r = cliente.send(s, m);
    }
    if (r.kind == net::SmtpResult::Sent) {
        if (onEnvioCompleto)
            onEnvioCompleto();
        return true;
    }
    error(TextoFalloEnvio(r), NumeroFalloEnvio(r));
    return false;
}

QString TextoFalloEnvio(const net::SmtpResult &r)
{
    const QString cr = QStringLiteral("\r");
    // There is no default branch, so a compiler can warn when a new kind is left out. Failed
    // leaves the switch for the general text with its code.
    switch (r.kind) {
    case net::SmtpResult::Sent:
        return {};
    case net::SmtpResult::NoConnection:
        return QStringLiteral("Posible error : nombre del Servidor incorrecto o número de puerto incorrecto");
    case net::SmtpResult::LoginRefused:
        return QStringLiteral("Posible error : Nombre de usuario o password incorrecto");
    case net::SmtpResult::CertificateRefused:
        return QStringLiteral("No se ha podido comprobar la identidad del servidor de correo: ") + r.certificate
            + QLatin1Char('.') + cr
            + QStringLiteral("Revise el nombre del servidor. Si el servidor usa un certificado propio, elija el archivo "
                             "del certificado en la configuración del servidor.");
    case net::SmtpResult::NoTls:
        return QStringLiteral("No se ha podido establecer una conexión segura (SSL) con el servidor de correo.") + cr
            + QStringLiteral("Revise la casilla SSL y el número de puerto.");
    case net::SmtpResult::Refused:
        return QStringLiteral("El servidor de correo ha rechazado el mensaje.") + cr
            + QStringLiteral("Respuesta del servidor: ") + r.reply;
    case net::SmtpResult::TooLarge:
        // The line with the server's reply is added only when there is one.
        return QStringLiteral("El mensaje es demasiado grande para el servidor de correo: reduzca el tamaño del archivo "
                              "adjunto.")
            + (r.reply.isEmpty() ? QString() : cr + QStringLiteral("Respuesta del servidor: ") + r.reply);
    case net::SmtpResult::ConnectionLost:
        return QStringLiteral("Se ha perdido la conexión con el servidor de correo durante el envío.") + cr
            + QStringLiteral("Revise la conexión a internet y vuelva a intentarlo.");
    case net::SmtpResult::Failed:
        break;
    }
    return QStringLiteral("No se ha podido enviar el mensaje (error %1 de la conexión con el servidor de correo).")
        .arg(r.code);
}

qint64 NumeroFalloEnvio(const net::SmtpResult &r)
{
    // Two kinds have fixed numbers that a handler can compare with; the others pass on r.code. The
    // checks Enviar makes before sending report 0 instead.
    switch (r.kind) {
    case net::SmtpResult::NoConnection:
        return clsCDOmail::kSinConexionServidor;
    case net::SmtpResult::LoginRefused:
        return clsCDOmail::kLoginRechazado;
    default:
        return r.code;
    }
}
