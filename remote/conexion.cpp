#include "remote/conexion.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace nubrisca {

Conexion::Conexion(QObject *parent) : QObject(parent) { }

Conexion::~Conexion()
{
    release();
    delete pending_;
}

int Conexion::State() const
{
    if (server_ && server_->isListening())
        return Escuchando;
    if (!socket_)
        return closedState_;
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
        while (server_ && server_->hasPendingConnections()) {
            QTcpSocket *peticion = server_->nextPendingConnection();
            peticion->setParent(this);
            pending_ = peticion;
            emit ConnectionRequest();
            if (pending_ == peticion) { // not accepted
                pending_ = nullptr;
                peticion->abort();
                peticion->deleteLater();
            }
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
    adopt(socket);
    socket->connectToHost(host, port);
}

bool Conexion::Accept()
{
    QTcpSocket *peticion = pending_;
    if (!peticion)
        return false;
    pending_ = nullptr;
    release(); // listening stops: the next peer is refused
    remoteHost_ = peticion->peerAddress().toString();
    remotePort_ = peticion->peerPort();
    adopt(peticion);
    return true;
}

void Conexion::Close() { release(); }

bool Conexion::SendData(const QByteArray &data)
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    return socket_->write(data) == data.size();
}

QByteArray Conexion::GetData(qint64 maxBytes)
{
    if (!socket_)
        return {};
    return maxBytes < 0 ? socket_->readAll() : socket_->read(maxBytes);
}

qint64 Conexion::BytesReceived() const { return socket_ ? socket_->bytesAvailable() : 0; }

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
    socket->setReadBufferSize(readLimit_);
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit Connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { emit DataArrival(socket->bytesAvailable()); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { emit SendProgress(); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { onSocketError(); });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (closedState_ == Cerrando)
            emit CloseEvent();
    });
}

void Conexion::onSocketError()
{
    if (!socket_)
        return;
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
    if (server_) {
        server_->close();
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

} // namespace nubrisca
