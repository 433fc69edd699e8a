#pragma once
// The SMTP server settings of section [servidor] of "ZVK.INI" as the server window edits them,
// and its test message, sent with the values on screen.
#include <QString>
#include <functional>

namespace mailer {

struct DatosServidor {
    QString servidor;
    QString puerto = QStringLiteral("25"); // as typed
    bool ssl = false;
    QString cuenta;
    QString usuario;
    QString password; // in clear, on screen only
    QString certificado; // [servidor] CertificadoCA: a certificate file trusted beside the system's store
};

// The stored settings; a password that cannot be read shows empty.
DatosServidor LeerServidor();
// Writes the six keys and the certificate file as typed (SSL "1" or "0", under the section
// spelt "Servidor"), the password as an encrypted service password, and reloads the settings
// in memory. When the
// password cannot be stored it is not written and false comes back with the reason in *error.
bool GrabarServidor(const DatosServidor &datos, QString *error);

// Sends "Prueba de mensaje" from the account to itself with the values given; the mail
// object's events go to `error` and `enviado`. True when the server took it.
bool ProbarServidor(const DatosServidor &datos, const std::function<void(const QString &, qint64)> &error,
                    const std::function<void()> &enviado);

} // namespace mailer
