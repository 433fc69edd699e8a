#pragma once
// One mail message of the e-mail sender: server, account, recipient, subject, plain-text body,
// at most one attachment and the read-receipt request, sent over SMTP by Enviar, which tells
// its outcome through its result and the events Error and EnvioCompleto (raised before it
// returns).
//
//   clsCDOmail oMail;
//   oMail.onError = [&](const QString &d, qint64 n) { ... };
//   oMail.servidor = Valores.Correo.CorreoServidor; oMail.puerto = Valores.Correo.CorreoPuerto; ...
//   if (oMail.Enviar()) ...
//
// Refusals before anything is sent come with Numero 0: no connection, a port outside 1 to
// 65535 (or not a number), an address that is not one plain address (control characters,
// two addresses), an attachment that is not there, a certificate file that cannot be read.
// A failed send comes with -2147220973 when the server cannot be resolved or reached in
// time, -2147220975 when it refuses the login, and otherwise with libcurl's code and a
// Spanish text per kind of failure that says what to check (TextoFalloEnvio). The password
// is never logged.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace net {
struct SmtpResult;
}

class clsCDOmail {
public:
    static constexpr qint64 kSinConexionServidor = -2147220973; // 0x80040213
    static constexpr qint64 kLoginRechazado = -2147220975;      // 0x80040211

    QString servidor;
    QString para;
    QString de;
    QString Asunto;
    QString Mensaje;
    QString Adjunto; // full path of one file; "" for none
    QVariant puerto; // unset: 25
    QString Usuario;
    QString PassWord;
    bool UseAuntentificacion = false;
    bool ssl = false;
    bool Confirmacion = false;
    // The certificate file trusted beside the system's store; unset: the one the settings
    // name (CertificadoCACorreo), "" for none.
    std::optional<QString> CertificadoCA;

    std::function<void(const QString &Descripcion, qint64 Numero)> onError;
    std::function<void()> onEnvioCompleto;
    // While the message goes to the server: the program's events (none unless given), and
    // the bytes of the message sent so far with its whole size.
    std::function<void()> onEventos;
    std::function<void(qint64 enviados, qint64 total)> onProgreso;

    // Sends the message as the properties hold it; true when the server took it.
    bool Enviar();

private:
    void error(const QString &descripcion, qint64 numero);
};

// The certificate file named by [servidor] CertificadoCA of "ZVK.INI", trusted beside the
// system's store.
QString CertificadoCACorreo();

// What the user is told of a failed send, and its number.
QString TextoFalloEnvio(const net::SmtpResult &resultado);
qint64 NumeroFalloEnvio(const net::SmtpResult &resultado);
