// The parts of a mail message that the SMTP client writes itself: addresses, encoded headers,
// the quoted-printable body, the date, the message as a whole; and the connection check.
#include "platform/net/connectioncheck.h"
#include "platform/net/smtpclient.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TEST(SmtpClient, OnlyOnePlainAddressIsAMailbox)
{
    struct Caso {
        const char *texto;
        const char *direccion; // nullptr: refused
    };
    // Blanks around the address are dropped, but a line break or tab is refused even at the end,
    // since a line break could start another SMTP command. A comma separates addresses unless it
    // stands in quotes, which is why the same name passes quoted and fails bare.
    const Caso casos[] = {
        {"ana@correo.es", "ana@correo.es"},
        {"  ana@correo.es ", "ana@correo.es"},
        {"Ana Pérez <ana@correo.es>", "ana@correo.es"},
        {"\"Pérez, Ana\" <ana@correo.es>", "ana@correo.es"},
        {"Pérez, Ana <ana@correo.es>", nullptr},
        {"ana@correo.es, luis@correo.es", nullptr},
        {"ana@correo.es;luis@correo.es", nullptr},
        {"ana@correo.es <luis@correo.es>", nullptr},
        {"<ana@correo.es> <luis@correo.es>", nullptr},
        {"ana@correo.es\r\nRCPT TO:<x@y.es>", nullptr},
        {"ana@correo.es\n", nullptr},
        {"ana\t@correo.es", nullptr},
        {"ana@@correo.es", nullptr},
        {"ana", nullptr},
        {"@correo.es", nullptr},
        {"ana@", nullptr},
        {"", nullptr},
        {"Ana <ana@correo.es", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<QString> d = net::mailboxAddress(QString::fromUtf8(c.texto));
        // Replacing a refusal by a fixed text lets both outcomes be compared, and printed on
        // failure, as plain strings.
        EXPECT_EQ(d.value_or(QStringLiteral("(refused)")),
                  c.direccion ? QString::fromUtf8(c.direccion) : QStringLiteral("(refused)"));
    }
}

TEST(SmtpClient, HeadersAreEncodedAndStayOnOneLine)
{
    EXPECT_EQ(net::encodeHeaderText(QStringLiteral("Factura de enero")), QByteArray("Factura de enero"));
    // CR and LF become one space each, hence the two spaces: the text after them stays part of the
    // header and cannot begin a new one.
    EXPECT_EQ(net::encodeHeaderText(QStringLiteral("Hola\r\nBcc: x@y.es")), QByteArray("Hola  Bcc: x@y.es"));
    EXPECT_EQ(net::encodeHeaderText(QStringLiteral("Núñez")), QByteArray("=?UTF-8?B?TsO6w7Fleg==?="));
    // Forty ñ are 80 bytes in UTF-8. Of the 45 allowed, 44 are used, as a 23rd character would
    // need 46; the remaining 36 bytes go into the second word, on a folded line that begins with a
    // space.
    const QByteArray largo = net::encodeHeaderText(QString(40, QChar(u'ñ')));
    EXPECT_EQ(largo.count("=?UTF-8?B?"), 2) << "words of at most 45 bytes, never splitting a character";
    EXPECT_TRUE(largo.contains("?=\r\n =?UTF-8?B?"));
}

TEST(SmtpClient, TheBodyIsQuotedPrintableWithCrLf)
{
    struct Caso {
        QString texto;
        QByteArray qp;
    };
    // Each kind of line break becomes CRLF. A blank or tab before a break or the end is written as
    // =20 or =09, so that it is not lost on the way. A dot at the start of a line is encoded
    // because a lone dot ends the message in SMTP. Lines hold at most 76 characters with the "="
    // of a soft break, so 80 x split into 75 and 5; in the last case the dot falls at the start of
    // the continued line and is encoded too.
    const Caso casos[] = {
        {QStringLiteral("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd"},
        {QStringLiteral("línea"), "l=C3=ADnea"},
        {QStringLiteral("1 = 1"), "1 =3D 1"},
        {QStringLiteral("fin \nfin\t"), "fin=20\r\nfin=09"},
        {QStringLiteral("a\n.\nb"), "a\r\n=2E\r\nb"},
        {QStringLiteral(".."), "=2E."},
        {QString(80, QLatin1Char('x')), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
        {QString(75, QLatin1Char('x')) + QStringLiteral("."), QByteArray(75, 'x') + "=\r\n=2E"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(net::quotedPrintable(c.texto), c.qp);
    }
}

TEST(SmtpClient, TheMessageCarriesItsHeadersAndOneAttachment)
{
    // The offset is given in seconds, so 3600 appears as +0100.
    const QDateTime fecha(QDate(2026, 12, 26), QTime(19, 5, 7), QTimeZone(3600));
    EXPECT_EQ(net::rfc5322Date(fecha), QStringLiteral("Sat, 26 Dec 2026 19:05:07 +0100"));
    net::SmtpMessage m{QStringLiteral("Despacho <envios@despacho.es>"), QStringLiteral("cliente@correo.es"),
                       QStringLiteral("Factura"), QStringLiteral("Hola"), {}, true};
    // Date, identifier and attachment bytes are passed in, so the text is the same on every run
    // and can be compared literally. The display name is put in quotes even when the sender's text
    // had none.
    const QByteArray sin = net::SmtpClient::compose(m, fecha, QStringLiteral("abc@despacho.es"), {});
    EXPECT_TRUE(sin.startsWith("Date: Sat, 26 Dec 2026 19:05:07 +0100\r\nFrom: \"Despacho\" <envios@despacho.es>\r\n"
                               "To: cliente@correo.es\r\nSubject: Factura\r\nMessage-ID: <abc@despacho.es>\r\n"
                               "Disposition-Notification-To: \"Despacho\" <envios@despacho.es>\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nHola\r\n"))
        << sin.constData();
    // The same message is changed and composed again: the receipt header must disappear, and of
    // the attachment's path only the file name may reach the recipient.
    m.receipt = false;
    m.attachment = QStringLiteral("/datos/Factura ñ.pdf");
    const QByteArray con = net::SmtpClient::compose(m, fecha, QStringLiteral("abc@despacho.es"), QByteArray(100, 'z'));
    EXPECT_FALSE(con.contains("Disposition-Notification-To"));
    // Only the start of the boundary is compared, as its remainder is not fixed by this test.
    EXPECT_TRUE(con.contains("Content-Type: multipart/mixed; boundary=\"=_zvk_"));
    // Both forms of a name with accents: encoded words for older mail programs, RFC 2231 for
    // the others.
    const QByteArray palabra = "=?UTF-8?B?" + QStringLiteral("Factura ñ.pdf").toUtf8().toBase64() + "?=";
    EXPECT_TRUE(con.contains("Content-Type: application/pdf;\r\n name=\"" + palabra
                             + "\";\r\n name*=UTF-8''Factura%20%C3%B1.pdf\r\n"))
        << con.constData();
    EXPECT_TRUE(con.contains("Content-Disposition: attachment;\r\n filename=\"" + palabra
                             + "\";\r\n filename*=UTF-8''Factura%20%C3%B1.pdf\r\n"));
    // 100 bytes make 136 Base64 characters, so the data is broken after the first 76.
    EXPECT_TRUE(con.contains(QByteArray(100, 'z').toBase64().left(76) + "\r\n"));
    // An ASCII name needs just one form, without the name* parameter, and a .txt file is sent as
    // application/octet-stream, not with a type of its own as the .pdf is.
    m.attachment = QStringLiteral("/datos/notas.txt");
    EXPECT_TRUE(net::SmtpClient::compose(m, fecha, QStringLiteral("x@y"), "a").contains(
        "Content-Type: application/octet-stream; name=\"notas.txt\""));
}

TEST(ConnectionCheck, TheLoopbackIsAlwaysThere)
{
    // Any address that begins with 127 counts, as does ::1 with or without brackets, and the name
    // in upper or lower case.
    for (const char *s : {"127.0.0.1", "127.1.2.3", "::1", "[::1]", "localhost", "LOCALHOST"})
        EXPECT_TRUE(net::isLoopbackServer(QString::fromUtf8(s))) << s;
    // The name has to match as a whole, so localhost.es is an ordinary server, and an empty text
    // is not taken for the loopback.
    for (const char *s : {"smtp.despacho.es", "10.0.0.1", "", "localhost.es"})
        EXPECT_FALSE(net::isLoopbackServer(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(net::connectionCheck().connected(QStringLiteral("127.0.0.1")));
}

} // namespace
