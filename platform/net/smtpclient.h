#pragma once
// One mail message handed to an SMTP server over libcurl: a plain-text body and at most one
// attachment, with authentication and TLS.
//
//   net::SmtpServer servidor{"smtp.despacho.es", 587, true};   // STARTTLS required
//   servidor.user = "envios"; servidor.password = clave;
//   net::SmtpMessage m{"Despacho <envios@despacho.es>", "cliente@correo.es", "Factura", texto};
//   m.attachment = "/datos/FacturasPorEmail/2024/000123_20240131_000045_P.PDF";
//   const net::SmtpResult r = net::SmtpClient().send(servidor, m);
//
// TLS: with `ssl`, port 465 is TLS from the first byte and any other port must upgrade with
// STARTTLS; without it the connection upgrades when the server offers STARTTLS and stays
// plain otherwise. Certificates are always verified, against the system's store and, when
// given, one more certificate file (platform/net/verificaciontls.h). The connection attempt gives up after 10 seconds and a transfer
// that stalls for a minute is abandoned. Nothing of the exchange is traced, so the password
// never reaches a log.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace net {

struct SmtpServer {
    QString host;
    int port = 25;
    bool ssl = false;
    bool authenticate = true;
    QString user;
    QString password;
    QString caFile; // a certificate file to trust beside the system's store; "" for none
    int connectTimeoutSeconds = 10;
    int stallSeconds = 60;
};

struct SmtpMessage {
    QString from; // "address" or "Name <address>"
    QString to;   // the same forms, one address
    QString subject;
    QString body;       // plain text; every line break is sent as CR LF
    QString attachment; // full path of one file, "" for none
    bool receipt = false; // asks for a read receipt to `from`
};

struct SmtpResult {
    enum Kind {
        Sent,
        NoConnection,       // the server could not be resolved or reached in time
        LoginRefused,       // the server refused the user name or password
        CertificateRefused, // the server's certificate was not trusted: `certificate` says why
        NoTls,              // TLS was asked for and the server offers none, or its handshake failed
        Refused,            // the server refused the message: `reply` is its answer
        TooLarge,           // the server refused the message for its size
        ConnectionLost,     // the connection broke once the server had answered
        Failed,             // anything else: `code` and `description` say what
    };
    Kind kind = Failed;
    int code = 0;        // libcurl's code
    QString description; // libcurl's description, and the server's last reply when there is one
    QString reply;       // the server's refusal ("550 5.1.1 ..."), or else its last reply; "" for none
    QString certificate; // why the certificate was refused, in Spanish ("el certificado ... ha caducado")
    bool ok() const { return kind == Sent; }
};

// The bare address of "address" or "Name <address>": one address without blanks, control
// characters, quotes or separators, holding exactly one "@". Nothing for anything else (two
// addresses, a line break, an empty text).
std::optional<QString> mailboxAddress(const QString &text);

class SmtpClient {
public:
    // While a message is handed over, the calling thread runs `events` (the program's event
    // loop: its window repaints) once it is composed and then between two looks at the
    // connection, at most a tenth of a second apart, and `progress` with the bytes of the
    // message sent so far and its whole size. Either may be left empty.
    std::function<void()> events;
    std::function<void(qint64 sent, qint64 total)> progress;

    // Builds the message and hands it to the server. `from` and `to` must be accepted by
    // mailboxAddress (a refusal gives Failed with nothing sent); the attachment must be a
    // readable regular file.
    SmtpResult send(const SmtpServer &server, const SmtpMessage &message);

    // The message as it goes to the server (CR LF lines, headers, MIME parts), with the date
    // and message id given.
    static QByteArray compose(const SmtpMessage &message, const QDateTime &date, const QString &messageId,
                              const QByteArray &attachmentData);
};

// The date of a message header (RFC 5322): "Fri, 26 Dec 2026 19:12:18 +0100".
QString rfc5322Date(const QDateTime &date);
// A header text as RFC 2047 encoded words when it is not plain ASCII; CR and LF become blanks.
QByteArray encodeHeaderText(const QString &text);
// The body as quoted-printable lines of at most 76 characters, line breaks as CR LF.
QByteArray quotedPrintable(const QString &text);

} // namespace net
