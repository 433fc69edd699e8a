#include "platform/net/cping.h"

#include <QHostAddress>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(Ping, PropertiesAreClamped)
{
    net::cPing p;
    EXPECT_EQ(p.LongitudDatos(), 32);
    EXPECT_EQ(p.Timeout(), 1500);
    EXPECT_EQ(p.Estado(), 0);
    EXPECT_EQ(p.Tiempo(), 0);
    EXPECT_EQ(p.Descripcion(), QString());
    const std::pair<long, long> longitudes[] = {{0, 1}, {-5, 1}, {1, 1}, {250, 250}, {251, 250}, {1000, 250}};
    for (const auto &[dada, leida] : longitudes) {
        p.setLongitudDatos(dada);
        EXPECT_EQ(p.LongitudDatos(), leida) << dada;
    }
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
    for (const char *ip : {"10.1.2", "0.0.0.0", "localhost", "1.2.3.4.5"}) {
        SCOPED_TRACE(ip);
        net::cPing p;
        p.setIPDestino(QString::fromLatin1(ip));
        p.Ping();
        EXPECT_EQ(p.Estado(), 11050);
        EXPECT_EQ(p.Descripcion(), QStringLiteral("fallo general"));
        EXPECT_EQ(p.Tiempo(), 0);
        EXPECT_EQ(p.SocketUsado(), net::cPing::Socket::Ninguno) << "no socket was opened";
    }
}

// The loopback answers an echo through the unprivileged socket where the system allows it
// for this user's group (net.ipv4.ping_group_range), else through a raw socket where this
// process may open one.
TEST(Ping, TheLoopbackAnswers)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const bool datagrama = s >= 0;
    if (datagrama)
        ::close(s);
    net::cPing p;
    p.setIPDestino(QStringLiteral("127.0.0.1"));
    p.setLongitudDatos(200);
    p.Ping();
    if (p.SocketUsado() == net::cPing::Socket::Ninguno)
        GTEST_SKIP() << "no ICMP socket may be opened here (ping_group_range, no raw-socket privilege)";
    EXPECT_EQ(p.SocketUsado(), datagrama ? net::cPing::Socket::Datagrama : net::cPing::Socket::Crudo);
    EXPECT_EQ(p.Estado(), 0) << p.Descripcion().toStdString();
    EXPECT_EQ(p.Descripcion(), QString());
    EXPECT_GE(p.Tiempo(), 0);
    EXPECT_LT(p.Tiempo(), 1500);
}

} // namespace
