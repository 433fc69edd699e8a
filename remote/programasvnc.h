#pragma once
// The two outside remote-desktop programs of a session: the server on the customer's
// computer, which lets only programs of that computer in, and the viewer on the
// technician's. Each is named by a setting (a program on PATH or a full path):
//
//   server  <ServidorVNC> -display <$DISPLAY> -localhost -rfbport <port> -nopw -forever -quiet
//   viewer  <VisorVNC> 127.0.0.1::<port>
//
// The server is a child of this program: it is stopped when asked, and ends with it.
#include "platform/shell/childprogram.h"

#include <QString>
#include <QStringList>

namespace nubrisca {

class ProgramasVnc {
public:
    ProgramasVnc(QString servidor, QString visor);

    // Starts the server on local port `puerto`; false when it cannot be found or started.
    bool IniciarServidor(quint16 puerto);
    bool ServidorIniciado() const { return servidor_.running(); }
    // Asks the server to end, then ends it; nothing when none runs.
    void CerrarServidor();
    // Starts the viewer on local port `puerto`, without waiting for it.
    bool IniciarVisor(quint16 puerto);

    // The arguments of each program.
    static QStringList ArgumentosServidor(quint16 puerto);
    static QStringList ArgumentosVisor(quint16 puerto);
    // The program a setting names: a path as it stands, a name looked up on PATH; "" when
    // there is no such program.
    static QString Programa(const QString &ajuste);

private:
    QString programaServidor_;
    QString programaVisor_;
    shell::ChildProgram servidor_;
};

} // namespace nubrisca
