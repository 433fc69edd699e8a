// The relayed session between a technician's and a customer's relay in one process, over
// real sockets on free loopback ports, with a fake remote-desktop server and viewer.
#include "platform/fs/programdir.h"
#include "remote/programasvnc.h"
#include "remote/relevo.h"
#include "tests/remote/vncfalso.h"
#include "tests/support/localserver.h"
#include "tests/support/scripted.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace nubrisca;
using test::esperar;

namespace {

// The generator is seeded with the length itself, so two calls with different lengths give
// different data. The transfer test relies on this: its two directions differ in length by 3
// bytes, so a relay that sent data back to the side it came from would fail the digests.
QByteArray aleatorio(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(n);
    gen.fillRange(reinterpret_cast<quint32 *>(b.data()), n / 4);
    return b;
}

QByteArray md5(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex(); }

// Twelve digits shared by both ends. The test for a wrong code uses the same digits but for the
// last one, 4 instead of 5, so a comparison that stopped early would show.
const QString kCodigo = QStringLiteral("482019337605");
const QString kRechazada = QStringLiteral("Conexión rechazada desde 127.0.0.1: no ha dado el código de sesión.");

// Reads the log as one line per entry. The text ends with a line break, so split() yields one
// empty element after the last entry, and removeLast() drops it: "01\r\n" gives "01" and "", then
// just "01". A log that cannot be opened gives an empty list.
QStringList lineasDelLog()
{
    QFile f(fs::programFile(QStringLiteral("log.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

// One technician, listening from the constructor on, and the means to add customers to it. The
// members are built in the order they are declared, and that order matters: the program scripts
// are written into dir, the ProgramasVnc objects take the script paths, and the technician's relay
// takes its ProgramasVnc. The shell service takes ownership of shellFalso, which stays as a plain
// pointer to look at what was started.
class Sesion : public test::ScriptedTest {
protected:
    Sesion()
        : shellFalso(new test::ShellConVisor), shell(std::unique_ptr<shell::ShellService>(shellFalso)),
          servidorPrograma(test::programaQueEspera(dir, QStringLiteral("servidorvnc"))),
          visorPrograma(test::programaQueEspera(dir, QStringLiteral("visorvnc"))),
          vncTecnico(QStringLiteral("x11vnc"), visorPrograma), vncCliente(servidorPrograma, {}),
          tecnico(true, vncTecnico)
    {
        // The four ports are asked for together, so that they differ from each other.
        const std::vector<quint16> libres = test::freeLoopbackPorts(4);
        puertosTecnico.vnc = libres[0];
        puertosTecnico.auxiliar = libres[1];
        puertosTecnico.sesion = libres[2];
        puertosTecnico.sesion2 = libres[3];
        // Linked before Iniciar(), because the lines about server mode and waiting for the
        // customer are part of the list that a later test compares in full.
        connect(tecnico, mensajesTecnico);
        tecnico.Iniciar({}, puertosTecnico, kCodigo);
    }

    static void connect(Relevo &r, QStringList &lineas)
    {
        QObject::connect(&r, &Relevo::Mensaje, [&lineas](const QString &l) { lineas << l; });
    }

    // A customer of this test's technician, whose local programs are the fake servers.
    std::unique_ptr<Relevo> cliente(const QString &codigo = kCodigo)
    {
        // The two port sets share the session ports but not the local ones. On the technician's
        // side vnc and auxiliar are ports where local programs come in; on the customer's side
        // they are the ports of the fake servers that the relay itself connects to.
        auto c = std::make_unique<Relevo>(false, vncCliente);
        connect(*c, mensajesCliente);
        PuertosRelevo p;
        p.vnc = servidorVnc.puerto();
        p.auxiliar = servidorAuxiliar.puerto();
        p.sesion = puertosTecnico.sesion;
        p.sesion2 = puertosTecnico.sesion2;
        c->Iniciar(QStringLiteral("127.0.0.1"), p, codigo);
        return c;
    }

    // Waits for the whole road: customer accepted, viewer started and accepted, "[CONECTAR]"
    // sent, the customer's local side connected to the server.
    bool enMarcha(Relevo &c)
    {
        // The three conditions are waited for together because each end reaches its state at its
        // own moment. Tests write straight to the server's socket and to the viewer's after this,
        // so they must stop here when it returns false.
        return esperar(
            [&] { return c.PrimerParActivo() && tecnico.PrimerParActivo() && servidorVnc.conectado(); });
    }

    test::TempProgramDir dir;
    test::ShellConVisor *shellFalso;
    ui::ScopedService<shell::ShellService> shell;
    QString servidorPrograma;
    QString visorPrograma;
    test::ServidorVncFalso servidorVnc;
    test::ServidorVncFalso servidorAuxiliar;
    ProgramasVnc vncTecnico;
    ProgramasVnc vncCliente;
    PuertosRelevo puertosTecnico;
    Relevo tecnico;
    QStringList mensajesTecnico;
    QStringList mensajesCliente;
};

// Both directions are loaded at the same time, 5,242,880 bytes towards the viewer and 5,242,883
// towards the server, so that neither flow may hold up or mix with the other. The digests are
// compared in place of the contents to keep a failure readable.
TEST_F(Sesion, FiveMegabytesGoEachWayUnchanged)
{
    auto c = cliente();
    ASSERT_TRUE(enMarcha(*c));
    const QByteArray deEscritorio = aleatorio(5 * 1024 * 1024);
    const QByteArray deVisor = aleatorio(5 * 1024 * 1024 + 3);
    servidorVnc.cliente->write(deEscritorio);
    shellFalso->visor->write(deVisor);
    // The wait ends at "at least" the expected size, not at equality: if bytes were duplicated,
    // the loop would still end and the digests would show the difference.
    ASSERT_TRUE(esperar(
        [&] {
            return shellFalso->recibido.size() >= deEscritorio.size()
                && servidorVnc.recibido.size() >= deVisor.size();
        },
        30000))
        << shellFalso->recibido.size() << " " << servidorVnc.recibido.size();
    EXPECT_EQ(md5(shellFalso->recibido), md5(deEscritorio));
    EXPECT_EQ(md5(servidorVnc.recibido), md5(deVisor));

    // The server's last bytes before it closes still reach the viewer; then both sides end.
    servidorVnc.cliente->write("ultimo");
    // The close is asked for right after the write, so the last six bytes and the end of the
    // connection reach the relay almost together. The relay has to hand over what it holds before
    // it closes the viewer's side.
    servidorVnc.cliente->disconnectFromHost();
    ASSERT_TRUE(esperar([&] { return shellFalso->visor->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(shellFalso->recibido.endsWith("ultimo"));
    EXPECT_EQ(c->WskRecibir.State(), 0);
    EXPECT_TRUE(esperar([&] { return tecnico.WskRecibir.State() == 2; })) << "the technician listens again";
}

TEST_F(Sesion, TheProgramsStartWithTheirCommandLines)
{
    // Set before cliente(), because the customer starts the server program from there and its
    // -display argument has to repeat this value.
    qputenv("DISPLAY", ":7");
    auto c = cliente();
    ASSERT_TRUE(enMarcha(*c));
    const QStringList args = test::argumentosDe(servidorPrograma);
    EXPECT_EQ(args.mid(0, 5),
              (QStringList{"-display", ":7", "-localhost", "-rfbport", QString::number(servidorVnc.puerto())}));
    // The arguments are checked by position: 0 to 4 above, the option at 5, its value at 6 and the
    // rest from 7. The file's path changes from run to run, so just its start is compared. With
    // the prefix "rm:" x11vnc deletes the password file after reading it. value() gives an empty
    // string for a missing position, so a short list fails here instead of stopping the process.
    EXPECT_EQ(args.value(5), QStringLiteral("-passwdfile"));
    EXPECT_TRUE(args.value(6).startsWith(QStringLiteral("rm:/")));
    EXPECT_EQ(args.mid(7), (QStringList{"-forever", "-quiet"}));
    ASSERT_EQ(shellFalso->iniciados.size(), 1u);
    EXPECT_EQ(shellFalso->iniciados[0].programa, visorPrograma);
    // The double colon makes a VNC viewer take the number as a port and not as a display. As the
    // whole list is compared, this also proves that the password is not on the command line, where
    // other users of the machine could see it; it goes in the environment.
    EXPECT_EQ(shellFalso->iniciados[0].argumentos,
              QStringList{QStringLiteral("127.0.0.1::") + QString::number(puertosTecnico.vnc)});
    // The server's one-time password reached the technician's viewer, and only there.
    const QString clave = test::claveDe(servidorPrograma);
    ASSERT_EQ(clave.size(), 8);
    EXPECT_EQ(clave, vncCliente.ClaveServidor());
    EXPECT_EQ(shellFalso->iniciados[0].entorno, QStringList{QStringLiteral("VNC_PASSWORD=") + clave});
    EXPECT_EQ(mensajesTecnico,
              (QStringList{"Estableciendo modo servidor...", "A la espera del cliente", "Conexion aceptada."}));
    EXPECT_EQ(mensajesCliente,
              (QStringList{"Iniciando servicio VNC en local...", "Estableciendo conexión con el servidor..."}));
    EXPECT_TRUE(vncCliente.ServidorIniciado());
    vncCliente.CerrarServidor();
    EXPECT_FALSE(vncCliente.ServidorIniciado());
}

// The cases run one after another against the same technician, so each one also proves that the
// refusal before it left the technician listening. A case with a codigo uses a real customer
// relay; the others use a bare socket that sends envia.
TEST_F(Sesion, APeerWithoutTheCodeGetsNothingAndStartsNoViewer)
{
    const struct {
        const char *caso;
        QByteArray envia; // a peer written by hand
        const char *codigo; // or a customer with another code
    } casos[] = {
        {"the control message", "[CONECTAR]", nullptr},
        {"a whole stream", "[CONECTAR]RFB 003.008\n" + QByteArray(200, 'x'), nullptr},
        {"nothing, then closes", "", nullptr},
        {"a customer with another code", {}, "482019337604"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Emptied for each case, or the refusal of the previous one would satisfy the wait for
        // kRechazada below.
        mensajesTecnico.clear();
        if (c.codigo) {
            auto otro = cliente(QString::fromLatin1(c.codigo));
            ASSERT_TRUE(esperar([&] { return otro->WskRecibir.State() == 9; }));
            EXPECT_EQ(mensajesCliente.last(), QStringLiteral("El código de sesión no coincide con el del servicio de ayuda."));
            EXPECT_EQ(otro->WskEnviar.State(), 0);
        } else {
            QTcpSocket par;
            par.connectToHost(QHostAddress::LocalHost, puertosTecnico.sesion);
            ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::ConnectedState; }));
            par.write(c.envia);
            // With nothing to send, the peer has to leave by itself, and that too must be reported
            // as a refusal. In the other cases the technician is the one that closes.
            if (c.envia.isEmpty())
                par.disconnectFromHost();
            ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::UnconnectedState; }))
                << "the technician closes at once";
            // Bytes received before a close can still be read from the socket after it, so an
            // empty result here means that none came.
            EXPECT_EQ(par.readAll(), QByteArray()) << "not a byte back";
        }
        ASSERT_TRUE(esperar([&] { return mensajesTecnico.contains(kRechazada); }))
            << mensajesTecnico.join('\n').toStdString();
        EXPECT_TRUE(shellFalso->iniciados.empty()) << "no viewer";
        EXPECT_FALSE(servidorVnc.conectado());
        EXPECT_EQ(tecnico.WskRecibir.State(), 2) << "still waiting for the customer";
    }
    // The customer with the code still comes in.
    auto c = cliente();
    EXPECT_TRUE(enMarcha(*c));
}

// The technician stops listening while a session is up, so the refusal of the second connection
// comes from the system and not from the check of the code. When the viewer leaves, the end
// travels the whole road: the technician listens again, and the customer drops both its connection
// and the one to its server.
TEST_F(Sesion, ASecondCustomerIsRefusedUntilTheSessionEnds)
{
    auto c = cliente();
    ASSERT_TRUE(enMarcha(*c));
    QTcpSocket segundo;
    segundo.connectToHost(QHostAddress::LocalHost, puertosTecnico.sesion);
    ASSERT_TRUE(esperar([&] { return segundo.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(segundo.error(), QAbstractSocket::ConnectionRefusedError);

    shellFalso->visor->disconnectFromHost();
    ASSERT_TRUE(esperar([&] { return tecnico.WskRecibir.State() == 2; }));
    EXPECT_TRUE(esperar([&] { return c->WskRecibir.State() == 0 && !servidorVnc.conectado(); }));
    QTcpSocket tercero;
    tercero.connectToHost(QHostAddress::LocalHost, puertosTecnico.sesion);
    EXPECT_TRUE(esperar([&] { return tercero.state() == QAbstractSocket::ConnectedState; }));
}

TEST_F(Sesion, TheFirstFiveBlocksOfTheLocalProgramAreLoggedInEachSession)
{
    auto c = cliente();
    ASSERT_TRUE(enMarcha(*c));
    for (int i = 0; i < 7; ++i) {
        // Waiting for the three bytes to arrive before writing the next three keeps them apart.
        // Written in a row, TCP could join several into one arrival, and the count of blocks would
        // come out below 7.
        const qsizetype antes = servidorVnc.recibido.size();
        shellFalso->visor->write(QByteArray("\x07\xc8") + char('a' + i));
        ASSERT_TRUE(esperar([&] { return servidorVnc.recibido.size() == antes + 3; }));
    }
    EXPECT_EQ(tecnico.ContadorBloques(), 7);
    const QStringList lineas = lineasDelLog();
    ASSERT_EQ(lineas.size(), 5);
    // A block is logged as its bytes in decimal, at least two digits each, with nothing between
    // them: 7, 200 and 97 ('a') give "07", "200" and "97". The fifth block ends in 'e', 101, which
    // gives "07200101". The counter goes on to 7 although the log stops at five.
    EXPECT_EQ(lineas[0], QStringLiteral("0720097"));
    EXPECT_EQ(lineas[4], QStringLiteral("07200101"));
    EXPECT_EQ(QFile::permissions(fs::programFile(QStringLiteral("log.txt")))
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The session ends; in the next the counter starts again.
    shellFalso->visor->disconnectFromHost();
    ASSERT_TRUE(esperar([&] { return tecnico.WskRecibir.State() == 2 && c->WskRecibir.State() == 0; }));
    EXPECT_EQ(tecnico.ContadorBloques(), 0);
    c.reset();
    auto otro = cliente();
    ASSERT_TRUE(enMarcha(*otro));
    shellFalso->visor->write("\x01");
    ASSERT_TRUE(esperar([&] { return servidorVnc.recibido.endsWith('\x01'); }));
    EXPECT_EQ(tecnico.ContadorBloques(), 1);
    // Five lines of the first session and one of the second: the new session adds to the log and
    // does not empty it, while its counter starts from zero.
    EXPECT_EQ(lineasDelLog().size(), 6);
    EXPECT_EQ(lineasDelLog().last(), QStringLiteral("01"));
}

TEST_F(Sesion, DataThatWaitsForThePairIsRelayedOnceItIsUp)
{
    // A local program of the second pair speaks before any customer or viewer is there.
    QTcpSocket local;
    local.connectToHost(QHostAddress::LocalHost, puertosTecnico.auxiliar);
    ASSERT_TRUE(esperar([&] { return tecnico.WskEnviar2.State() == 7; }));
    local.write("temprano");
    local.flush();
    // Gives the early bytes time to reach the relay while there is no customer. Without the pause
    // they could arrive after the pair is up, and the test would prove nothing about data that
    // waits.
    QTest::qWait(200);
    auto c = cliente();
    ASSERT_TRUE(enMarcha(*c));
    EXPECT_TRUE(esperar([&] { return servidorAuxiliar.recibido == "temprano"; }))
        << servidorAuxiliar.recibido.constData();
    // ... and the second pair carries both ways from then on.
    ASSERT_TRUE(esperar([&] { return servidorAuxiliar.conectado(); }));
    servidorAuxiliar.cliente->write("respuesta");
    QByteArray llegado;
    // The answer may come in several pieces, so they are joined until the whole is there.
    // Comparing for equality also catches a repeated or foreign byte.
    EXPECT_TRUE(esperar([&] {
        llegado += local.readAll();
        return llegado == "respuesta";
    }));
}

// A technician written by hand: its two connections prove the code, accept the customer and
// send what the test says.
class TecnicoAMano : public test::ScriptedTest {
protected:
    TecnicoAMano() : vnc(test::programaQueEspera(dir, QStringLiteral("servidorvnc")), {}), c(false, vnc)
    {
        // Both connections require the code, which is set before Listen() so that no peer can come
        // in ahead of it. Port 0 lets the system choose free ports; iniciar() reads them back with
        // LocalPort().
        for (Conexion *t : {&primero, &segundo}) {
            t->ExigirCodigo(kCodigo);
            t->Listen(0, QHostAddress::LocalHost);
            QObject::connect(t, &Conexion::ConnectionRequest, [t] { t->Accept(); });
        }
        QObject::connect(&c, &Relevo::Mensaje, [this](const QString &l) { mensajes << l; });
    }
    // The customer connects to `sesion` (the technician's when 0); its server listens on
    // `puertoVnc`.
    void iniciar(quint16 puertoVnc, quint16 sesion = 0)
    {
        PuertosRelevo p;
        p.vnc = puertoVnc;
        p.auxiliar = servidorAuxiliar.puerto();
        p.sesion = sesion ? sesion : primero.LocalPort();
        p.sesion2 = segundo.LocalPort();
        c.Iniciar(QStringLiteral("127.0.0.1"), p, kCodigo);
    }
    // Waits until both ends of the first connection are up, and gives a null pointer if that does
    // not happen in time, so callers must check it before they send.
    Conexion *aceptado()
    {
        if (!esperar([&] { return primero.State() == 7 && c.WskRecibir.State() == 7; }))
            return nullptr;
        return &primero;
    }

    test::TempProgramDir dir;
    test::ServidorVncFalso servidorVnc;
    test::ServidorVncFalso servidorAuxiliar;
    Conexion primero;
    Conexion segundo;
    ProgramasVnc vnc;
    Relevo c;
    QStringList mensajes;
};

// The control message counts when it arrives alone and exact. With "xyz" behind it, it opens
// nothing, and its bytes are not kept for the server either. The exact message sent afterwards on
// the same connection then opens the local side of both pairs.
TEST_F(TecnicoAMano, OnlyTheControlMessageAloneConnectsTheLocalSide)
{
    iniciar(servidorVnc.puerto());
    Conexion *tecnico = aceptado();
    ASSERT_TRUE(tecnico);
    EXPECT_EQ(tecnico->SobreRecibido(), vnc.ClaveServidor().toLatin1()) << "the proved technician learns it";
    tecnico->SendData("[CONECTAR]xyz");
    // That nothing happens cannot be waited for as a condition, so the test gives the customer a
    // fixed time in which to do the wrong thing.
    QTest::qWait(300);
    EXPECT_FALSE(servidorVnc.conectado());
    EXPECT_EQ(c.WskEnviar.State(), 0);
    EXPECT_TRUE(servidorVnc.recibido.isEmpty()) << "taken, not relayed";

    tecnico->SendData("[CONECTAR]");
    EXPECT_TRUE(esperar([&] { return servidorVnc.conectado() && servidorAuxiliar.conectado(); }));
    EXPECT_EQ(c.WskEnviar.State(), 7);
}

// The length of the reply decides the message. "[CONECTAR]" has 10 bytes and 134 of filler make
// 144, the size of the reply in a real proof, so the customer can check it and finds that the code
// does not match. The 10 bytes alone followed by a close leave nothing to check, hence the other
// message.
TEST_F(TecnicoAMano, AHelpDeskWithoutTheCodeGetsNoDesktop)
{
    // Whatever answers at the help desk's address, written by hand.
    const struct {
        const char *caso;
        QByteArray responde;
        bool cierra;
        const char *mensaje;
    } casos[] = {
        {"the control message, then closes", "[CONECTAR]", true,
         "El servicio de ayuda no ha comprobado el código de sesión."},
        {"the control message and filler", "[CONECTAR]" + QByteArray(134, '\x01'), false,
         "El código de sesión no coincide con el del servicio de ayuda."},
        {"a guess of the right size", QByteArray(144, '\0'), false,
         "El código de sesión no coincide con el del servicio de ayuda."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        mensajes.clear();
        QTcpServer falso;
        ASSERT_TRUE(falso.listen(QHostAddress::LocalHost, 0));
        iniciar(servidorVnc.puerto(), falso.serverPort());
        ASSERT_TRUE(esperar([&] { return falso.hasPendingConnections(); }));
        // Qt makes this socket a child of the server, but the pointer is destroyed first, as it is
        // declared later, and the socket then leaves its parent. It is therefore deleted once.
        std::unique_ptr<QTcpSocket> par(falso.nextPendingConnection());
        QByteArray llegado;
        ASSERT_TRUE(esperar([&] {
            llegado += par->readAll();
            return llegado.size() >= 33;
        }));
        par->write(caso.responde);
        if (caso.cierra)
            par->disconnectFromHost();
        ASSERT_TRUE(esperar([&] { return c.WskRecibir.State() == 9; }));
        EXPECT_EQ(mensajes.last(), QString::fromUtf8(caso.mensaje));
        // Reading goes on until the connection ends, so that a late byte, such as the password of
        // the customer's server, would be counted in llegado and break the 33 below.
        ASSERT_TRUE(esperar([&] {
            llegado += par->readAll();
            return par->state() == QAbstractSocket::UnconnectedState;
        }));
        EXPECT_EQ(llegado.size(), 33) << "the first message of the proof, and nothing more";
        EXPECT_FALSE(servidorVnc.conectado());
        EXPECT_EQ(c.WskEnviar.State(), 0);
    }
}

TEST_F(TecnicoAMano, TheCustomerWaitsForItsOwnServerToListen)
{
    // The server was just started and does not listen yet when the viewer is ready.
    test::ClosedLoopbackPort tarde;
    iniciar(tarde.port());
    Conexion *tecnico = aceptado();
    ASSERT_TRUE(tecnico);
    tecnico->SendData("[CONECTAR]");
    // For this time the port has no listener, so the customer's attempts to connect are refused
    // and have to be repeated without a message.
    QTest::qWait(700);
    QTcpServer servidor;
    ASSERT_TRUE(tarde.listen(servidor));
    ASSERT_TRUE(esperar([&] { return servidor.hasPendingConnections(); }));
    EXPECT_TRUE(esperar([&] { return c.WskEnviar.State() == 7; }));
    EXPECT_EQ(mensajes,
              (QStringList{"Iniciando servicio VNC en local...", "Estableciendo conexión con el servidor..."}))
        << "no refusal is shown while it starts";

    // A server that is not running is not waited for.
    c.WskEnviar.Close();
    // What separates the two halves of the test is whether the server program runs. While it did,
    // a refused connection was tried again; now that it is stopped, the same control message has
    // to end in an error at once, with a third line for the user.
    vnc.CerrarServidor();
    servidor.close();
    tecnico->SendData("[CONECTAR]");
    ASSERT_TRUE(esperar([&] { return c.WskEnviar.State() == 9; }));
    EXPECT_TRUE(esperar([&] { return mensajes.size() == 3; }));
}

// Both session connections fail here, but the user gets three lines: the two of the start and one
// error. The state is looked at again after 300 ms to see that no new attempt has begun.
TEST_F(TecnicoAMano, ARefusedHelpDeskIsReportedAndNotRetried)
{
    primero.Close();
    segundo.Close();
    iniciar(servidorVnc.puerto());
    ASSERT_TRUE(esperar([&] { return c.WskRecibir.State() == 9; }));
    EXPECT_EQ(mensajes.size(), 3) << "the error of the second pair is not shown";
    EXPECT_FALSE(mensajes[2].isEmpty()) << "the description of the error";
    QTest::qWait(300);
    EXPECT_EQ(c.WskRecibir.State(), 9);
}

} // namespace
