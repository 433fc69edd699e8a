/*
 * Checks net::cPing in three settings: setters and static functions that need no network, a real
 * echo to the loopback of this machine, and a child process in a network namespace whose routes
 * and kernel settings the test controls. Each echo sets a destination, calls Ping() and then reads
 * Estado and SocketUsado. The child prints its results as text, which the parent test splits into
 * a map and compares case by case. Exit code 77 from the child means its surroundings could not be
 * prepared, and the parent turns that into a skip instead of a failure.
 */
#include "platform/net/cping.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"

#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(Ping, PropertiesAreClamped)
{
    // The defaults are read before any setter runs; the 1500 seen here is also the limit the
    // loopback test relies on, since it sets no timeout.
    net::cPing p;
    EXPECT_EQ(p.LongitudDatos(), 32);
    EXPECT_EQ(p.Timeout(), 1500);
    EXPECT_EQ(p.Estado(), 0);
    EXPECT_EQ(p.Tiempo(), 0);
    EXPECT_EQ(p.Descripcion(), QString());
    // Pairs of value given and value read back. Lengths stay within 1 to 250: -5 and 0 become 1,
    // 251 becomes 250.
    const std::pair<long, long> longitudes[] = {{0, 1}, {-5, 1}, {1, 1}, {250, 250}, {251, 250}, {1000, 250}};
    for (const auto &[dada, leida] : longitudes) {
        p.setLongitudDatos(dada);
        EXPECT_EQ(p.LongitudDatos(), leida) << dada;
    }
    // The timeout is raised to at least 1, while a value as large as 86400000 is kept as given.
    const std::pair<long, long> esperas[] = {{0, 1}, {-1, 1}, {1, 1}, {1500, 1500}, {86400000, 86400000}};
    for (const auto &[dada, leida] : esperas) {
        p.setTimeout(dada);
        EXPECT_EQ(p.Timeout(), leida) << dada;
    }
}

TEST(Ping, AddressesAreFourDecimalPartsOfEightBits)
{
    const std::pair<const char *, const char *> casos[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"10.1.2.300", "10.1.2.44"},
        {"256.257.1.0", "0.1.1.0"},
        {"192.168.001.010", "192.168.1.10"},
        {"10.1.2", nullptr},
        {"1.2.3.4.5", nullptr},
        {"a.b.c.d", nullptr},
        {"1.2..4", nullptr},
        {"-1.2.3.4", nullptr},
        {"servidor.zvk.es", nullptr},
        {"", nullptr},
        {"0.0.0.0", nullptr},
    };
    for (const auto &[texto, direccion] : casos) {
        SCOPED_TRACE(texto);
        const std::uint32_t esperada = direccion ? QHostAddress(QString::fromLatin1(direccion)).toIPv4Address() : 0;
        EXPECT_EQ(net::cPing::Direccion(QString::fromLatin1(texto)), esperada);
    }
}

TEST(Ping, StatusTexts)
{
    // State 0 has an empty text, and a number outside the known ones, such as 12345, still gets a
    // text of its own.
    const std::pair<long, const char *> casos[] = {
        {0, ""}, {200, "ping timeout"}, {11002, "red de destino no encontrada"}, {11003, "host destino no encontrado"},
        {11010, "timeout"}, {11013, "ttl finalizado"}, {11050, "fallo general"}, {11255, "pendiente"},
        {12345, "recibido mensaje desconocido"},
    };
    for (const auto &[estado, texto] : casos)
        EXPECT_EQ(net::cPing::DescripcionDeEstado(estado), QString::fromUtf8(texto)) << estado;
}

TEST(Ping, AnAddressThatIsNoneIsNeverSent)
{
    // These texts are the ones Direccion turns into 0. "localhost" is among them because a
    // destination is not looked up as a name.
    for (const char *ip : {"10.1.2", "0.0.0.0", "localhost", "1.2.3.4.5"}) {
        SCOPED_TRACE(ip);
        net::cPing p;
        p.setIPDestino(QString::fromLatin1(ip));
        p.Ping();
        EXPECT_EQ(p.Estado(), 11050);
        EXPECT_EQ(p.Descripcion(), QStringLiteral("fallo general"));
        EXPECT_EQ(p.Tiempo(), 0);
        // The state alone could also come from a failed send; Ninguno shows that the call gave up
        // before that.
        EXPECT_EQ(p.SocketUsado(), net::cPing::Socket::Ninguno) << "no socket was opened";
    }
}

// The loopback answers an echo through the unprivileged socket where the system allows it
// for this user's group (net.ipv4.ping_group_range), else through a raw socket where this
// process may open one.
TEST(Ping, TheLoopbackAnswers)
{
    // Opening a datagram ICMP socket here tells what this machine allows, so the socket expected
    // further down follows the machine's settings.
    const int s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const bool datagrama = s >= 0;
    if (datagrama)
        ::close(s);
    net::cPing p;
    p.setIPDestino(QStringLiteral("127.0.0.1"));
    p.setLongitudDatos(200);
    p.Ping();
    // With a valid destination, Ninguno means that neither kind of socket could be opened. The
    // skip has to precede the checks below, which would fail without that permission.
    if (p.SocketUsado() == net::cPing::Socket::Ninguno)
        GTEST_SKIP() << "no ICMP socket may be opened here (ping_group_range, no raw-socket privilege)";
    EXPECT_EQ(p.SocketUsado(), datagrama ? net::cPing::Socket::Datagrama : net::cPing::Socket::Crudo);
    EXPECT_EQ(p.Estado(), 0) << p.Descripcion().toStdString();
    EXPECT_EQ(p.Descripcion(), QString());
    // Zero is accepted because the loopback can answer faster than the unit measured; the upper
    // bound is the default timeout.
    EXPECT_GE(p.Tiempo(), 0);
    EXPECT_LT(p.Tiempo(), 1500);
}

} // namespace

// In a network namespace of its own, where only the loopback is up, the echo through one of
// the two sockets (the datagram socket when ping_group_range lets every group have one,
// else the raw socket): one line "<address> <Estado> <socket>" per case.
namespace {

bool escribir(const char *ruta, const QByteArray &valor)
{
    QFile f(QString::fromLatin1(ruta));
    return f.open(QIODevice::WriteOnly) && f.write(valor) == valor.size();
}

// The count of echo requests this namespace has sent.
long ecosEnviados()
{
    // The file holds two lines that start with "Icmp: ", first the column names and then the
    // values in the same order. The position of "OutEchos" in the first picks the number from the
    // second. A file that cannot be opened or a column not found gives -1.
    QFile f(QStringLiteral("/proc/net/snmp"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> nombres;
    for (const QByteArray &linea : f.readAll().split('\n')) {
        if (!linea.startsWith("Icmp: "))
            continue;
        const QList<QByteArray> campos = linea.mid(6).split(' ');
        // An empty list marks that the names have not been read yet, so the first matching line is
        // stored and the next one is taken as the values.
        if (nombres.isEmpty()) {
            nombres = campos;
            continue;
        }
        const qsizetype i = nombres.indexOf("OutEchos");
        return i >= 0 && i < campos.size() ? campos[i].toLong() : -1;
    }
    return -1;
}

} // namespace

ZVK_TEST_CHILD(ecoEnEspacio)
{
    const bool datagrama = args.value(0) == QLatin1String("datagrama");
    if (!escribir("/proc/sys/net/ipv4/ping_group_range", datagrama ? "0 2147483647" : "1 0")
        || QProcess::execute(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.1.2.44/32"),
                                                    QStringLiteral("dev"), QStringLiteral("lo")})
            != 0
        || QProcess::execute(QStringLiteral("ip"), {QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("unreachable"),
                                                    QStringLiteral("10.9.0.0/16")})
            != 0) {
        std::printf("the namespace cannot be set up\n");
        return 77;
    }
    // A new object for each case keeps the state and socket of one echo from showing up in the
    // next.
    auto eco = [](const char *nombre, const QString &ip, long espera) {
        net::cPing p;
        p.setIPDestino(ip);
        p.setTimeout(espera);
        p.Ping();
        std::printf("%s %ld %d\n", nombre, p.Estado(), static_cast<int>(p.SocketUsado()));
    };
    eco("loopback", QStringLiteral("127.0.0.1"), 1500);
    eco("partealta", QStringLiteral("10.1.2.300"), 1500);
    eco("inalcanzable", QStringLiteral("10.9.1.1"), 1500);
    eco("sinruta", QStringLiteral("10.200.0.1"), 1500);
    // The counter is read on both sides of the call, so the echoes of the earlier cases cancel out
    // and only those of the malformed address remain.
    const long antes = ecosEnviados();
    eco("trespartes", QStringLiteral("10.1.2"), 1500);
    std::printf("enviados %ld\n", ecosEnviados() - antes);
    // This comes last because the kernel then stops answering echoes, and the earlier loopback
    // cases need answers. The timeout of 300 keeps the wait short.
    if (!escribir("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
        return 77;
    eco("ignorado", QStringLiteral("127.0.0.1"), 300);
    return 0;
}

namespace {

TEST(Ping, InANetworkNamespaceThroughEachSocket)
{
    for (const char *modo : {"datagrama", "crudo"}) {
        SCOPED_TRACE(modo);
        QByteArray salida;
        QString motivo;
        // No exit code means that the child could not be run in a namespace, with the cause in
        // motivo.
        const auto fin = test::runChildInNetworkNamespace(QStringLiteral("ecoEnEspacio"), {QString::fromLatin1(modo)}, &salida,
                                                          &motivo);
        if (!fin)
            GTEST_SKIP() << motivo.toStdString();
        if (*fin == 77)
            GTEST_SKIP() << salida.toStdString();
        ASSERT_EQ(*fin, 0) << salida.toStdString();
        QMap<QString, QStringList> casos;
        for (const QByteArray &linea : salida.split('\n')) {
            const QStringList campos = QString::fromLatin1(linea).split(QLatin1Char(' '));
            // "loopback 0 1" would be stored as loopback -> {"0", "1"}, and "enviados 0" as
            // enviados -> {"0"}. The empty piece after the last line break has a single field and
            // is dropped.
            if (campos.size() >= 2)
                casos[campos[0]] = campos.mid(1);
        }
        // The child prints the socket as the number of its enumerator, so the expected one is
        // converted in the same way.
        const QString socket = QString::number(static_cast<int>(QLatin1String(modo) == QLatin1String("datagrama")
                                                                    ? net::cPing::Socket::Datagrama
                                                                    : net::cPing::Socket::Crudo));
        EXPECT_EQ(casos.value(QStringLiteral("loopback")), (QStringList{QStringLiteral("0"), socket}));
        EXPECT_EQ(casos.value(QStringLiteral("partealta")), (QStringList{QStringLiteral("0"), socket}))
            << "10.1.2.300 is sent to 10.1.2.44";
        // value() yields an empty list or string for a case that was not printed, so a missing
        // line fails the comparison instead of reading out of range.
        EXPECT_EQ(casos.value(QStringLiteral("inalcanzable")).value(0), QStringLiteral("11003"));
        EXPECT_EQ(casos.value(QStringLiteral("sinruta")).value(0), QStringLiteral("11002"));
        EXPECT_EQ(casos.value(QStringLiteral("trespartes")), (QStringList{QStringLiteral("11050"), QStringLiteral("0")}));
        EXPECT_EQ(casos.value(QStringLiteral("enviados")), QStringList{QStringLiteral("0")}) << "nothing sent";
        // The echo was sent and only the answer is missing, so the socket is still reported next
        // to the timeout state.
        EXPECT_EQ(casos.value(QStringLiteral("ignorado")), (QStringList{QStringLiteral("11010"), socket}));
    }
}

} // namespace
