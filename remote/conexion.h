#pragma once
// One TCP connection of Nubrisca's window, listening or connected, with the state codes its
// labels show and its code tests:
//
//   Conexion WskRecibir;
//   WskRecibir.Listen(6000, QHostAddress::Any);   // state 2
//   connect(&WskRecibir, &Conexion::ConnectionRequest, [&] { WskRecibir.Accept(); });
//   ...                                           // state 7 once accepted
//   WskRecibir.SendData(bloque);
//
// Accepting takes one pending connection and stops listening, so a second peer is refused
// until the connection listens again. A request that is not accepted in its handler is closed.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace nubrisca {

// State codes shown in the labels and tested by the relay.
enum EstadoConexion : int {
    Cerrada = 0,
    Abierta = 1,
    Escuchando = 2,
    Pendiente = 3,
    Resolviendo = 4,
    Resuelta = 5,
    Conectando = 6,
    Conectada = 7,
    Cerrando = 8, // the peer has closed; data already received can still be read
    ConError = 9,
};

class Conexion : public QObject {
    Q_OBJECT
public:
    explicit Conexion(QObject *parent = nullptr);
    ~Conexion() override;

    int State() const;

    // Listens on `port` of `address` (127.0.0.1 for local programs, any address for peers
    // that come from outside). False, with Error raised, when the port cannot be taken.
    bool Listen(quint16 port, const QHostAddress &address);
    // The port listened on or connected from (useful when Listen was given 0).
    quint16 LocalPort() const;
    // Starts connecting; Connect or Error follows.
    void Connect(const QString &host, quint16 port);
    QString RemoteHost() const { return remoteHost_; }
    quint16 RemotePort() const { return remotePort_; }
    // Accepts the pending request: only valid inside a ConnectionRequest handler.
    bool Accept();
    // Closes at once (state 0). Data not yet sent is still delivered to the peer.
    void Close();

    // Queues `data` for sending; false when not connected.
    bool SendData(const QByteArray &data);
    // Reads up to `maxBytes` of what has arrived (all of it when negative).
    QByteArray GetData(qint64 maxBytes = -1);
    qint64 BytesReceived() const;
    // Bytes queued by SendData and not yet handed to the system.
    qint64 BytesToSend() const;
    // Largest amount read from the system and not yet taken with GetData (0: no limit).
    // Beyond it the system holds the data back, so a slow reader slows the sender.
    void SetReadLimit(qint64 bytes);

signals:
    void ConnectionRequest();
    void Connected();
    // Data has arrived; `bytes` is what can now be read.
    void DataArrival(qint64 bytes);
    // Data queued by SendData was handed to the system.
    void SendProgress();
    // The peer has closed the connection (state 8).
    void CloseEvent();
    void Error(const QString &description);

private:
    void adopt(QTcpSocket *socket);
    void release();
    void onSocketError();

    QTcpServer *server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    QTcpSocket *pending_ = nullptr;
    QString remoteHost_;
    quint16 remotePort_ = 0;
    qint64 readLimit_ = 0;
    int closedState_ = Cerrada; // the state once no socket or server is left
};

} // namespace nubrisca
