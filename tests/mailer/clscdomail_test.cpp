// The mail message sent to a real SMTP server on 127.0.0.1 (aiosmtpd): logins, STARTTLS, TLS
// from the first byte on 465 in a network namespace of its own, the refusals and failures
// with their numbers and texts, and each message read back with Python's email package.
#include "common/settingsfile.h"
#include "mailer/clscdomail.h"
#include "platform/net/connectioncheck.h"
#include "tests/support/certificados.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/localserver.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"
#include "tests/support/tempdir.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives. In the unnamed namespace below it would not be found that way,
// and failed comparisons would lose their quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Tls = test::ServidorSmtp::Tls;

const QString kCuenta = QStringLiteral("envios@despacho.es");
const QString kClave = QStringLiteral("Clave-SMTP-7");

// Leaves the other server options at their defaults. With puerto at 0 a test has to take the
// number from smtp.port() once start() has succeeded; the child for port 465 is the one caller
// that names a port.
test::ServidorSmtp::Opciones conTls(Tls tls, quint16 puerto = 0)
{
    test::ServidorSmtp::Opciones o;
    o.tls = tls;
    o.puerto = puerto;
    return o;
}

// Collects what the two callbacks of a message report, so a test can check that the expected one
// ran and that the other did not.
struct Eventos {
    QStringList errores; // "<numero>|<descripcion>"
    int completos = 0;
};

// A message from the account to a client, set up as the sending run sets it.
clsCDOmail mensaje(quint16 puerto, bool ssl, Eventos &e)
{
    clsCDOmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    m.puerto = int(puerto);
    m.UseAuntentificacion = true;
    m.ssl = ssl;
    m.Usuario = kCuenta;
    m.PassWord = kClave;
    m.de = kCuenta;
    m.para = QStringLiteral("cliente@correo.es");
    m.Asunto = QStringLiteral("Factura de enero");
    m.Mensaje = QStringLiteral("Adjuntamos su factura.");
    // Both callbacks keep a reference to e, so the Eventos has to outlive the message and is
    // declared before it by the callers. They do not refer to m, so m can be returned by value.
    m.onError = [&e](const QString &d, qint64 n) { e.errores << QString::number(n) + QLatin1Char('|') + d; };
    m.onEnvioCompleto = [&e] { ++e.completos; };
    return m;
}

// GoogleTest builds a new fixture for each test, so settings and files of one do not reach the
// next. mensaje() leaves CertificadoCA alone; the TLS sends therefore rely on SetUp() having put
// the test CA in ZVK.INI.
class Correo : public test::ScriptedTest {
protected:
    void SetUp() override { confiar(); }
    void confiar(bool si = true)
    {
        GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("servidor"), QStringLiteral("CertificadoCA"),
                  si ? test::ServidorSmtp::caFile() : QString());
    }
    test::TempProgramDir dir;
};

TEST_F(Correo, SendsWithEachKindOfConnection)
{
    struct Caso {
        const char *nombre;
        Tls tls;
        bool ssl;
        bool cifrado; // what the server saw
    };
    // In the third case ssl and cifrado differ: the client does not ask for encryption, yet it
    // takes up STARTTLS because the server offers it, and the message arrives over TLS.
    const Caso casos[] = {
        {"plain with a login", Tls::Ninguno, false, false},
        {"STARTTLS asked for", Tls::StartTls, true, true},
        {"STARTTLS offered, not asked for", Tls::StartTls, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // New for each case, as the options differ, and so that mensajes() holds the message of
        // this case alone.
        test::ServidorSmtp smtp(conTls(c.tls));
        QString error;
        ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), c.ssl, e);
        EXPECT_TRUE(m.Enviar()) << e.errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(e.completos, 1);
        EXPECT_TRUE(e.errores.isEmpty());
        const auto recibidos = smtp.mensajes();
        ASSERT_EQ(recibidos.size(), 1u);
        EXPECT_EQ(recibidos[0].from, kCuenta);
        EXPECT_EQ(recibidos[0].to, QStringList{QStringLiteral("cliente@correo.es")});
        EXPECT_TRUE(recibidos[0].auth);
        EXPECT_EQ(recibidos[0].tls, c.cifrado);
        EXPECT_FALSE(smtp.salida().contains(kClave));
    }
}

TEST_F(Correo, RefusalsAndFailuresComeWithTheirNumbersAndNothingIsSent)
{
    // One server serves the whole table and the check without a connection after it, so the empty
    // mensajes() at the end covers all of them at once.
    test::ServidorSmtp smtp(conTls(Tls::StartTls));
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    const test::ClosedLoopbackPort puertoCerrado;
    const quint16 cerrado = puertoCerrado.port();
    struct Caso {
        const char *nombre;
        // Changes one field of a message that would otherwise go through, so the error can be put
        // down to that field.
        std::function<void(clsCDOmail &)> preparar;
        QString error; // "<numero>|<descripcion>", or the start of it
        bool empieza = false;
    };
    // The first three cases fail once the connection is tried and carry a negative number; the
    // others are wrong fields and carry 0. Port 70000 is refused because a TCP port goes no higher
    // than 65535. The line breaks in the recipient and the sender would end their line and start
    // another command or header, and the error repeats the address with them as given. Two
    // addresses are refused with brackets or without.
    const Caso casos[] = {
        {"a wrong password", [](clsCDOmail &m) { m.PassWord = QStringLiteral("otra"); },
         QStringLiteral("-2147220975|Posible error : Nombre de usuario o password incorrecto")},
        {"a closed port", [cerrado](clsCDOmail &m) { m.puerto = int(cerrado); },
         QStringLiteral("-2147220973|Posible error : nombre del Servidor incorrecto o número de puerto incorrecto")},
        {"a server name that does not resolve", [](clsCDOmail &m) { m.servidor = QStringLiteral("smtp.invalid"); },
         QStringLiteral("-2147220973|Posible error : nombre del Servidor incorrecto o número de puerto incorrecto")},
        {"the port as text", [](clsCDOmail &m) { m.puerto = QStringLiteral("abc"); },
         QStringLiteral("0|No se ha indicado el puerto del servidor")},
        {"port 0", [](clsCDOmail &m) { m.puerto = 0; }, QStringLiteral("0|No se ha indicado el puerto del servidor")},
        {"port 70000", [](clsCDOmail &m) { m.puerto = 70000; }, QStringLiteral("0|No se ha indicado el puerto del servidor")},
        {"a missing attachment", [this](clsCDOmail &m) { m.Adjunto = dir.file(QStringLiteral("falta.pdf")); },
         QStringLiteral("0|No se ha encontrado el archivo en la siguiente ruta: ") + dir.file(QStringLiteral("falta.pdf"))},
        {"a folder as attachment", [this](clsCDOmail &m) { m.Adjunto = dir.path(); },
         QStringLiteral("0|No se ha encontrado el archivo en la siguiente ruta: ") + dir.path()},
        {"a command in the recipient", [](clsCDOmail &m) { m.para = QStringLiteral("a@b.es>\r\nRCPT TO:<x@y.es"); },
         QStringLiteral("0|La dirección de correo no es válida: a@b.es>\r\nRCPT TO:<x@y.es")},
        {"two recipients", [](clsCDOmail &m) { m.para = QStringLiteral("a@b.es, c@d.es"); },
         QStringLiteral("0|La dirección de correo no es válida: a@b.es, c@d.es")},
        {"two recipients in brackets", [](clsCDOmail &m) { m.para = QStringLiteral("a@b.es <c@d.es>"); },
         QStringLiteral("0|La dirección de correo no es válida: a@b.es <c@d.es>")},
        {"a line break in the sender", [](clsCDOmail &m) { m.de = QStringLiteral("envios@despacho.es\nBcc: x@y.es"); },
         QStringLiteral("0|La dirección de correo no es válida: envios@despacho.es\nBcc: x@y.es")},
        {"an empty sender", [](clsCDOmail &m) { m.de.clear(); }, QStringLiteral("0|La dirección de correo no es válida: ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), true, e);
        c.preparar(m);
        EXPECT_FALSE(m.Enviar());
        EXPECT_EQ(e.completos, 0);
        EXPECT_EQ(e.errores, QStringList{c.error});
    }

    // No connection at all: the object's own check, before anything else.
    confiar();
    // Replaces the connection check until the end of the test, so it has to come after the loop,
    // whose cases need to get past that check.
    ui::ScopedService<net::ConnectionCheck> sin(std::make_unique<test::SinConexion>());
    Eventos f;
    clsCDOmail n = mensaje(smtp.port(), true, f);
    // A port that would be refused on its own account. The one error reported is about the
    // connection, which shows that it is checked before the port.
    n.puerto = QStringLiteral("abc");
    EXPECT_FALSE(n.Enviar());
    EXPECT_EQ(f.errores, QStringList{QStringLiteral("0|No se puede enviar el correo. Verificar la conexión a internet si está disponible")});
    EXPECT_TRUE(smtp.mensajes().empty());
    EXPECT_FALSE(smtp.salida().contains(kClave));
}

TEST_F(Correo, EachKindOfFailureSaysInSpanishWhatToCheck)
{
    // The identity errors are built as kIdentidad, then the reason, then kRevise; the reason is
    // the part that tells those cases apart.
    const QString kIdentidad = QStringLiteral("No se ha podido comprobar la identidad del servidor de correo: ");
    const QString kRevise = QStringLiteral(".\rRevise el nombre del servidor. Si el servidor usa un certificado propio, "
                                           "elija el archivo del certificado en la configuración del servidor.");
    const QString kRespuesta = QStringLiteral("\rRespuesta del servidor: ");
    struct Caso {
        const char *nombre;
        test::ServidorSmtp::Opciones servidor;
        std::function<void(clsCDOmail &)> preparar;
        QString error; // "<numero>|<descripcion>"
    };
    test::ServidorSmtp::Opciones propio = conTls(Tls::StartTls);
    propio.propio = true;
    // Like pequeno, temporal and corta, this server has no TLS, so their cases turn ssl off. Left
    // on, the send would end in error 64 before the option under test came into play.
    test::ServidorSmtp::Opciones rechaza;
    rechaza.rechazar = QStringList{QStringLiteral("cliente@correo.es")};
    test::ServidorSmtp::Opciones pequeno;
    // The attachment sent to this server has 6000 bytes, so it passes the limit by itself,
    // whatever the headers and the encoding add.
    pequeno.limite = 2000;
    test::ServidorSmtp::Opciones temporal;
    temporal.respuestaDatos = QStringLiteral("451 4.3.0 Error temporal del servidor");
    test::ServidorSmtp::Opciones corta;
    corta.cortarEnDatos = true;
    const QString adjunto = dir.write(QStringLiteral("grande.pdf"), QByteArray(6000, 'x'));
    const QString roto = dir.write(QStringLiteral("roto.pem"), "esto no es un certificado");
    // The number alone does not name the failure: 60 covers both a self-signed certificate and an
    // unknown CA, and 55 both a refused recipient and a message too large, so the texts have to
    // differ. A file that is no certificate gives 77, a missing one 0. The temporary reply 451
    // gives 8, while the final 550 and 552 give 55.
    const Caso casos[] = {
        {"a server with a certificate of its own", propio, {},
         QStringLiteral("60|") + kIdentidad
             + QStringLiteral("el servidor presenta un certificado propio (autofirmado), que ninguna entidad de confianza "
                              "firma")
             + kRevise},
        {"a certificate of a CA not trusted", conTls(Tls::StartTls),
         [](clsCDOmail &m) { m.CertificadoCA = QString(); },
         QStringLiteral("60|") + kIdentidad
             + QStringLiteral("el certificado del servidor lo firma una entidad que no es de confianza en este equipo")
             + kRevise},
        {"a certificate file that is none", conTls(Tls::StartTls), [roto](clsCDOmail &m) { m.CertificadoCA = roto; },
         QStringLiteral("77|") + kIdentidad
             + QStringLiteral("el archivo de certificado elegido no contiene ningún certificado válido") + kRevise},
        {"a certificate file that is missing", conTls(Tls::StartTls),
         [this](clsCDOmail &m) { m.CertificadoCA = dir.file(QStringLiteral("falta.pem")); },
         QStringLiteral("0|") + kIdentidad + QStringLiteral("no se puede leer el archivo de certificado ")
             + dir.file(QStringLiteral("falta.pem")) + kRevise},
        {"SSL asked of a server without it", {}, {},
         QStringLiteral("64|No se ha podido establecer una conexión segura (SSL) con el servidor de correo.\rRevise la "
                        "casilla SSL y el número de puerto.")},
        {"a refused recipient", rechaza, [](clsCDOmail &m) { m.ssl = false; },
         QStringLiteral("55|El servidor de correo ha rechazado el mensaje.") + kRespuesta
             + QStringLiteral("550 5.1.1 Destinatario rechazado")},
        {"a reply of 451 to the message", temporal, [](clsCDOmail &m) { m.ssl = false; },
         QStringLiteral("8|El servidor de correo ha rechazado el mensaje.") + kRespuesta
             + QStringLiteral("451 4.3.0 Error temporal del servidor")},
        {"a message too large", pequeno,
         [adjunto](clsCDOmail &m) {
             m.ssl = false;
             m.Adjunto = adjunto;
         },
         QStringLiteral("55|El mensaje es demasiado grande para el servidor de correo: reduzca el tamaño del archivo "
                        "adjunto.")
             + kRespuesta + QStringLiteral("552 Error: message size exceeds fixed maximum message size")},
        {"the connection dropped", corta, [](clsCDOmail &m) { m.ssl = false; },
         QStringLiteral("56|Se ha perdido la conexión con el servidor de correo durante el envío.\rRevise la conexión a "
                        "internet y vuelva a intentarlo.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::ServidorSmtp smtp(c.servidor);
        QString error;
        ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), true, e);
        // Two cases have nothing to change and leave the function empty; calling an empty
        // std::function throws std::bad_function_call.
        if (c.preparar)
            c.preparar(m);
        EXPECT_FALSE(m.Enviar());
        EXPECT_EQ(e.completos, 0);
        EXPECT_EQ(e.errores, QStringList{c.error});
        EXPECT_TRUE(smtp.mensajes().empty());
        EXPECT_FALSE(smtp.salida().contains(kClave));
    }

    // The server's own certificate chosen: the message goes.
    test::ServidorSmtp smtp(propio);
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    for (const QString &certificado : {test::ServidorSmtp::certificadoPropio(), test::certificados().autofirmadoDer()}) {
        SCOPED_TRACE(certificado.toStdString());
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), true, e);
        // Counts in place of the CA from ZVK.INI, which does not vouch for this server: the same
        // options were refused with 60 in the first case.
        m.CertificadoCA = certificado;
        EXPECT_TRUE(m.Enviar()) << e.errores.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(smtp.mensajes().size(), 2u);
}

TEST_F(Correo, TheMessageArrivesAsItWasWritten)
{
    test::ServidorSmtp smtp(conTls(Tls::StartTls));
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    QByteArray pdf("%PDF-1.4\n");
    // 7 and 256 share no factor, so i * 7 % 256 runs through all 256 byte values before it
    // repeats: 0, 7, 14, up to 252 at i = 36, then 3 at i = 37. The attachment thus holds zero
    // bytes and stray CR and LF, which would be damaged if it went as text.
    for (int i = 0; i < 5000; ++i)
        pdf += char(i * 7 % 256);
    const QString adjunto = dir.write(QStringLiteral("000123_20240131_000045_P.PDF"), pdf);
    // Several lines are hard to carry. The lone dot would end the message in SMTP unless it is
    // doubled, the long line has to be wrapped and its = escaped in quoted-printable, the spaces
    // after "Saludos," could be lost if left bare at the line end, and the last line has no break
    // after it.
    const QString cuerpo = QStringLiteral("Estimado cliente:\r\n\r\nLe adjuntamos la factura de enero, según lo acordado.\r\n.\r\n"
                                          "Una línea muy larga que pasa de setenta y seis caracteres para que el cuerpo "
                                          "tenga que partirse en el camino = y vuelva entera.\r\n"
                                          "Saludos,  \r\nAsesoría Núñez");
    struct Caso {
        bool confirmacion;
        QString asunto, asuntoRecibido;
    };
    // In the second case the CR and the LF each become a space, hence the two spaces in the
    // subject received. Left in, they would begin a Bcc header; the checks below make sure there
    // is none.
    const Caso casos[] = {
        {true, QStringLiteral("Factura de enero — Asesoría Núñez"), QStringLiteral("Factura de enero — Asesoría Núñez")},
        {false, QStringLiteral("Hola\r\nBcc: espia@otro.es"), QStringLiteral("Hola  Bcc: espia@otro.es")},
    };
    for (const Caso &c : casos) {
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), true, e);
        m.de = QStringLiteral("Asesoría Núñez <envios@despacho.es>");
        // The comma is inside the quotes, so it belongs to the name and does not part two
        // recipients, unlike the one in the refusals above.
        m.para = QStringLiteral("\"Cliente, S.L.\" <cliente@correo.es>");
        m.Asunto = c.asunto;
        m.Mensaje = cuerpo;
        m.Adjunto = adjunto;
        m.Confirmacion = c.confirmacion;
        // Stops at the first failure, because the checks below pair message i with casos[i] and a
        // gap would shift them.
        ASSERT_TRUE(m.Enviar()) << e.errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(e.completos, 1);
    }
    const auto recibidos = smtp.mensajes();
    ASSERT_EQ(recibidos.size(), 2u);
    for (size_t i = 0; i < recibidos.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &r = recibidos[i];
        EXPECT_EQ(r.from, kCuenta) << "the envelope takes the bare address";
        EXPECT_EQ(r.to, QStringList{QStringLiteral("cliente@correo.es")});
        EXPECT_EQ(r.cabecera("From"), QStringLiteral("Asesoría Núñez <envios@despacho.es>"));
        EXPECT_EQ(r.cabecera("To"), QStringLiteral("\"Cliente, S.L.\" <cliente@correo.es>"));
        EXPECT_EQ(r.cabecera("Subject"), casos[i].asuntoRecibido);
        EXPECT_FALSE(r.tiene("Bcc"));
        EXPECT_TRUE(r.cabecera("Message-ID").endsWith(QStringLiteral("@despacho.es>")));
        EXPECT_EQ(r.cabecera("Date").size() > 20, true) << r.cabecera("Date").toStdString();
        EXPECT_EQ(r.tiene("Disposition-Notification-To"), casos[i].confirmacion);
        if (casos[i].confirmacion) {
            EXPECT_EQ(r.cabecera("Disposition-Notification-To"), QStringLiteral("Asesoría Núñez <envios@despacho.es>"));
        }
        EXPECT_EQ(r.cuerpo, cuerpo);
        EXPECT_EQ(r.codificacion, QStringLiteral("quoted-printable"));
        EXPECT_EQ(r.defectos, 0);
        ASSERT_EQ(r.adjuntos.size(), 1u);
        EXPECT_EQ(r.adjuntos[0].nombre, QStringLiteral("000123_20240131_000045_P.PDF"));
        EXPECT_EQ(r.adjuntos[0].tipo, QStringLiteral("application/pdf"));
        // The hash stands for 5009 bytes, nine of the PDF line and 5000 from the loop, so a byte
        // lost or changed on the way shows up here.
        EXPECT_EQ(r.adjuntos[0].md5, QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex()));
        for (const QByteArray &linea : r.datos.split('\n'))
            EXPECT_LE(linea.size(), 78) << linea.constData();
    }
}

TEST_F(Correo, AttachmentNamesWithAccentsReachOldAndNewMailPrograms)
{
    test::ServidorSmtp smtp(conTls(Tls::StartTls));
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    // The second name has 94 characters, more than the 78 allowed in a line below, so the header
    // has to break it and still yield it whole. The third has quotes, which must not end a quoted
    // value early, and the last is plain ASCII.
    const QString nombres[] = {
        QStringLiteral("Factura ñ.pdf"),
        QStringLiteral("Factura de honorarios de la Asesoría Núñez, enero de 2026, cliente Peñalver Ibáñez e hijos.pdf"),
        QStringLiteral("Informe \"final\" de cuentas.pdf"),
        QStringLiteral("Resumen.pdf"),
    };
    for (const QString &nombre : nombres) {
        Eventos e;
        clsCDOmail m = mensaje(smtp.port(), true, e);
        m.Adjunto = dir.write(nombre, "%PDF-1.4\n");
        ASSERT_TRUE(m.Enviar()) << e.errores.join(QLatin1Char('\n')).toStdString();
    }
    const auto recibidos = smtp.mensajes();
    ASSERT_EQ(recibidos.size(), std::size(nombres));
    for (size_t i = 0; i < recibidos.size(); ++i) {
        SCOPED_TRACE(nombres[i].toStdString());
        const auto &r = recibidos[i];
        EXPECT_EQ(r.defectos, 0);
        ASSERT_EQ(r.adjuntos.size(), 1u);
        // The name is read back in three ways and has to be whole in each, so a mail program that
        // understands just one of the forms still shows it.
        EXPECT_EQ(r.adjuntos[0].nombre, nombres[i]);
        EXPECT_EQ(r.adjuntos[0].name2047, nombres[i]);
        EXPECT_EQ(r.adjuntos[0].filename2047, nombres[i]);
        for (const QByteArray &linea : r.datos.split('\n'))
            EXPECT_LE(linea.size(), 78) << linea.constData();
    }
}

// In a namespace of its own: a server on port 465 with TLS from the first byte.
ZVK_TEST_CHILD(envioPuerto465)
{
    // A fixed port, and one below 1024, which an ordinary user cannot normally bind on Linux;
    // hence the namespace.
    test::ServidorSmtp smtp(conTls(Tls::Implicito, 465));
    QString error;
    if (!smtp.start(&error)) {
        printf("sin servidor: %s\n", qPrintable(error));
        return 2;
    }
    // The fixture's SetUp() does not run in this function, so the CA setting is written here, in
    // the program folder that the environment names.
    GrabarIni(qEnvironmentVariable("ZVK_PROGRAM_DIR") + QStringLiteral("/ZVK.INI"), QStringLiteral("servidor"),
              QStringLiteral("CertificadoCA"), test::ServidorSmtp::caFile());
    Eventos e;
    // Nothing but the port and ssl tells the message to start TLS at once; with the STARTTLS
    // servers above, the same ssl leads to an upgrade after a plain start.
    clsCDOmail m = mensaje(465, true, e);
    const bool ok = m.Enviar();
    const auto r = smtp.mensajes();
    // The test below looks for this line word for word, so the two have to change together. The
    // check for empty keeps r[0] from being read when nothing arrived.
    printf("enviado=%d mensajes=%d tls=%d completos=%d %s\n", ok, int(r.size()), r.empty() ? 0 : int(r[0].tls), e.completos,
           qPrintable(e.errores.join(QLatin1Char(';'))));
    return ok ? 0 : 1;
}

TEST_F(Correo, ImplicitTlsOnPort465)
{
    QByteArray salida;
    QString motivo;
    const std::optional<int> fin = test::runChildInNetworkNamespace(QStringLiteral("envioPuerto465"), {}, &salida, &motivo);
    // No exit code means that the child could not be run in a namespace. The test is then skipped,
    // not failed, so such a run says nothing about port 465.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    EXPECT_EQ(*fin, 0) << salida.constData();
    EXPECT_TRUE(salida.contains("enviado=1 mensajes=1 tls=1 completos=1")) << "[" << salida.constData() << "]";
}

} // namespace
