#pragma once
// The relayed remote-desktop session: two pairs of connections, each joining a local program
// (the remote-desktop server on the customer's computer, the viewer on the technician's)
// with the other Nubrisca, so that only the customer connects out.
//
//   nubrisca::ProgramasVnc vnc(servidor, visor);
//   nubrisca::Relevo relevo(/*modoServidor=*/true, vnc);
//   connect(&relevo, &nubrisca::Relevo::Mensaje, lista, &QListWidget::addItem);
//   relevo.Iniciar({}, nubrisca::PuertosRelevo{}, codigo); // the technician listens
//
// Both connections to the other Nubrisca demand the session code (conexion.h): the
// technician admits only a customer that proved it, and the customer relays only to a
// technician that proved it. The customer's remote-desktop server takes a one-time password,
// which goes sealed to the proved technician alone and from there to its viewer.
//
// Bytes pass unchanged in both directions. The technician tells the customer that a viewer
// is waiting with the message "[CONECTAR]"; the customer then connects its local side. The
// first five blocks that the local program sends in a session are written to "log.txt" in
// the program folder. When the local program or the other Nubrisca closes, the session ends:
// the technician listens again for the next customer.
#include "remote/conexion.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace nubrisca {

class ProgramasVnc;

struct PuertosRelevo {
    quint16 vnc = 5901; // WskEnviar: the local remote-desktop program (127.0.0.1 only)
    quint16 auxiliar = 5500; // WskEnviar2: a local program of the second pair (127.0.0.1 only)
    quint16 sesion = 6000; // WskRecibir: where the technician listens and the customer connects
    quint16 sesion2 = 6001; // WskRecibir2
};

class Relevo : public QObject {
    Q_OBJECT
public:
    // The control message of the technician.
    static inline const QByteArray kConectar = QByteArrayLiteral("[CONECTAR]");
    // A relay reads at most this much at a time, and stops reading while the connection it
    // writes to holds as much unsent.
    static constexpr qint64 kBloqueMaximo = 64 * 1024;
    static constexpr qint64 kPendienteMaximo = 1024 * 1024;
    // How long the customer keeps trying its own remote-desktop server, which may still be
    // starting when the technician's viewer is ready.
    static constexpr int kEsperaServidorLocalMs = 15000;

    Relevo(bool modoServidor, ProgramasVnc &vnc, QObject *parent = nullptr);

    // Starts the session: the technician listens on the ports; the customer starts the
    // remote-desktop server (once per run) and connects to `direccion`. Both ends demand
    // `codigo`.
    void Iniciar(const QString &direccion, const PuertosRelevo &puertos, const QString &codigo);

    Conexion WskEnviar;
    Conexion WskEnviar2;
    Conexion WskRecibir;
    Conexion WskRecibir2;

    int ContadorBloques() const { return contadorBloques_; }
    // Whether the first pair is up: both connections connected or closed by the peer with
    // data still to deliver.
    bool PrimerParActivo() const;

signals:
    // A line for the session's message list.
    void Mensaje(const QString &texto);

private:
    void escuchar();
    void aceptarCliente();
    void aceptarVisor();
    void conectarLocal();
    void errorLocal(const QString &descripcion);
    // Moves what is waiting, in every direction that may move now.
    void bombear();
    void deLocalARemoto();
    void deRemotoALocal();
    void relevar(Conexion &origen, Conexion &destino);
    void finSesion(Conexion &cerrada);
    void registrarBloque(const QByteArray &bloque);

    bool modoServidor_;
    ProgramasVnc &vnc_;
    PuertosRelevo puertos_;
    int contadorBloques_ = 0;
    QElapsedTimer esperaServidorLocal_;
};

} // namespace nubrisca
