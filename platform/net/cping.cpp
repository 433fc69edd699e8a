/*
 * Sends one ICMP echo and waits for its answer, an error about it or the deadline. Ping clears the
 * last result, reads the address and hands it to enviar, which returns the status and stores the
 * time and the socket used. enviar prefers a datagram socket, where errors arrive through the
 * error queue, and falls back to a raw one, where it has to pick its own packets out of all ICMP
 * traffic by identifier and sequence. The helpers turn ICMP codes and errno values into the same
 * set of statuses, whose texts come from one table.
 */
#include "platform/net/cping.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

using Reloj = std::chrono::steady_clock;

struct Texto {
    long estado;
    const char *texto;
};
// Searched from the top by DescripcionDeEstado. The texts are read as UTF-8, so the source must
// stay in that encoding.
constexpr Texto kTextos[] = {
    {0, ""},
    {200, "ping timeout"},
    {11001, "buffer demasiado pequeño"},
    {11002, "red de destino no encontrada"},
    {11003, "host destino no encontrado"},
    {11004, "dest prot unreachable"},
    {11005, "puerto destino no encontrado"},
    {11006, "sin recursos"},
    {11007, "opción inválida"},
    {11008, "error hardware"},
    {11009, "paquete demasiado grande"},
    {11010, "timeout"},
    {11011, "respuesta incorrecta"},
    {11012, "ruta inválida"},
    {11013, "ttl finalizado"},
    {11014, "ttl expired reassem"},
    {11015, "error en parámetros"},
    {11016, "source quench"},
    {11017, "opción demasiado grande"},
    {11018, "destino incorrecto"},
    {11019, "addr deleted"},
    {11020, "spec mtu change"},
    {11021, "ip mtu_change"},
    {11022, "unload"},
    {11023, "addr added"},
    {11050, "fallo general"},
    {11255, "pendiente"},
};

// The status of an ICMP error message about our echo; 0 for a message that is none.
long estadoDeIcmp(int tipo, int codigo)
{
    if (tipo == ICMP_DEST_UNREACH) {
        switch (codigo) {
        case ICMP_NET_UNREACH: return cPing::kDestinoRedInalcanzable;
        case ICMP_HOST_UNREACH: return cPing::kDestinoHostInalcanzable;
        case ICMP_PROT_UNREACH: return cPing::kDestinoProtocoloInalcanzable;
        case ICMP_PORT_UNREACH: return cPing::kDestinoPuertoInalcanzable;
        case ICMP_FRAG_NEEDED: return cPing::kPaqueteDemasiadoGrande;
        // Codes without a status of their own count as an unreachable host.
        default: return cPing::kDestinoHostInalcanzable;
        }
    }
    if (tipo == ICMP_TIME_EXCEEDED)
        return codigo == ICMP_EXC_FRAGTIME ? cPing::kTtlReensamblado : cPing::kTtlFinalizado;
    // Zero tells enviar to go on waiting, so it must not be taken as a successful answer.
    return 0;
}

// The status of a send that the system refused at once.
long estadoDeErrno(int e)
{
    switch (e) {
    case ENETUNREACH: return cPing::kDestinoRedInalcanzable;
    case EHOSTUNREACH: return cPing::kDestinoHostInalcanzable;
    default: return cPing::kFalloGeneral;
    }
}

// The Internet checksum: big-endian 16-bit words are added, carries are folded back and the result
// is inverted. The bytes ff ff 00 02 add up to 0x10001, fold to 0x0002 and give 0xfffd. An odd
// last byte counts as the high half of a word.
std::uint16_t sumaDeControl(const unsigned char *datos, size_t n)
{
    std::uint32_t suma = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        suma += (datos[i] << 8) | datos[i + 1];
    if (n % 2)
        suma += datos[n - 1] << 8;
    while (suma >> 16)
        suma = (suma & 0xffff) + (suma >> 16);
    return static_cast<std::uint16_t>(~suma);
}

std::uint16_t leer16(const unsigned char *p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Owns a socket so that each return of enviar closes it. A negative number means there is none,
// and copying is barred because two owners would close the same descriptor twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// One counter serves all cPing objects of the process, so a late answer to an earlier echo does
// not match the next one. It starts from the process id and wraps from 65535 to 0.
std::uint16_t siguienteSecuencia()
{
    static std::uint16_t secuencia = static_cast<std::uint16_t>(::getpid() * 7919u);
    return ++secuencia;
}

} // namespace

std::uint32_t cPing::Direccion(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return 0;
    std::uint32_t direccion = 0;
    for (const QString &parte : partes) {
        if (parte.isEmpty())
            return 0;
        unsigned byte = 0;
        for (const QChar c : parte) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            // Masking at each digit gives the same low eight bits as masking at the end, and long
            // numbers cannot overflow: "300" goes 3, 30, 300 and leaves 44.
            byte = (byte * 10 + (c.unicode() - '0')) & 0xff;
        }
        direccion = (direccion << 8) | byte;
    }
    return direccion;
}

QString cPing::DescripcionDeEstado(long estado)
{
    for (const Texto &t : kTextos)
        if (t.estado == estado)
            return QString::fromUtf8(t.texto);
    return QStringLiteral("recibido mensaje desconocido");
}

// The upper bound must agree with the 250 data bytes that enviar reserves in its request buffer.
void cPing::setLongitudDatos(long bytes) { longitud_ = std::clamp(bytes, 1L, 250L); }

void cPing::setTimeout(long ms) { timeout_ = std::max(ms, 1L); }

void cPing::Ping()
{
    tiempo_ = 0;
    socket_ = Socket::Ninguno;
    const std::uint32_t direccion = Direccion(destino_);
    estado_ = direccion == 0 ? kFalloGeneral : enviar(direccion);
    if (estado_ != 0)
        tiempo_ = 0;
    descripcion_ = DescripcionDeEstado(estado_);
}

long cPing::enviar(std::uint32_t direccion)
{
    Descriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    bool datagrama = fd.get() >= 0;
    // Tried only when the datagram socket was refused, since a raw socket needs privilege.
    Descriptor crudo(datagrama ? -1 : ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    const int s = datagrama ? fd.get() : crudo.get();
    if (s < 0)
        return kFalloGeneral;
    socket_ = datagrama ? Socket::Datagrama : Socket::Crudo;
    if (datagrama) {
        // ICMP errors about the echo come through the error queue.
        const int si = 1;
        ::setsockopt(s, IPPROTO_IP, IP_RECVERR, &si, sizeof si);
    }

    const std::uint16_t secuencia = siguienteSecuencia();
    std::uint16_t identificador = static_cast<std::uint16_t>(::getpid() ^ 0x5a17);
    std::array<unsigned char, 8 + 250> peticion{};
    const size_t largo = 8 + static_cast<size_t>(longitud_);
    peticion[0] = ICMP_ECHO;
    peticion[4] = identificador >> 8;
    peticion[5] = identificador & 0xff;
    peticion[6] = secuencia >> 8;
    peticion[7] = secuencia & 0xff;
    std::fill(peticion.begin() + 8, peticion.begin() + static_cast<long>(largo), 'A');
    // The sum covers the whole request with its own field still zero, so it has to be worked out
    // after the other bytes are set and stored last.
    const std::uint16_t suma = sumaDeControl(peticion.data(), largo);
    peticion[2] = suma >> 8;
    peticion[3] = suma & 0xff;

    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_addr.s_addr = htonl(direccion);
    // Both the round-trip time and the deadline count from here, on a clock that does not jump
    // when the system time is changed.
    const auto inicio = Reloj::now();
    if (::sendto(s, peticion.data(), largo, 0, reinterpret_cast<sockaddr *>(&destino), sizeof destino) < 0)
        return estadoDeErrno(errno);
    if (datagrama) {
        // The system puts the socket's own identifier into the echo.
        sockaddr_in local{};
        socklen_t n = sizeof local;
        // Asked after sending, because the socket gets its identifier by then at the latest; it is
        // reported as the local port. Without it the answer would not match below.
        if (::getsockname(s, reinterpret_cast<sockaddr *>(&local), &n) == 0)
            identificador = ntohs(local.sin_port);
    }

    // A fixed deadline: unrelated packets and interrupted waits do not lengthen the total wait.
    const auto limite = inicio + std::chrono::milliseconds(timeout_);
    std::array<unsigned char, 1500> respuesta{};
    for (;;) {
        // Whole milliseconds only, so less than one left counts as time out.
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloj::now()).count();
        if (resta <= 0)
            return kTiempoAgotado;
        pollfd p{s, POLLIN, 0};
        // The cap keeps a very long timeout within poll's int; when it runs out the loop simply
        // waits again.
        const int listo = ::poll(&p, 1, static_cast<int>(std::min<long long>(resta, 60000)));
        if (listo < 0 && errno != EINTR)
            return kFalloGeneral;
        if (listo <= 0)
            continue;
        // poll reports POLLERR without being asked for it. The error queue is read first, and an
        // answer that is also waiting is picked up on the next turn.
        if (p.revents & POLLERR) {
            std::array<unsigned char, 512> control{};
            std::array<unsigned char, 576> resto{};
            iovec iov{resto.data(), resto.size()};
            msghdr m{};
            m.msg_iov = &iov;
            m.msg_iovlen = 1;
            m.msg_control = control.data();
            m.msg_controllen = control.size();
            if (::recvmsg(s, &m, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
                continue;
            for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
                if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
                    continue;
                // Copied out because the control buffer is plain bytes with no promise of
                // alignment for this structure.
                sock_extended_err error;
                std::memcpy(&error, CMSG_DATA(c), sizeof error);
                if (error.ee_origin == SO_EE_ORIGIN_ICMP) {
                    if (const long e = estadoDeIcmp(error.ee_type, error.ee_code))
                        return e;
                } else if (error.ee_origin == SO_EE_ORIGIN_LOCAL) {
                    // An error raised by this machine carries an errno value instead of an ICMP
                    // type and code.
                    return estadoDeErrno(static_cast<int>(error.ee_errno));
                }
            }
            continue;
        }
        const ssize_t leidos = ::recv(s, respuesta.data(), respuesta.size(), MSG_DONTWAIT);
        if (leidos <= 0)
            continue;
        const unsigned char *icmp = respuesta.data();
        size_t n = static_cast<size_t>(leidos);
        if (!datagrama) {
            // A raw socket delivers the IP header too.
            const size_t cabecera = (respuesta[0] & 0x0f) * 4u;
            if (n < cabecera + 8)
                continue;
            icmp += cabecera;
            n -= cabecera;
        }
        if (n < 8)
            continue;
        if (icmp[0] == ICMP_ECHOREPLY) {
            // Both numbers must match, as a raw socket also receives answers to other programs'
            // echoes.
            if (leer16(icmp + 4) == identificador && leer16(icmp + 6) == secuencia) {
                tiempo_ = static_cast<long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - inicio).count());
                return 0;
            }
            continue;
        }
        // A raw socket sees the errors about any echo: ours carries our request's IP header
        // and the first eight bytes of our request.
        if (datagrama || n < 8 + 20 + 8)
            continue;
        const unsigned char *original = icmp + 8;
        const size_t cabeceraOriginal = (original[0] & 0x0f) * 4u;
        // Measured again with the real header length, as options make it longer: 24 bytes need 40
        // in all. Byte 9 of an IPv4 header is the protocol.
        if (n < 8 + cabeceraOriginal + 8 || original[9] != IPPROTO_ICMP)
            continue;
        const unsigned char *eco = original + cabeceraOriginal;
        if (eco[0] != ICMP_ECHO || leer16(eco + 4) != identificador || leer16(eco + 6) != secuencia)
            continue;
        // A message that is no known error gives 0 and the wait goes on until the deadline.
        if (const long e = estadoDeIcmp(icmp[0], icmp[1]))
            return e;
    }
}

} // namespace net
