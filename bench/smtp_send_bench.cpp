// Sends messages with a PDF attached to a local SMTP server (aiosmtpd on 127.0.0.1), through
// the e-mail sender's mail object and through a bare libcurl loop that builds the same
// message with libcurl's own MIME parts, one connection per message on both sides; the two
// sides in turn. Goal: the mail object costs at most 1.5 times the bare loop.
//
//   bench_smtp_send [messages] [rounds]        (500 messages, 7 rounds when not given)
#include "bench/localsmtp.h"
#include "bench/rounds.h"
#include "mailer/clscdomail.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int DefaultMessages = 500;
constexpr int DefaultRounds = 7;
constexpr double Goal = 1.5;
const char *kBody = "Estimado cliente:\r\n\r\nLe adjuntamos la factura del mes.\r\n\r\nUn saludo,\r\nAsesoría";

double throughMailObject(quint16 port, const QString &pdf, int messages)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < messages; ++i) {
        clsCDOmail m;
        m.servidor = QStringLiteral("127.0.0.1");
        m.puerto = int(port);
        m.UseAuntentificacion = true;
        m.Usuario = QString::fromUtf8(bench::kSmtpUser);
        m.PassWord = QString::fromUtf8(bench::kSmtpPassword);
        m.de = QString::fromUtf8(bench::kSmtpUser);
        m.para = QStringLiteral("cliente%1@correo.es").arg(i);
        m.Asunto = QStringLiteral("Factura de enero");
        m.Mensaje = QString::fromUtf8(kBody);
        m.Adjunto = pdf;
        m.onError = [](const QString &d, qint64 n) { std::fprintf(stderr, "error %lld %s\n", n, qPrintable(d)); };
        m.Enviar();
    }
    return bench::seconds(start);
}

double throughBareCurl(quint16 port, const QString &pdf, int messages)
{
    const QByteArray file = QFile::encodeName(pdf);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < messages; ++i)
        bench::bareSend(port, "cliente" + QByteArray::number(i) + "@correo.es", "Factura de enero", kBody, file);
    return bench::seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int messages = bench::sizeArgument(argc, argv, 1, "messages", DefaultMessages);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (messages < 0 || rounds < 0)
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
    bench::LocalSmtp server(dir.filePath(QStringLiteral("recibidos")));
    if (!server.start())
        return 1;
    bench::Rounds object, bare;
    for (int round = 0; round < rounds; ++round)
        bench::alternate(
            round, [&] { object.add(throughMailObject(server.port(), pdf, messages)); },
            [&] { bare.add(throughBareCurl(server.port(), pdf, messages)); });
    bench::printTitle("messages with a 60 KB attachment, one connection each", messages, "messages", rounds);
    bench::printSide("bare libcurl loop", bare);
    bench::printSide("mail object (clsCDOmail)", object);
    bench::printRatio("mail object/bare", object, bare, Goal);
    return 0;
}
