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
    for (const QString *direccion : {&para, &de}) {
        if (!net::mailboxAddress(*direccion)) {
            error(QStringLiteral("La dirección de correo no es válida: ") + *direccion, 0);
            return false;
        }
    }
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
    s.caFile = CertificadoCACorreo();
    net::SmtpMessage m{de, para, Asunto, Mensaje, adjunto, Confirmacion};

    net::SmtpResult r;
    {
        ui::WaitCursor espera;
        r = net::SmtpClient().send(s, m);
    }
    switch (r.kind) {
    case net::SmtpResult::Sent:
        if (onEnvioCompleto)
            onEnvioCompleto();
        return true;
    case net::SmtpResult::NoConnection:
        error(QStringLiteral("Posible error : nombre del Servidor incorrecto o número de puerto incorrecto"),
              kSinConexionServidor);
        return false;
    case net::SmtpResult::LoginRefused:
        error(QStringLiteral("Posible error : Nombre de usuario o password incorrecto"), kLoginRechazado);
        return false;
    case net::SmtpResult::Failed:
        break;
    }
    error(r.description, r.code);
    return false;
}
