#pragma once
// What the sending benchmarks share: the tests' SMTP server (tests/support/smtpserver.py,
// aiosmtpd) on 127.0.0.1 with a login, and the bare side of their comparisons: one message
// sent by a plain libcurl loop, its MIME parts built by libcurl, one connection each.
//
//   bench::LocalSmtp server(dir.filePath("recibidos"));
//   if (!server.start()) return 1;
//   bench::bareSend(server.port(), "cliente@correo.es", "Factura de enero", body, "/ruta/doc.pdf");
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <curl/curl.h>

#include <cstdio>

namespace bench {

inline constexpr const char *kSmtpUser = "envios@despacho.es";
inline constexpr const char *kSmtpPassword = "Clave-bench";

class LocalSmtp {
public:
    explicit LocalSmtp(QString folder) : folder_(std::move(folder)) {}
    ~LocalSmtp()
    {
        server_.terminate();
        server_.waitForFinished(3000);
    }

    // Starts the server on a free port; false, said on stderr, when it does not listen.
    bool start()
    {
        QDir().mkpath(folder_);
        {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            port_ = s.serverPort();
        }
        // Its notices would bury the figures.
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(ZVK_SOURCE_DIR "/tests/support/smtpserver.py"), QStringLiteral("--port"),
                       QString::number(port_), QStringLiteral("--dir"), folder_, QStringLiteral("--user"),
                       QString::fromUtf8(kSmtpUser), QStringLiteral("--password"), QString::fromUtf8(kSmtpPassword)});
        if (server_.waitForStarted())
            for (int i = 0; i < 200; ++i) {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                if (probe.waitForConnected(200))
                    return true;
                QThread::msleep(50);
            }
        std::fprintf(stderr, "the local SMTP server did not start (python3-aiosmtpd)\n");
        return false;
    }

    quint16 port() const { return port_; }

private:
    QString folder_;
    QProcess server_;
    quint16 port_ = 0;
};

// One message from kSmtpUser to `to` with a plain-text body and `attachment` as a PDF part,
// through libcurl's own MIME parts; false, said on stderr, when it fails.
inline bool bareSend(quint16 port, const QByteArray &to, const char *subject, const char *body,
                     const QByteArray &attachment)
{
    const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(port);
    const QByteArray recipient = '<' + to + '>';
    CURL *c = curl_easy_init();
    curl_slist *rcpt = curl_slist_append(nullptr, recipient.constData());
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, (QByteArray("From: ") + kSmtpUser).constData());
    headers = curl_slist_append(headers, ("To: " + recipient).constData());
    headers = curl_slist_append(headers, (QByteArray("Subject: ") + subject).constData());
    curl_mime *mime = curl_mime_init(c);
    curl_mimepart *text = curl_mime_addpart(mime);
    curl_mime_data(text, body, CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart *part = curl_mime_addpart(mime);
    curl_mime_filedata(part, attachment.constData());
    curl_mime_type(part, "application/pdf");
    curl_mime_encoder(part, "base64");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_USERNAME, kSmtpUser);
    curl_easy_setopt(c, CURLOPT_PASSWORD, kSmtpPassword);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, (QByteArray("<") + kSmtpUser + '>').constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK)
        std::fprintf(stderr, "curl %d %s\n", int(r), curl_easy_strerror(r));
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);
    return r == CURLE_OK;
}

} // namespace bench
