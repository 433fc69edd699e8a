/*
 * Runs net::jrDownload against HTTP and HTTPS servers on this machine and compares what it reports
 * with what the server sent and received. A test sets host, port and path, calls Descargar(),
 * which returns once the transfer has ended, and then reads the error flag, the status code and
 * the content. Server rules replace the answer for one path, and the server's request list shows
 * what really went over the wire. The Descarga fixture also collects the progress reports. A child
 * process in its own network namespace covers a fixed high port.
 */
#include "platform/net/jrdownload.h"
#include "tests/support/certificados.h"
#include "tests/support/child.h"
#include "tests/support/cuandosecumpla.h"
#include "tests/support/espaciored.h"
#include "tests/support/httpfixture.h"
#include "tests/support/localserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// One progress report: the announced size (-1 when the server gives none), the bytes received so
// far and the speed.
struct Informe {
    qint64 tamano, recibidos, velocidad;
};

// A fixture serving "ZVK/fichero.bin" (1200 bytes) behind the credentials usuario/clave,
// and no proxy in the environment.
class Descarga : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unset variable and an empty one both read as an empty QByteArray, so whether it was
        // set is stored separately. A proxy left in place could divert the requests meant for
        // 127.0.0.1.
        for (const char *v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
            saved_.push_back({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
            qunsetenv(v);
        }
        // The pattern starts 3, 10, 17 and, as 7 is odd, passes through all 256 byte values before
        // it repeats. It therefore holds zero bytes and line breaks, so content cut at a zero or
        // altered as text would differ.
        contenido_ = QByteArray(1200, '\0');
        for (int i = 0; i < contenido_.size(); ++i)
            contenido_[i] = static_cast<char>(i * 7 + 3);
        QDir().mkpath(http_.folder() + QStringLiteral("/ZVK"));
        QFile f(http_.folder() + QStringLiteral("/ZVK/fichero.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido_);
        f.close();
        http_.setCredentials(QStringLiteral("usuario"), QStringLiteral("clave"));
        QString error;
        ASSERT_TRUE(http_.start(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        // Restoring by the flag also removes a variable that a test set itself, as the proxy test
        // does with http_proxy.
        for (const auto &s : saved_)
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
    }

    // A download of `path` from the fixture, recording its progress reports.
    void descargar(net::jrDownload &d, const QString &path, const QString &password = QStringLiteral("clave"))
    {
        // informes_ is not emptied here, so the reports of several downloads within one test add
        // up in order. The progress callback writes into the fixture, which outlives the download
        // objects local to the tests.
        d.setServidor(QStringLiteral("127.0.0.1"));
        d.setPuerto(http_.port());
        d.setURL(path);
        d.setUsuario(QStringLiteral("usuario"));
        d.setPassword(password);
        d.setProgreso([this](qint64 t, qint64 r, qint64 v) { informes_.push_back({t, r, v}); });
        d.Descargar();
    }

    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
    test::HttpFixture http_;
    QByteArray contenido_;
    std::vector<Informe> informes_;
};

TEST_F(Descarga, ARightLoginGetsTheFileWithTheAgentAndNoCredentialsInTheAddress)
{
    // Test servers listen on ephemeral ports, all above 32767.
    ASSERT_GT(http_.port(), 32767);
    net::jrDownload d;
    descargar(d, QStringLiteral("ZVK/fichero.bin"));
    EXPECT_FALSE(d.HuboError()) << d.DescripcionError().toStdString();
    EXPECT_FALSE(d.Cancelado());
    EXPECT_EQ(d.CodigoRespuesta(), 200);
    EXPECT_EQ(d.ContenidoDescargado(), contenido_);
    ASSERT_FALSE(informes_.empty());
    // The last report has to cover the whole body, 1200 of 1200, and not stop at the last block
    // but one.
    EXPECT_EQ(informes_.back().tamano, 1200);
    EXPECT_EQ(informes_.back().recibidos, 1200);
    EXPECT_FALSE(d.Direccion().contains(QStringLiteral("usuario")));

    const QList<QJsonObject> peticiones = http_.requests();
    ASSERT_FALSE(peticiones.isEmpty());
    // More than one request is allowed, as a client may first ask without a login. Method, path
    // and agent must be right in each of them, the credentials only in the last.
    for (const QJsonObject &p : peticiones) {
        EXPECT_EQ(p[QStringLiteral("method")].toString(), QStringLiteral("GET"));
        EXPECT_EQ(p[QStringLiteral("path")].toString(), QStringLiteral("/ZVK/fichero.bin"));
        EXPECT_EQ(p[QStringLiteral("agent")].toString(), QStringLiteral("ZVK UPDATE"));
    }
    EXPECT_EQ(peticiones.last()[QStringLiteral("auth")].toString(), QStringLiteral("Basic dXN1YXJpbzpjbGF2ZQ=="));
}

TEST_F(Descarga, FailuresSetHuboError)
{
    // An empty regla leaves the answer to the server's folder and login check; otherwise the rule
    // is installed for that path.
    struct Caso {
        const char *nombre;
        QString path;
        QJsonObject regla;
        QString password;
        long codigo;
    };
    // The short body announces 1200 bytes and sends 1000, so the status is 200 and the download
    // still fails: the status code alone does not tell success.
    const Caso casos[] = {
        {"wrong password", QStringLiteral("ZVK/fichero.bin"), {}, QStringLiteral("mala"), 401},
        {"missing file", QStringLiteral("ZVK/no.bin"), {}, QStringLiteral("clave"), 404},
        {"server error page", QStringLiteral("ZVK/error"),
         {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("fallo")}}, QStringLiteral("clave"), 500},
        {"short body", QStringLiteral("ZVK/corto"),
         {{QStringLiteral("body"), QString(1200, QLatin1Char('a'))}, {QStringLiteral("length"), 1200}, {QStringLiteral("send"), 1000}},
         QStringLiteral("clave"), 200},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rules are keyed by the path with its leading slash, while the path handed to the
        // download has none.
        if (!c.regla.isEmpty())
            http_.setRule(QLatin1Char('/') + c.path, c.regla);
        net::jrDownload d;
        descargar(d, c.path, c.password);
        EXPECT_TRUE(d.HuboError());
        EXPECT_FALSE(d.Cancelado());
        EXPECT_EQ(d.CodigoRespuesta(), c.codigo);
        EXPECT_FALSE(d.DescripcionError().isEmpty());
        EXPECT_FALSE(d.DescripcionError().contains(QStringLiteral("clave")));
    }
}

TEST_F(Descarga, BodiesOfEveryLength)
{
    // Content-Length 0: nothing, and no progress report.
    http_.setRule(QStringLiteral("/ZVK/vacio"), {{QStringLiteral("body"), QString()}});
    net::jrDownload vacio;
    descargar(vacio, QStringLiteral("ZVK/vacio"));
    EXPECT_FALSE(vacio.HuboError());
    EXPECT_TRUE(vacio.ContenidoDescargado().isEmpty());
    // The list being still empty matters below too, where the loop over all reports must see only
    // those of the transfer without a length.
    EXPECT_TRUE(informes_.empty());

    // No Content-Length: read to the end, the size reported as -1.
    http_.setRule(QStringLiteral("/ZVK/sinlongitud"),
                  {{QStringLiteral("body"), QString(3000, QLatin1Char('s'))}, {QStringLiteral("nolength"), true}});
    net::jrDownload sin;
    descargar(sin, QStringLiteral("ZVK/sinlongitud"));
    EXPECT_FALSE(sin.HuboError()) << sin.DescripcionError().toStdString();
    EXPECT_EQ(sin.ContenidoDescargado(), QByteArray(3000, 's'));
    // The list must hold something before back() is called, and the loop would pass without
    // checking anything if it were empty.
    ASSERT_FALSE(informes_.empty());
    for (const Informe &i : informes_)
        EXPECT_EQ(i.tamano, -1);
    EXPECT_EQ(informes_.back().recibidos, 3000);

    // More than announced: cut to the announced length.
    QString largo(1300, QLatin1Char('l'));
    // Index 1199 is the last byte inside the announced 1200, and the 100 after it are 'l'. A size
    // of 1200 ending in 'F' shows that the cut falls exactly there, and the surplus does not count
    // as an error.
    largo[1199] = QLatin1Char('F');
    http_.setRule(QStringLiteral("/ZVK/largo"), {{QStringLiteral("body"), largo}, {QStringLiteral("length"), 1200}});
    net::jrDownload mas;
    descargar(mas, QStringLiteral("ZVK/largo"));
    EXPECT_FALSE(mas.HuboError()) << mas.DescripcionError().toStdString();
    ASSERT_EQ(mas.ContenidoDescargado().size(), 1200);
    EXPECT_EQ(mas.ContenidoDescargado().back(), 'F');
}

TEST_F(Descarga, PathSegmentsArePercentEncoded)
{
    // Rules and recorded paths use the form sent over the wire: a space is %20 and ñ becomes its
    // two UTF-8 bytes, %C3%B1.
    http_.setRule(QStringLiteral("/ZVK%20NOMINA/versiones%20%C3%B1.md6"), {{QStringLiteral("body"), QStringLiteral("ok")}});
    // For the input "../x%2Fy?#" the dots become %2E%2E, so nothing collapses them into a parent
    // folder. The percent sign becomes %25, which turns %2F into %252F, and ? and # become %3F and
    // %23, so they start no query or fragment. Only the slash stays as it is, as separator.
    http_.setRule(QStringLiteral("/%2E%2E/x%252Fy%3F%23"), {{QStringLiteral("body"), QStringLiteral("ok")}});
    for (const QString &path : {QStringLiteral("ZVK NOMINA/versiones ñ.md6"), QStringLiteral("../x%2Fy?#")}) {
        SCOPED_TRACE(path.toStdString());
        net::jrDownload d;
        descargar(d, path);
        EXPECT_FALSE(d.HuboError()) << d.DescripcionError().toStdString();
        EXPECT_EQ(d.ContenidoDescargado(), QByteArray("ok"));
    }
    QStringList recibidas;
    for (const QJsonObject &p : http_.requests())
        recibidas << p[QStringLiteral("path")].toString();
    EXPECT_TRUE(recibidas.contains(QStringLiteral("/ZVK%20NOMINA/versiones%20%C3%B1.md6"))) << recibidas.join(' ').toStdString();
    // "." and ".." name files, "%" is no escape of the caller's.
    EXPECT_TRUE(recibidas.contains(QStringLiteral("/%2E%2E/x%252Fy%3F%23"))) << recibidas.join(' ').toStdString();
}

TEST_F(Descarga, AddressesThatCannotBeMadeSendNothing)
{
    struct Caso {
        QString host;
        long port;
    };
    // Ports outside 1 to 65535 are refused, and so is a host that is empty or holds a login, a
    // path or blanks, since these would change the meaning of the address built from it.
    const Caso casos[] = {
        {QStringLiteral("127.0.0.1"), 0},
        {QStringLiteral("127.0.0.1"), 65536},
        {QStringLiteral("usuario:clave@127.0.0.1"), 8082},
        {QStringLiteral("127.0.0.1/otro"), 8082},
        {QString(), 8082},
        {QStringLiteral("host con blancos"), 8082},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.host.toStdString() + " " + std::to_string(c.port));
        net::jrDownload d;
        d.setServidor(c.host);
        d.setPuerto(c.port);
        d.setURL(QStringLiteral("ZVK/fichero.bin"));
        // An empty Direccion is how a caller can tell beforehand; Descargar then fails with code
        // 0, as no answer came.
        EXPECT_TRUE(d.Direccion().isEmpty());
        d.Descargar();
        EXPECT_TRUE(d.HuboError());
        EXPECT_EQ(d.CodigoRespuesta(), 0);
    }
    EXPECT_TRUE(http_.requests().isEmpty());
}

// Over HTTPS the server's certificate is verified: against the system's store, or the
// certificate file given (its own, in PEM or DER, or the CA that signs it).
TEST(DescargaSegura, TheCertificateIsVerifiedAgainstTheFileGiven)
{
    const test::Certificados &c = test::certificados();
    ASSERT_TRUE(c.hechos);
    // Two servers are needed: propio presents a self-signed certificate and deCa one signed by the
    // test CA. TLS is set up before either starts.
    test::HttpFixture propio;
    test::HttpFixture deCa;
    propio.useTls(c.autofirmado(), c.claveAutofirmado());
    deCa.useTls(c.servidor(), c.claveServidor());
    for (test::HttpFixture *h : {&propio, &deCa}) {
        QDir().mkpath(h->folder() + QStringLiteral("/ZVK"));
        QFile f(h->folder() + QStringLiteral("/ZVK/lista.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lista segura");
        f.close();
        QString error;
        ASSERT_TRUE(h->start(&error)) << error.toStdString();
    }
    // The process number in the name keeps test runs at the same time from sharing the file. The
    // block below closes it, so its text is on disk before a download reads it.
    const QString roto = QDir::temp().filePath(QStringLiteral("zvk-no-es-certificado-%1.pem").arg(QCoreApplication::applicationPid()));
    {
        QFile f(roto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada");
    }
    struct Caso {
        const char *nombre;
        test::HttpFixture *servidor;
        QString host;
        QString certificado;
        QString motivo; // "" when it arrives
    };
    const Caso casos[] = {
        {"its own certificate, no file", &propio, QStringLiteral("127.0.0.1"), {},
         QStringLiteral("el servidor presenta un certificado propio (autofirmado), que ninguna entidad de confianza firma")},
        {"its own certificate chosen", &propio, QStringLiteral("127.0.0.1"), c.autofirmado(), {}},
        {"its own certificate in DER", &propio, QStringLiteral("localhost"), c.autofirmadoDer(), {}},
        {"a CA not trusted", &deCa, QStringLiteral("127.0.0.1"), {},
         QStringLiteral("el certificado del servidor lo firma una entidad que no es de confianza en este equipo")},
        {"another certificate chosen", &deCa, QStringLiteral("127.0.0.1"), c.autofirmado(),
         QStringLiteral("el certificado del servidor lo firma una entidad que no es de confianza en este equipo")},
        {"the CA chosen", &deCa, QStringLiteral("localhost"), c.ca(), {}},
        {"a file that is no certificate", &deCa, QStringLiteral("127.0.0.1"), roto,
         QStringLiteral("el archivo de certificado elegido no contiene ningún certificado válido")},
        {"a file that is missing", &deCa, QStringLiteral("127.0.0.1"), roto + QStringLiteral(".falta"),
         QStringLiteral("no se puede leer el archivo de certificado ") + roto + QStringLiteral(".falta")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        net::jrDownload d;
        d.setServidor(k.host);
        d.setPuerto(k.servidor->port());
        d.setSeguro(true);
        d.setCertificado(k.certificado);
        d.setURL(QStringLiteral("ZVK/lista.txt"));
        EXPECT_TRUE(d.Direccion().startsWith(QStringLiteral("https://")));
        d.Descargar();
        // Error flag, reason and content must agree: with a reason there is an error and no byte
        // of the body, without one the whole file. The reasons are compared word for word, so a
        // change of wording has to be made here too.
        EXPECT_EQ(d.HuboError(), !k.motivo.isEmpty()) << d.DescripcionError().toStdString();
        EXPECT_EQ(d.MotivoCertificado().toStdString(), k.motivo.toStdString());
        EXPECT_EQ(d.ContenidoDescargado(), k.motivo.isEmpty() ? QByteArray("lista segura") : QByteArray());
    }
    QFile::remove(roto);

    // Plain HTTP against the HTTPS server gets nothing.
    net::jrDownload claro;
    // setSeguro is not called, as HTTP without TLS is the default.
    claro.setServidor(QStringLiteral("127.0.0.1"));
    claro.setPuerto(propio.port());
    claro.setURL(QStringLiteral("ZVK/lista.txt"));
    claro.Descargar();
    EXPECT_TRUE(claro.HuboError());
}

TEST_F(Descarga, AClosedPortFails)
{
    const test::ClosedLoopbackPort cerrado;
    net::jrDownload d;
    d.setServidor(QStringLiteral("127.0.0.1"));
    d.setPuerto(cerrado.port());
    d.setURL(QStringLiteral("x"));
    d.Descargar();
    // A refused connection is an error without being a cancellation, and with no answer the status
    // code stays 0.
    EXPECT_TRUE(d.HuboError());
    EXPECT_FALSE(d.Cancelado());
    EXPECT_EQ(d.CodigoRespuesta(), 0);
}

TEST_F(Descarga, ASlowTransferLetsEventsRunAndACancelEndsIt)
{
    // 64 KB at 8 KB/s would take eight seconds.
    http_.setRule(QStringLiteral("/ZVK/lento"),
                  {{QStringLiteral("body"), QString(65536, QLatin1Char('z'))}, {QStringLiteral("rate"), 8192}});
    // The timer fires only if Descargar lets the event loop run on this thread, so the count shows
    // whether a caller's window would stay responsive.
    int ticks = 0;
    QTimer pulso;
    QObject::connect(&pulso, &QTimer::timeout, [&] { ++ticks; });
    pulso.start(50);
    bool cancelar = false;
    QElapsedTimer desdeCancelar;
    // Cancelled once events have run and bytes have come, long before the whole body.
    const auto corte = test::whenTrue([&] { return ticks > 10 && informes_.size() > 3; }, [&] {
        cancelar = true;
        desdeCancelar.start();
    });
    net::jrDownload d;
    // The download asks this callback while it runs, so setting the flag ends the transfer the
    // next time it is asked. It has to be installed first, because the call below does not return
    // until the transfer is over.
    d.setCancelar([&] { return cancelar; });
    descargar(d, QStringLiteral("ZVK/lento"));
    // If the cancellation never happened, desdeCancelar was not started and its elapsed time would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(cancelar);
    // 65536 / 8192 is eight seconds, and more than ten ticks of 50 ms take little over half a
    // second. Most of the body is then still to come, which separates a prompt stop from waiting
    // for the end.
    EXPECT_LT(desdeCancelar.elapsed(), 4000) << "the rest of the body would take seconds more";
    EXPECT_TRUE(d.HuboError());
    EXPECT_TRUE(d.Cancelado());
    EXPECT_GT(ticks, 10) << "events ran during the transfer";
    EXPECT_GT(informes_.size(), 3u);
    EXPECT_LT(d.ContenidoDescargado().size(), 65536);
    // recibidos is a running total, so it may repeat but not fall; the loop starts at 1 to have a
    // previous report to compare.
    for (size_t i = 1; i < informes_.size(); ++i)
        EXPECT_GE(informes_[i].recibidos, informes_[i - 1].recibidos);
    EXPECT_GT(informes_.back().velocidad, 0);
}

TEST_F(Descarga, TheProxyOfTheEnvironmentIsUsed)
{
    // A client sends the full address to an HTTP proxy, so the rule is keyed by it and the fixture
    // plays the proxy. Names under .example are reserved and lead to no real host, so the content
    // can only have come through http_proxy.
    http_.setRule(QStringLiteral("http://servidor.example:8082/ZVK/versiones.md6"), {{QStringLiteral("body"), QStringLiteral("por proxy")}});
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(http_.port()).toUtf8());
    net::jrDownload d;
    d.setServidor(QStringLiteral("servidor.example"));
    d.setPuerto(8082);
    d.setURL(QStringLiteral("ZVK/versiones.md6"));
    d.setUsuario(QStringLiteral("usuario"));
    d.setPassword(QStringLiteral("clave"));
    d.Descargar();
    EXPECT_FALSE(d.HuboError()) << d.DescripcionError().toStdString();
    EXPECT_EQ(d.ContenidoDescargado(), QByteArray("por proxy"));
}

} // namespace

// A server on port 40000 (above the 32767 of a 16-bit signed port), in a network namespace
// of its own: "<HuboError> <bytes>".
ZVK_TEST_CHILD(descargaPuerto40000)
{
    test::HttpFixture http;
    http.setRule(QStringLiteral("/ZVK/versiones.md6"), {{QStringLiteral("body"), QStringLiteral("lista")}});
    // Read as a signed 16-bit number, 40000 would be 40000 - 65536 = -25536. The namespace has its
    // own ports, so a fixed number cannot clash with a program on the machine.
    http.usePort(40000);
    QString error;
    if (!http.start(&error)) {
        std::printf("no server: %s\n", qPrintable(error));
        return 1;
    }
    net::jrDownload d;
    d.setServidor(QStringLiteral("127.0.0.1"));
    d.setPuerto(40000);
    d.setURL(QStringLiteral("ZVK/versiones.md6"));
    d.Descargar();
    // "lista" has five bytes, so a good run prints "0 5".
    std::printf("%d %lld\n", d.HuboError() ? 1 : 0, static_cast<long long>(d.ContenidoDescargado().size()));
    return 0;
}

namespace {

TEST(DescargaEnEspacio, Port40000Works)
{
    QByteArray salida;
    QString motivo;
    const auto fin = test::runChildInNetworkNamespace(QStringLiteral("descargaPuerto40000"), {}, &salida, &motivo);
    // Only a namespace that cannot be had is skipped; a server that does not start makes the child
    // return 1, which counts as a failure.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    ASSERT_EQ(*fin, 0) << salida.toStdString();
    EXPECT_EQ(salida.trimmed(), QByteArray("0 5"));
}

} // namespace
