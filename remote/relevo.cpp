/*
 * Joins a local program with the other Nubrisca by copying blocks between the connections of each
 * pair, WskEnviar with WskRecibir and WskEnviar2 with WskRecibir2. The technician listens on all
 * four, starts the viewer when a customer is accepted, and sends kConectar when the viewer
 * connects; on that message the customer connects its two local sides. Data moves when it arrives,
 * and again through bombear when a connection comes up or has sent something. The second pair only
 * moves data while the first is up, and the end of either connection of the first pair closes all
 * four.
 */
#include "remote/relevo.h"

#include "platform/fs/programdir.h"
#include "remote/programasvnc.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRelevo, "zvk.nubrisca.relay")

namespace nubrisca {

namespace {
// Cerrando counts too, since a connection closed by its peer may still hold data to deliver.
bool activa(const Conexion &c) { return c.State() == Conectada || c.State() == Cerrando; }

// One line of the block log: every byte as its decimal value, at least two digits.
QByteArray lineaDeBloque(const QByteArray &bloque)
{
    QByteArray linea;
    linea.reserve(bloque.size() * 3 + 2);
    for (const char c : bloque) {
        const auto b = static_cast<unsigned char>(c);
        // There is no separator between bytes: 7, 65 and 200 give "0765200". A line cannot always
        // be split back, as "100100" is both 100, 100 and 10, 1, 0.
        if (b < 10)
            linea += '0';
        linea += QByteArray::number(b);
    }
    return linea + "\r\n";
}
} // namespace

Relevo::Relevo(bool modoServidor, ProgramasVnc &vnc, QObject *parent)
    : QObject(parent), modoServidor_(modoServidor), vnc_(vnc)
{
    for (Conexion *c : {&WskEnviar, &WskEnviar2, &WskRecibir, &WskRecibir2}) {
        c->SetReadLimit(kPendienteMaximo);
        // Data left waiting because the pair was not up or the destination was full announces
        // itself no more; these two signals set it moving again.
        connect(c, &Conexion::Connected, this, &Relevo::bombear);
        connect(c, &Conexion::SendProgress, this, &Relevo::bombear);
    }
    connect(&WskRecibir, &Conexion::ConnectionRequest, this, &Relevo::aceptarCliente);
    connect(&WskEnviar, &Conexion::ConnectionRequest, this, &Relevo::aceptarVisor);
    for (Conexion *c : {&WskRecibir2, &WskEnviar2}) {
        connect(c, &Conexion::ConnectionRequest, this, [this, c] {
            if (modoServidor_ && c->Accept())
                bombear();
        });
    }
    connect(&WskEnviar, &Conexion::DataArrival, this, &Relevo::deLocalARemoto);
    connect(&WskRecibir, &Conexion::DataArrival, this, &Relevo::deRemotoALocal);
    connect(&WskEnviar2, &Conexion::DataArrival, this, [this] { relevar(WskEnviar2, WskRecibir2); });
    connect(&WskRecibir2, &Conexion::DataArrival, this, [this] { relevar(WskRecibir2, WskEnviar2); });
    // Only the first pair ends the session; a close on the second pair alone has no handler here.
    connect(&WskEnviar, &Conexion::CloseEvent, this, [this] { finSesion(WskEnviar); });
    connect(&WskRecibir, &Conexion::CloseEvent, this, [this] { finSesion(WskRecibir); });
    connect(&WskEnviar, &Conexion::Connected, this, [this] { esperaServidorLocal_.invalidate(); });
    connect(&WskEnviar, &Conexion::Error, this, &Relevo::errorLocal);
    connect(&WskRecibir, &Conexion::Error, this, &Relevo::Mensaje);
    // One turned-away customer knocks on both ports: the first says it.
    connect(&WskRecibir, &Conexion::Rechazada, this, &Relevo::Mensaje);
}

bool Relevo::PrimerParActivo() const { return activa(WskEnviar) && activa(WskRecibir); }

void Relevo::Iniciar(const QString &direccion, const PuertosRelevo &puertos, const QString &codigo)
{
    // Kept because local connections, retries and listening again after a session all need the
    // ports later.
    puertos_ = puertos;
    for (Conexion *c : {&WskEnviar, &WskEnviar2, &WskRecibir, &WskRecibir2})
        c->Close();
    if (modoServidor_) {
        WskRecibir.ExigirCodigo(codigo);
        WskRecibir2.ExigirCodigo(codigo);
        emit Mensaje(QStringLiteral("Estableciendo modo servidor..."));
        emit Mensaje(QStringLiteral("A la espera del cliente"));
        escuchar();
        return;
    }
    // Comes before ClaveServidor is read below. A server that fails to start is reported, but the
    // connection to the technician is still attempted.
    if (!vnc_.ServidorIniciado()) {
        emit Mensaje(QStringLiteral("Iniciando servicio VNC en local..."));
        if (!vnc_.IniciarServidor(puertos_.vnc))
            emit Mensaje(QStringLiteral("No se ha podido iniciar el servicio VNC en local."));
    }
    // The server's password goes to the technician once it has proved the code.
    WskRecibir.ExigirCodigo(codigo, vnc_.ClaveServidor().toLatin1());
    WskRecibir2.ExigirCodigo(codigo);
    emit Mensaje(QStringLiteral("Estableciendo conexión con el servidor..."));
    WskRecibir.Connect(direccion, puertos_.sesion);
    WskRecibir2.Connect(direccion, puertos_.sesion2);
}

void Relevo::escuchar()
{
    // Local programs reach the technician's relay from this computer only; the customer
    // comes from outside.
    WskEnviar.Listen(puertos_.vnc, QHostAddress::LocalHost);
    WskEnviar2.Listen(puertos_.auxiliar, QHostAddress::LocalHost);
    WskRecibir.Listen(puertos_.sesion, QHostAddress::Any);
    WskRecibir2.Listen(puertos_.sesion2, QHostAddress::Any);
}

void Relevo::aceptarCliente()
{
    if (!modoServidor_ || !WskRecibir.Accept())
        return;
    // The block log counts afresh for each customer.
    contadorBloques_ = 0;
    // The secret received is the password of the customer's server, handed to the viewer. The
    // viewer connects to the local port, which leads to aceptarVisor.
    if (!vnc_.IniciarVisor(puertos_.vnc, QString::fromLatin1(WskRecibir.SobreRecibido())))
        qCInfo(lcRelevo, "viewer not started");
    bombear();
}

void Relevo::aceptarVisor()
{
    if (!modoServidor_)
        return;
    emit Mensaje(QStringLiteral("Conexion aceptada."));
    if (!WskEnviar.Accept())
        return;
    // Sent before bombear, so that it goes ahead of anything the viewer has already written.
    WskRecibir.SendData(kConectar);
    bombear();
}

void Relevo::conectarLocal()
{
    // Starts the period in which errorLocal tries again instead of reporting.
    esperaServidorLocal_.start();
    WskEnviar.Connect(QStringLiteral("127.0.0.1"), puertos_.vnc);
    WskEnviar2.Connect(QStringLiteral("127.0.0.1"), puertos_.auxiliar);
}

void Relevo::errorLocal(const QString &descripcion)
{
    // The server this run started may not listen yet: it is tried again for a while.
    if (!modoServidor_ && esperaServidorLocal_.isValid() && vnc_.ServidorIniciado()
        && esperaServidorLocal_.elapsed() < kEsperaServidorLocalMs) {
        // Each failure arms one new attempt, so tries repeat until one connects or
        // kEsperaServidorLocalMs has passed. The state is checked again when the timer fires,
        // because the session may have ended or the connection come up meanwhile.
        QTimer::singleShot(250, this, [this] {
            if (esperaServidorLocal_.isValid() && WskEnviar.State() == ConError && activa(WskRecibir))
                WskEnviar.Connect(QStringLiteral("127.0.0.1"), puertos_.vnc);
        });
        return;
    }
    // From here on no retry is armed, and the error reaches the message list.
    esperaServidorLocal_.invalidate();
    emit Mensaje(descripcion);
}

void Relevo::bombear()
{
    deLocalARemoto();
    deRemotoALocal();
    relevar(WskEnviar2, WskRecibir2);
    relevar(WskRecibir2, WskEnviar2);
}

void Relevo::deLocalARemoto()
{
    // Until the pair is up the data waits in the local connection.
    while (PrimerParActivo() && WskEnviar.BytesReceived() > 0 && WskRecibir.BytesToSend() < kPendienteMaximo) {
        // The limit is tested before the read, so the unsent data may pass it by up to one block:
        // 1048575 bytes waiting plus 65536 make 1114111.
        const QByteArray bloque = WskEnviar.GetData(kBloqueMaximo);
        if (!WskRecibir.SendData(bloque))
            return;
        registrarBloque(bloque);
    }
}

void Relevo::deRemotoALocal()
{
    // Unlike the other directions, this one reads even while the pair is down: kConectar reaches
    // the customer before its local side is connected, and would otherwise never be seen.
    while (WskRecibir.BytesReceived() > 0) {
        const bool relevado = PrimerParActivo();
        if (relevado && WskEnviar.BytesToSend() >= kPendienteMaximo)
            return; // resumes once the local program has taken some
        // What the other side sends before the pair is up is taken and not relayed.
        const QByteArray bloque = WskRecibir.GetData(kBloqueMaximo);
        if (relevado)
            WskEnviar.SendData(bloque);
        if (bloque == kConectar)
            conectarLocal();
    }
}

void Relevo::relevar(Conexion &origen, Conexion &destino)
{
    // While a condition fails the data stays in `origen`, and a later bombear or arrival takes it
    // up.
    while (PrimerParActivo() && destino.State() == Conectada && origen.BytesReceived() > 0
           && destino.BytesToSend() < kPendienteMaximo) {
        if (!destino.SendData(origen.GetData(kBloqueMaximo)))
            return;
    }
}

void Relevo::finSesion(Conexion &cerrada)
{
    // What the closing side sent last still goes through.
    Conexion &otra = &cerrada == &WskEnviar ? WskRecibir : WskEnviar;
    // No kPendienteMaximo here: the connections are closed right after, so what is not moved now
    // would be lost.
    while (PrimerParActivo() && cerrada.BytesReceived() > 0 && otra.State() == Conectada) {
        const QByteArray bloque = cerrada.GetData(kBloqueMaximo);
        otra.SendData(bloque);
        if (&cerrada == &WskEnviar)
            registrarBloque(bloque);
    }
    for (Conexion *c : {&WskEnviar, &WskEnviar2, &WskRecibir, &WskRecibir2})
        c->Close();
    // The customer does not connect again by itself; that takes a new Iniciar.
    if (!modoServidor_)
        return;
    WskRecibir.Listen(puertos_.sesion, QHostAddress::Any);
    WskRecibir2.Listen(puertos_.sesion2, QHostAddress::Any);
    WskEnviar.Listen(puertos_.vnc, QHostAddress::LocalHost);
    WskEnviar2.Listen(puertos_.auxiliar, QHostAddress::LocalHost);
    contadorBloques_ = 0;
}

void Relevo::registrarBloque(const QByteArray &bloque)
{
    // Counts every block but logs only the first five, so ContadorBloques goes on rising after the
    // log has stopped.
    if (++contadorBloques_ > 5)
        return;
    QFile log(fs::programFile(QStringLiteral("log.txt")));
    // A new log is readable by its owner only: it holds what the screen showed.
    if (!log.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // A log that cannot be opened does not hold up the relay; the block has been counted and
        // is not tried again.
        qCWarning(lcRelevo) << "block log not written:" << log.errorString();
        return;
    }
    log.write(lineaDeBloque(bloque));
}

} // namespace nubrisca
