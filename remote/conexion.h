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
//
// A connection to the other Nubrisca demands the session code (pruebasesion.h):
//
//   WskRecibir.ExigirCodigo(codigo);
//
// From then on a peer is only heard once both ends have proved the code. Listening, each
// newcomer proves it while listening goes on (so one that says nothing blocks nobody);
// ConnectionRequest comes only for one that did, and the others are turned away with
// Rechazada. Connecting, the state stays "connecting" until the other end has proved it;
// Connected follows only then, and otherwise Error and CodigoNoAceptado. Nothing is sent or
// read before that.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace nubrisca {

class PruebaSesion;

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

    // Both ends must prove `codigo` before anything passes; `sobre` (at most
    // PruebaSesion::kSobreMaximo bytes) goes sealed to the proved peer. Kept across Listen
    // and Connect. An empty or malformed code admits nobody.
    void ExigirCodigo(const QString &codigo, const QByteArray &sobre = {});
    // What the proved peer handed over (see PruebaSesion).
    QByteArray SobreRecibido() const { return sobreRecibido_; }
    // How long a peer has to prove the code.
    static constexpr int kEsperaPruebaMs = 15000;
    // How many newcomers may be proving the code at once; a further one closes the oldest.
    static constexpr int kAspirantesMaximo = 8;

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
    // Connecting: the other end did not prove the session code (Error says so too).
    void CodigoNoAceptado();
    // Listening: a peer that did not prove the session code was closed; the text says who.
    void Rechazada(const QString &texto);

private:
    struct Aspirante;

    void adopt(QTcpSocket *socket);
    void release();
    void onSocketError();
    void nuevoAspirante(QTcpSocket *socket);
    void avanzarAspirante(Aspirante *a);
    void rechazar(Aspirante *a);
    void ofrecer(QTcpSocket *socket, const QByteArray &sobre);
    void empezarPrueba();
    void avanzarPrueba();
    void pruebaFallida(const QString &motivo);
    void avisarDatosPendientes();

    QTcpServer *server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    QTcpSocket *pending_ = nullptr;
    QString remoteHost_;
    quint16 remotePort_ = 0;
    qint64 readLimit_ = 0;
    int closedState_ = Cerrada; // the state once no socket or server is left

    bool exigeCodigo_ = false;
    QString codigo_;
    QByteArray sobre_;
    QByteArray sobreRecibido_;
    QByteArray sobrePendiente_; // of the request being offered
    std::vector<std::unique_ptr<Aspirante>> aspirantes_;
    std::unique_ptr<PruebaSesion> prueba_; // while a connection being made proves the code
    QTimer *esperaPrueba_ = nullptr;
};

} // namespace nubrisca
