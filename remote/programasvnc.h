#pragma once
// The two outside remote-desktop programs of a session: the server on the customer's
// computer, which lets only programs of that computer in and only with a password made for
// this run, and the viewer on the technician's. Each is named by a setting (a program on
// PATH or a full path):
//
//   server  <ServidorVNC> -display <$DISPLAY> -localhost -rfbport <port>
//                         -passwdfile rm:<file> -forever -quiet
//   viewer  <VisorVNC> 127.0.0.1::<port>            with VNC_PASSWORD in its environment
//
// The server's password is written into a file of a folder readable by this user alone (in
// the session's runtime folder), which the server removes once it has read it; it is never on
// a command line. The server is
// a child of this program: it is stopped when asked, and ends with it.
#include "platform/shell/childprogram.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace nubrisca {

class ProgramasVnc {
public:
    ProgramasVnc(QString servidor, QString visor);
    ~ProgramasVnc();

    // Starts the server on local port `puerto` with a new password; false when it cannot be
    // found or started.
    bool IniciarServidor(quint16 puerto);
    bool ServidorIniciado() const { return servidor_.running(); }
    // The password of the running server ("" when none runs).
    QString ClaveServidor() const;
    // Asks the server to end, then ends it; nothing when none runs.
    void CerrarServidor();
    // Starts the viewer on local port `puerto`, without waiting for it; it authenticates
    // with `clave` (the viewer asks for it when empty).
    bool IniciarVisor(quint16 puerto, const QString &clave = {});

    // The arguments of each program.
    static QStringList ArgumentosServidor(quint16 puerto, const QString &ficheroClave);
    static QStringList ArgumentosVisor(quint16 puerto);
    // The program a setting names: a path as it stands, a name looked up on PATH; "" when
    // there is no such program.
    static QString Programa(const QString &ajuste);
    // A one-time password for the server: eight letters and digits (the remote-desktop
    // password takes eight characters), drawn at random.
    static QString NuevaClave();

private:
    QString programaServidor_;
    QString programaVisor_;
    shell::ChildProgram servidor_;
    QString clave_;
    std::unique_ptr<QTemporaryDir> carpetaClave_;
};

} // namespace nubrisca
