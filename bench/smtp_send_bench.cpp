// Sends messages with a PDF attached to a local SMTP server (aiosmtpd on 127.0.0.1), through
// the e-mail sender's mail object and through a bare libcurl loop that builds the same
// message with libcurl's own MIME parts, one connection per message on both sides, and
// prints the first (cold) and best rounds of each with their ratio. Target: at its best the
// mail object costs at most 1.5 times the bare loop.
//
//   bench_smtp_send [messages]        (500 when not given)
#include "bench/rounds.h"
#include "mailer/clscdomail.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int DefaultMessages = 500;
constexpr int RoundsPerSide = 3;
const char *kUser = "envios@despacho.es";
const char *kPassword = "Clave-bench";
const char *kBody = "Estimado cliente:\r\n\r\nLe adjuntamos la factura del mes.\r\n\r\nUn saludo,\r\nAsesoría";

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool listening(quint16 port)
{
    for (int i = 0; i < 200; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

double throughMailObject(quint16 port, const QString &pdf, int messages)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < messages; ++i) {
        clsCDOmail m;
        m.servidor = QStringLiteral("127.0.0.1");
        m.puerto = int(port);
        m.UseAuntentificacion = true;
        m.Usuario = QString::fromUtf8(kUser);
        m.PassWord = QString::fromUtf8(kPassword);
        m.de = QString::fromUtf8(kUser);
        m.para = QStringLiteral("cliente%1@correo.es").arg(i);
        m.Asunto = QStringLiteral("Factura de enero");
        m.Mensaje = QString::fromUtf8(kBody);
        m.Adjunto = pdf;
        m.onError = [](const QString &d, qint64 n) { std::fprintf(stderr, "error %lld %s\n", n, qPrintable(d)); };
        m.Enviar();
    }
    return seconds(start);
}

double throughBareCurl(quint16 port, const QString &pdf, int messages)
{
    const QByteArray url = QStringLiteral("smtp://127.0.0.1:%1").arg(port).toUtf8();
    const QByteArray file = pdf.toUtf8();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < messages; ++i) {
        CURL *c = curl_easy_init();
        const QByteArray to = QStringLiteral("<cliente%1@correo.es>").arg(i).toUtf8();
        curl_slist *rcpt = curl_slist_append(nullptr, to.constData());
        curl_slist *headers = nullptr;
        headers = curl_slist_append(headers, "From: envios@despacho.es");
        headers = curl_slist_append(headers, ("To: " + to).constData());
        headers = curl_slist_append(headers, "Subject: Factura de enero");
        curl_mime *mime = curl_mime_init(c);
        curl_mimepart *text = curl_mime_addpart(mime);
        curl_mime_data(text, kBody, CURL_ZERO_TERMINATED);
        curl_mime_type(text, "text/plain; charset=UTF-8");
        curl_mime_encoder(text, "quoted-printable");
        curl_mimepart *part = curl_mime_addpart(mime);
        curl_mime_filedata(part, file.constData());
        curl_mime_type(part, "application/pdf");
        curl_mime_encoder(part, "base64");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_USERNAME, kUser);
        curl_easy_setopt(c, CURLOPT_PASSWORD, kPassword);
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<envios@despacho.es>");
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
        if (const CURLcode r = curl_easy_perform(c); r != CURLE_OK)
            std::fprintf(stderr, "curl %d %s\n", int(r), curl_easy_strerror(r));
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(rcpt);
        curl_easy_cleanup(c);
    }
    return seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int messages = bench::sizeArgument(argc, argv, 1, "messages", DefaultMessages);
    if (messages < 0)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("000123_20240131_000045_P.PDF"));
    {
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        QByteArray data("%PDF-1.4\n");
        for (int i = 0; i < 60 * 1024; ++i)
            data += char(i * 31 % 251);
        f.write(data);
    }
    QDir().mkpath(dir.filePath(QStringLiteral("recibidos")));
    const quint16 port = freePort();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZVK_SOURCE_DIR "/tests/support/smtpserver.py"), QStringLiteral("--port"), QString::number(port),
                  QStringLiteral("--dir"), dir.filePath(QStringLiteral("recibidos")), QStringLiteral("--user"),
                  QString::fromUtf8(kUser), QStringLiteral("--password"), QString::fromUtf8(kPassword)});
    if (!server.waitForStarted() || !listening(port)) {
        std::fprintf(stderr, "the local SMTP server did not start (python3-aiosmtpd)\n");
        return 1;
    }

    bench::Rounds object, bare;
    for (int round = 0; round < RoundsPerSide; ++round) {
        object.add(round, throughMailObject(port, pdf, messages));
        bare.add(round, throughBareCurl(port, pdf, messages));
    }
    server.terminate();
    server.waitForFinished(3000);
    std::printf("%d messages with a %d KB attachment, one connection each\n", messages, 60);
    std::printf("mail object: first %.3f s, best %.3f s\n", object.first, object.best);
    std::printf("bare libcurl: first %.3f s, best %.3f s\n", bare.first, bare.best);
    std::printf("ratio (best): %.2f (goal <= 1.5)\n", object.best / bare.best);
    return 0;
}
