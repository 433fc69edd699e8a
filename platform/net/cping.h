#pragma once
// One ICMP echo to an IPv4 address: whether an answer came, the round-trip time and a
// status with its text.
//
//   net::cPing ping;
//   ping.setIPDestino(QStringLiteral("192.168.1.10"));
//   ping.setLongitudDatos(200);
//   ping.Ping();                       // blocks up to Timeout() milliseconds
//   if (ping.Estado() == 0) ... ping.Tiempo() ...
//
// The echo goes through an ICMP datagram socket, which needs no privilege where the system
// allows it for the user's group (net.ipv4.ping_group_range), else through a raw socket.
// Host names are not resolved. Nothing is shown to the user: every outcome is in Estado and
// Descripcion.
#include <QString>

#include <cstdint>

namespace net {

class cPing {
public:
    // Status codes of Estado() (0: an answer came).
    enum : long {
        kDestinoRedInalcanzable = 11002,
        kDestinoHostInalcanzable = 11003,
        kDestinoProtocoloInalcanzable = 11004,
        kDestinoPuertoInalcanzable = 11005,
        kPaqueteDemasiadoGrande = 11009,
        kTiempoAgotado = 11010,
        kTtlFinalizado = 11013,
        kTtlReensamblado = 11014,
        kFalloGeneral = 11050,
    };
    // The socket an echo went through.
    enum class Socket { Ninguno, Datagrama, Crudo };

    // A dotted address of exactly four decimal parts; each part gives its low eight bits
    // ("10.1.2.300" is 10.1.2.44). Anything else gives nothing.
    static std::uint32_t Direccion(const QString &texto); // host order; 0 for none
    static QString DescripcionDeEstado(long estado);

    QString IPDestino() const { return destino_; }
    void setIPDestino(const QString &ip) { destino_ = ip; }
    // Data bytes of the request, 1 to 250 (values outside are stored as the nearest bound).
    long LongitudDatos() const { return longitud_; }
    void setLongitudDatos(long bytes);
    // Milliseconds to wait for the answer, at least 1.
    long Timeout() const { return timeout_; }
    void setTimeout(long ms);

    long Estado() const { return estado_; }
    long Tiempo() const { return tiempo_; }
    QString Descripcion() const { return descripcion_; }
    Socket SocketUsado() const { return socket_; }

    // Sends one echo to IPDestino and waits for its answer. The address 0 (IPDestino not
    // four parts, or 0.0.0.0, which would reach this computer) is never sent: Estado 11050.
    void Ping();

private:
    long enviar(std::uint32_t direccion);

    QString destino_;
    long longitud_ = 32;
    long timeout_ = 1500;
    long estado_ = 0;
    long tiempo_ = 0;
    QString descripcion_;
    Socket socket_ = Socket::Ninguno;
};

} // namespace net
