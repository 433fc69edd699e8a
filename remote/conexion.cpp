/*
 * Wraps one TCP connection, made or accepted, and keeps its traffic back until the session code is
 * proved, if one is demanded. Incoming sockets go through a list of newcomers, each with its own
 * proof and timer, and a proved one is offered through ConnectionRequest; without a code they are
 * offered directly. An outgoing socket is adopted first and proves the code in place, with prueba_
 * set meanwhile. Both paths end in socket_, whose signals adopt() translates. release() is the
 * common reset that Listen, Connect, Accept and Close go through.
 */
#include "remote/conexion.h"

#include "remote/pruebasesion.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

Q_LOGGING_CATEGORY(lcConexion, "zvk.nubrisca.connection")

namespace nubrisca {

namespace {
const QString kCodigoNoCoincide = QStringLiteral("El código de sesión no coincide con el del servicio de ayuda.");
const QString kCodigoNoValido = QStringLiteral("El código de sesión no es válido.");
const QString kSinPrueba = QStringLiteral("El servicio de ayuda no ha comprobado el código de sesión.");
// What a newcomer may have waiting before it has proved anything.
constexpr qint64 kLecturaAspirante = 4096;

// A listener on both IP versions can see an IPv4 peer as an IPv4-mapped IPv6 address. Converting
// it back gives the plain dotted form for the log and the Rechazada text.
QString direccionDe(const QTcpSocket *s)
{
    bool v4 = false;
    const quint32 ip = s->peerAddress().toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : s->peerAddress().toString();
}
} // namespace

// A newcomer that has yet to prove the session code.
struct Conexion::Aspirante {
    // A plain pointer: the socket is a child of the Conexion, so whoever removes the entry must
    // hand the socket on or delete it.
    QTcpSocket *socket = nullptr;
    std::unique_ptr<PruebaSesion> prueba;
    QString direccion;
    QTimer *espera = nullptr;
};

Conexion::Conexion(QObject *parent) : QObject(parent)
{
    esperaPrueba_ = new QTimer(this);
    esperaPrueba_->setSingleShot(true);
    connect(esperaPrueba_, &QTimer::timeout, this, [this] {
        if (prueba_)
            pruebaFallida(kSinPrueba);
    });
}

void Conexion::ExigirCodigo(const QString &codigo, const QByteArray &sobre)
{
    // release() leaves these three fields alone, so the demand holds for every later Listen and
    // Connect of this object.
    exigeCodigo_ = true;
    codigo_ = codigo;
    sobre_ = sobre;
}

Conexion::~Conexion()
{
    release();
    // Set only while a request is being offered. release() does not touch it, so it is deleted
    // here.
    delete pending_;
}

// A listening server decides before any socket does. Once the socket is unconnected the answer
// comes from closedState_: after the peer closes it gives 8, with the socket kept for reading,
// until release() sets it to 0.
int Conexion::State() const
{
    if (server_ && server_->isListening())
        return Escuchando;
    if (!socket_)
        return closedState_;
    if (prueba_)
        return Conectando; // until the other end has proved the code
    switch (socket_->state()) {
    case QAbstractSocket::HostLookupState:
        return Resolviendo;
    case QAbstractSocket::ConnectingState:
        return Conectando;
    case QAbstractSocket::ConnectedState:
        return Conectada;
    case QAbstractSocket::ClosingState:
        return Cerrando;
    case QAbstractSocket::BoundState:
        return Abierta;
    default:
        return closedState_;
    }
}

bool Conexion::Listen(quint16 port, const QHostAddress &address)
{
    release();
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // The handler of ConnectionRequest may call Accept(), which releases the server, so
        // server_ is tested again before each further connection.
        while (server_ && server_->hasPendingConnections()) {
            QTcpSocket *peticion = server_->nextPendingConnection();
            // Sockets from nextPendingConnection() are children of the server and would be deleted
            // with it. The new parent lets an accepted one outlive the listener.
            peticion->setParent(this);
            if (exigeCodigo_)
                nuevoAspirante(peticion);
            else
                ofrecer(peticion, {});
        }
    });
    if (!server_->listen(address, port)) {
        const QString motivo = server_->errorString();
        delete server_;
        server_ = nullptr;
        closedState_ = ConError;
        emit Error(motivo);
        return false;
    }
    closedState_ = Cerrada;
    return true;
}

quint16 Conexion::LocalPort() const
{
    if (server_ && server_->isListening())
        return server_->serverPort();
    return socket_ ? socket_->localPort() : 0;
}

void Conexion::Connect(const QString &host, quint16 port)
{
    release();
    remoteHost_ = host;
    remotePort_ = port;
    auto *socket = new QTcpSocket(this);
    // Adopted before connecting, so that no signal of the attempt, not even an early failure,
    // comes before its handler.
    adopt(socket);
    socket->connectToHost(host, port);
}

bool Conexion::Accept()
{
    QTcpSocket *peticion = pending_;
    if (!peticion)
        return false;
    // Clearing pending_ is what tells ofrecer() that the request was taken; otherwise it would
    // abort the socket on return.
    pending_ = nullptr;
    const QByteArray sobre = sobrePendiente_;
    release(); // listening stops: the next peer is refused
    // Set after release(), which clears sobreRecibido_.
    sobreRecibido_ = sobre;
    remoteHost_ = peticion->peerAddress().toString();
    remotePort_ = peticion->peerPort();
    adopt(peticion);
    // Bytes that came in before adopt() connected readyRead would otherwise go unannounced.
    avisarDatosPendientes();
    return true;
}

void Conexion::Close() { release(); }

bool Conexion::SendData(const QByteArray &data)
{
    // During the proof the stream belongs to the proof messages; data written now would land among
    // them.
    if (!socket_ || prueba_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    return socket_->write(data) == data.size();
}

QByteArray Conexion::GetData(qint64 maxBytes)
{
    if (!socket_ || prueba_)
        return {};
    return maxBytes < 0 ? socket_->readAll() : socket_->read(maxBytes);
}

qint64 Conexion::BytesReceived() const { return socket_ && !prueba_ ? socket_->bytesAvailable() : 0; }

qint64 Conexion::BytesToSend() const { return socket_ ? socket_->bytesToWrite() : 0; }

void Conexion::SetReadLimit(qint64 bytes)
{
    readLimit_ = bytes;
    if (socket_)
        socket_->setReadBufferSize(bytes);
}

void Conexion::adopt(QTcpSocket *socket)
{
    socket_ = socket;
    closedState_ = Cerrada;
    // Also replaces the small buffer that a newcomer's socket was given. The value 0 lifts the
    // limit.
    socket->setReadBufferSize(readLimit_);
    // The option needs an open connection: an accepted socket has one already, an outgoing one
    // gets the option in its connected handler.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (exigeCodigo_)
            empezarPrueba();
        else
            emit Connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (prueba_)
            avanzarPrueba();
        else
            emit DataArrival(socket->bytesAvailable());
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { emit SendProgress(); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { onSocketError(); });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Qt reports a close by the peer as an error first and then as disconnected, so
        // onSocketError() has set Cerrando by now. Other failures have raised Error and give no
        // CloseEvent.
        if (closedState_ == Cerrando)
            emit CloseEvent();
    });
}

void Conexion::onSocketError()
{
    if (!socket_)
        return;
    // The proof starts only after the TCP connection is made, so a refused connection does not
    // come this way but ends in the plain Error below.
    if (prueba_) {
        pruebaFallida(kSinPrueba); // closed or failed before proving anything
        return;
    }
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        // An orderly close by the peer: what it sent stays readable. CloseEvent follows.
        closedState_ = Cerrando;
        return;
    }
    closedState_ = ConError;
    emit Error(socket_->errorString());
}

void Conexion::release()
{
    for (const auto &a : aspirantes_) {
        // Disconnected before abort(), whose disconnected signal would call rechazar() and erase
        // from the vector during this loop.
        disconnect(a->socket, nullptr, this, nullptr);
        a->socket->abort();
        a->socket->deleteLater();
    }
    aspirantes_.clear();
    prueba_.reset();
    esperaPrueba_->stop();
    sobreRecibido_.clear();
    if (server_) {
        server_->close();
        // Deleted later because Accept() gets here from inside the server's own newConnection
        // signal.
        server_->deleteLater();
        server_ = nullptr;
    }
    if (socket_) {
        QTcpSocket *socket = socket_;
        socket_ = nullptr;
        disconnect(socket, nullptr, this, nullptr);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
            // What was queued still reaches the peer; the socket goes once it is sent.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
    closedState_ = Cerrada;
}

void Conexion::ofrecer(QTcpSocket *peticion, const QByteArray &sobre)
{
    // The offer lasts as long as the signal: a handler has to call Accept() before it returns. The
    // envelope is kept beside the socket for Accept() to pick up.
    pending_ = peticion;
    sobrePendiente_ = sobre;
    emit ConnectionRequest();
    if (pending_ == peticion) { // not accepted
        pending_ = nullptr;
        peticion->abort();
        peticion->deleteLater();
    }
    sobrePendiente_.clear();
}

void Conexion::nuevoAspirante(QTcpSocket *socket)
{
    // The oldest newcomer makes room: one that proves the code does so at once, so a crowd
    // of silent ones cannot keep it out.
    if (static_cast<int>(aspirantes_.size()) >= kAspirantesMaximo)
        rechazar(aspirantes_.front().get());
    auto nuevo = std::make_unique<Aspirante>();
    Aspirante *a = nuevo.get();
    a->socket = socket;
    a->prueba = std::make_unique<PruebaSesion>(PruebaSesion::Papel::Tecnico, codigo_, sobre_);
    a->direccion = direccionDe(socket);
    // A child of the socket, so deleting the socket takes the timer along.
    a->espera = new QTimer(socket);
    a->espera->setSingleShot(true);
    aspirantes_.push_back(std::move(nuevo));
    // Bounds what a peer can make this side hold before it has proved the code.
    socket->setReadBufferSize(kLecturaAspirante);
    connect(socket, &QTcpSocket::readyRead, this, [this, a] { avanzarAspirante(a); });
    connect(socket, &QTcpSocket::disconnected, this, [this, a] { rechazar(a); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, a] { rechazar(a); });
    connect(a->espera, &QTimer::timeout, this, [this, a] { rechazar(a); });
    a->espera->start(kEsperaPruebaMs);
    // Bytes that arrived before the handler was connected raise no second readyRead.
    if (socket->bytesAvailable() > 0)
        avanzarAspirante(a);
}

void Conexion::avanzarAspirante(Aspirante *a)
{
    // The entry is looked up by address before `a` is used, so a call for a newcomer already
    // removed does nothing.
    const auto es = [a](const std::unique_ptr<Aspirante> &p) { return p.get() == a; };
    const auto it = std::find_if(aspirantes_.begin(), aspirantes_.end(), es);
    if (it == aspirantes_.end())
        return;
    QTcpSocket *s = a->socket;
    PruebaSesion &prueba = *a->prueba;
    // Takes no more than the proof asks for. If it wants 32 bytes and 40 have arrived, the other 8
    // stay in the socket for GetData() after acceptance.
    while (prueba.Estado() == PruebaSesion::EnCurso && prueba.Pendientes() > 0 && s->bytesAvailable() > 0) {
        const QByteArray respuesta = prueba.Recibir(s->read(prueba.Pendientes()));
        if (!respuesta.isEmpty())
            s->write(respuesta);
    }
    if (prueba.Estado() == PruebaSesion::Fallida) {
        rechazar(a);
        return;
    }
    if (prueba.Estado() != PruebaSesion::Probada)
        return;
    // Taken off the list before the offer: Accept() calls release(), which aborts every newcomer
    // still listed. The local owner keeps `prueba` valid until ofrecer() has its envelope.
    const std::unique_ptr<Aspirante> probado = std::move(*it);
    aspirantes_.erase(it);
    disconnect(s, nullptr, this, nullptr);
    // The disconnect above covers the socket's signals only; deleting the timer stops its timeout
    // from reaching rechazar().
    delete probado->espera;
    qCInfo(lcConexion) << "peer proved the session code:" << probado->direccion;
    ofrecer(s, prueba.SobreRecibido());
}

void Conexion::rechazar(Aspirante *a)
{
    const auto es = [a](const std::unique_ptr<Aspirante> &p) { return p.get() == a; };
    const auto it = std::find_if(aspirantes_.begin(), aspirantes_.end(), es);
    if (it == aspirantes_.end())
        return;
    const std::unique_ptr<Aspirante> fuera = std::move(*it);
    aspirantes_.erase(it);
    // Without this, abort() would signal disconnected and enter rechazar() again for the same
    // newcomer.
    disconnect(fuera->socket, nullptr, this, nullptr);
    fuera->socket->abort();
    fuera->socket->deleteLater();
    qCInfo(lcConexion) << "peer turned away, session code not proved:" << fuera->direccion;
    emit Rechazada(QStringLiteral("Conexión rechazada desde %1: no ha dado el código de sesión.").arg(fuera->direccion));
}

void Conexion::empezarPrueba()
{
    prueba_ = std::make_unique<PruebaSesion>(PruebaSesion::Papel::Cliente, codigo_, sobre_);
    const QByteArray inicio = prueba_->Inicio();
    if (inicio.isEmpty()) {
        pruebaFallida(kCodigoNoValido);
        return;
    }
    socket_->write(inicio);
    esperaPrueba_->start(kEsperaPruebaMs);
    avanzarPrueba();
}

void Conexion::avanzarPrueba()
{
    // Both pointers are tested on each turn because pruebaFallida(), which a socket error can
    // reach, clears them.
    while (prueba_ && prueba_->Estado() == PruebaSesion::EnCurso && prueba_->Pendientes() > 0 && socket_
           && socket_->bytesAvailable() > 0) {
        const QByteArray respuesta = prueba_->Recibir(socket_->read(prueba_->Pendientes()));
        if (!respuesta.isEmpty())
            socket_->write(respuesta);
    }
    if (!prueba_ || prueba_->Estado() == PruebaSesion::EnCurso)
        return;
    if (prueba_->Estado() == PruebaSesion::Fallida) {
        pruebaFallida(kCodigoNoCoincide);
        return;
    }
    // The envelope is saved before the proof goes, and the proof goes before Connected, because
    // SendData() and GetData() refuse to work while prueba_ is set.
    sobreRecibido_ = prueba_->SobreRecibido();
    prueba_.reset();
    esperaPrueba_->stop();
    emit Connected();
    avisarDatosPendientes();
}

void Conexion::pruebaFallida(const QString &motivo)
{
    prueba_.reset();
    esperaPrueba_->stop();
    qCInfo(lcConexion) << "the other end did not prove the session code:" << remoteHost_ << remotePort_;
    if (QTcpSocket *s = socket_) {
        socket_ = nullptr;
        disconnect(s, nullptr, this, nullptr);
        s->abort();
        s->deleteLater();
    }
    // The state is set and the socket gone before the signals, so a handler sees ConError and may
    // close or connect again.
    closedState_ = ConError;
    emit Error(motivo);
    emit CodigoNoAceptado();
}

void Conexion::avisarDatosPendientes()
{
    // What arrived together with the end of the proof is read like any later arrival.
    QMetaObject::invokeMethod(
        this,
        [this, s = QPointer<QTcpSocket>(socket_)] {
            // Runs from the event loop, after the caller has finished. By then the socket may have
            // been replaced or its data read, and in either case nothing is announced.
            if (s && s == socket_ && !prueba_ && s->bytesAvailable() > 0)
                emit DataArrival(s->bytesAvailable());
        },
        Qt::QueuedConnection);
}

} // namespace nubrisca
