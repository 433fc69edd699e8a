// The connection of Nubrisca's window over real sockets on 127.0.0.1.
#include "remote/conexion.h"
#include "tests/remote/vncfalso.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

using nubrisca::Conexion;
using test::esperar;

namespace {

// Follows one connection through its codes from both ends: 0 before use and again after Close, 2
// while listening, 4 or 6 while connecting, 7 once connected and 8 after the peer has closed.
// Error code 9 is left to the tests that provoke a failure.
TEST(Conexion, StateCodesFollowTheConnectionsLife)
{
    Conexion servidor;
    Conexion cliente;
    EXPECT_EQ(servidor.State(), 0);
    // Port 0 lets the system pick a free port, and LocalPort gives its number afterwards, so the
    // test does not depend on a fixed port being free.
    ASSERT_TRUE(servidor.Listen(0, QHostAddress::LocalHost));
    EXPECT_EQ(servidor.State(), 2);
    // Accept has to be called while ConnectionRequest is being handled; a request that goes by
    // without it is closed, as a later test shows.
    QObject::connect(&servidor, &Conexion::ConnectionRequest, [&] { servidor.Accept(); });

    cliente.Connect(QStringLiteral("127.0.0.1"), servidor.LocalPort());
    // How far the attempt has got when Connect returns is not fixed, so both connecting codes are
    // allowed.
    EXPECT_TRUE(cliente.State() == 4 || cliente.State() == 6) << cliente.State();
    ASSERT_TRUE(esperar([&] { return cliente.State() == 7 && servidor.State() == 7; }));
    EXPECT_EQ(cliente.RemotePort(), servidor.LocalPort());

    // The peer closes: what it sent last can still be read, and the state is 8.
    QSignalSpy cierre(&cliente, &Conexion::CloseEvent);
    // Close follows at once, with no wait in between, so the five bytes must still go out although
    // the sender is already at 0.
    servidor.SendData("adios");
    servidor.Close();
    EXPECT_EQ(servidor.State(), 0);
    // CloseEvent is awaited before anything is read, which shows that the data outlives the peer's
    // close and that GetData works in state 8.
    ASSERT_TRUE(esperar([&] { return cierre.count() == 1; }));
    EXPECT_EQ(cliente.State(), 8);
    EXPECT_EQ(cliente.GetData(), QByteArray("adios"));
    cliente.Close();
    EXPECT_EQ(cliente.State(), 0);
}

TEST(Conexion, ARefusedConnectionIsAnErrorWithItsDescription)
{
    Conexion cliente;
    QSignalSpy error(&cliente, &Conexion::Error);
    // The fake server is a temporary and is destroyed at the end of this statement; only its port
    // number is kept, so the connection attempt meets a closed port.
    const quint16 libre = test::ServidorVncFalso().puerto(); // nothing listens there any more
    cliente.Connect(QStringLiteral("127.0.0.1"), libre);
    ASSERT_TRUE(esperar([&] { return error.count() == 1; }));
    EXPECT_EQ(cliente.State(), 9);
    EXPECT_FALSE(error.at(0).at(0).toString().isEmpty());
    // A connection in state 9 takes no data, and SendData says so by its result.
    EXPECT_FALSE(cliente.SendData("x"));
}

TEST(Conexion, AcceptingStopsListeningAndAnUnacceptedRequestIsClosed)
{
    Conexion servidor;
    ASSERT_TRUE(servidor.Listen(0, QHostAddress::LocalHost));
    const quint16 puerto = servidor.LocalPort();
    bool aceptar = false;
    // The handler captures the flag by reference, so setting it later changes the answer to new
    // requests without connecting another handler.
    QObject::connect(&servidor, &Conexion::ConnectionRequest, [&] {
        if (aceptar)
            servidor.Accept();
    });

    QTcpSocket rechazado;
    rechazado.connectToHost(QHostAddress::LocalHost, puerto);
    // The handler returned without accepting, so the server drops this peer; the test sees that as
    // the peer's own socket becoming unconnected.
    ASSERT_TRUE(esperar([&] { return rechazado.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(servidor.State(), 2) << "still listening";

    aceptar = true;
    QTcpSocket primero;
    primero.connectToHost(QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(esperar([&] { return servidor.State() == 7; }));
    QTcpSocket segundo;
    segundo.connectToHost(QHostAddress::LocalHost, puerto);
    // A refusal, unlike the drop above, means that nothing listens on the port: accepting primero
    // ended the listening, and segundo does not even reach the handler.
    ASSERT_TRUE(esperar([&] { return segundo.error() == QAbstractSocket::ConnectionRefusedError; }));
    EXPECT_EQ(primero.state(), QAbstractSocket::ConnectedState);

    // Listening again admits the next one.
    servidor.Close();
    // Asks for the same port number rather than 0, so Close must have released both the connection
    // and the port.
    ASSERT_TRUE(servidor.Listen(puerto, QHostAddress::LocalHost));
    QTcpSocket tercero;
    tercero.connectToHost(QHostAddress::LocalHost, puerto);
    EXPECT_TRUE(esperar([&] { return servidor.State() == 7; }));
}

TEST(Conexion, APortInUseCannotBeListenedOn)
{
    Conexion primera;
    Conexion segunda;
    ASSERT_TRUE(primera.Listen(0, QHostAddress::LocalHost));
    // The spy has to be in place before Listen, because the error is signalled during that call;
    // the count is checked below without waiting.
    QSignalSpy error(&segunda, &Conexion::Error);
    EXPECT_FALSE(segunda.Listen(primera.LocalPort(), QHostAddress::LocalHost));
    EXPECT_EQ(segunda.State(), 9);
    EXPECT_EQ(error.count(), 1);
}

TEST(Conexion, DataQueuedBeforeAnOwnCloseStillArrives)
{
    Conexion servidor;
    ASSERT_TRUE(servidor.Listen(0, QHostAddress::LocalHost));
    QObject::connect(&servidor, &Conexion::ConnectionRequest, [&] { servidor.Accept(); });
    QTcpSocket par;
    par.connectToHost(QHostAddress::LocalHost, servidor.LocalPort());
    ASSERT_TRUE(esperar([&] { return servidor.State() == 7; }));
    // Four megabytes are 4194304 bytes, normally more than the socket buffers take at once, so a
    // part is still queued in the sender when Close is called.
    const QByteArray mucho(4 * 1024 * 1024, 'z');
    servidor.SendData(mucho);
    servidor.Close();
    QByteArray llegado;
    // The condition also does the reading: each try empties the receiving buffer, which lets the
    // sender go on. It ends only when the peer is disconnected and nothing is left to read, so the
    // last block is counted too.
    EXPECT_TRUE(esperar([&] {
        llegado += par.readAll();
        return par.state() == QAbstractSocket::UnconnectedState && par.bytesAvailable() == 0;
    }));
    EXPECT_EQ(llegado.size(), mucho.size());
}

const QString kCodigo = QStringLiteral("482019337605");

// A listening connection that demands the code and accepts who proves it.
struct Tecnico {
    // The code and the handlers are set before Listen, so no peer can arrive while the code is not
    // yet demanded. The handlers hold `this`, so the object has to stay alive and in place while
    // wsk can signal.
    explicit Tecnico(const QByteArray &sobre = {})
    {
        wsk.ExigirCodigo(kCodigo, sobre);
        QObject::connect(&wsk, &Conexion::ConnectionRequest, [this] {
            // Counts the peers that reach ConnectionRequest; those turned away for lack of the
            // code must leave it at 0.
            ++peticiones;
            wsk.Accept();
        });
        QObject::connect(&wsk, &Conexion::Rechazada, [this](const QString &t) { rechazos << t; });
        // Appends, because one message may arrive in several pieces; the tests wait for the whole
        // text.
        QObject::connect(&wsk, &Conexion::DataArrival, [this] { llegado += wsk.GetData(); });
        wsk.Listen(0, QHostAddress::LocalHost);
        // Read only after Listen, when the requested port 0 has been replaced by a real one.
        puerto = wsk.LocalPort();
    }
    Conexion wsk;
    quint16 puerto = 0;
    int peticiones = 0;
    QStringList rechazos;
    QByteArray llegado;
};

// Both ends hold the same code but different sobres, so a connection that handed an end its own
// sobre would be noticed.
TEST(Conexion, PeersThatProveTheCodeConnectAndHandOverTheirSobres)
{
    Tecnico tecnico("del técnico");
    Conexion cliente;
    cliente.ExigirCodigo(kCodigo, "del cliente");
    QSignalSpy conectado(&cliente, &Conexion::Connected);
    cliente.Connect(QStringLiteral("127.0.0.1"), tecnico.puerto);
    // The connection is made, but counts as connecting until the proof is done.
    ASSERT_TRUE(esperar([&] { return conectado.count() == 1; }));
    EXPECT_EQ(cliente.State(), 7);
    // Each end finishes the proof in its own time, so the technician's state needs a wait of its
    // own after the customer's Connected.
    ASSERT_TRUE(esperar([&] { return tecnico.wsk.State() == 7; }));
    EXPECT_EQ(tecnico.peticiones, 1);
    EXPECT_EQ(cliente.SobreRecibido(), QByteArray("del técnico"));
    EXPECT_EQ(tecnico.wsk.SobreRecibido(), QByteArray("del cliente"));

    // What follows the proof passes as it is; data sent at once is not lost.
    cliente.SendData("[a.txt]");
    // The comparison is exact, so it fails if bytes of the proof are mixed into the data.
    EXPECT_TRUE(esperar([&] { return tecnico.llegado == "[a.txt]"; })) << tecnico.llegado.constData();
}

TEST(Conexion, DataSentWithTheProofIsNotLost)
{
    Tecnico tecnico;
    Conexion cliente;
    cliente.ExigirCodigo(kCodigo);
    // Sent in the same breath as the end of the proof.
    QObject::connect(&cliente, &Conexion::Connected, [&] { cliente.SendData("primero"); });
    // Connected fires as the customer finishes, so "primero" may reach the technician in the same
    // read as the last bytes of the proof. What is left over after the proof must come out as
    // data.
    cliente.Connect(QStringLiteral("127.0.0.1"), tecnico.puerto);
    EXPECT_TRUE(esperar([&] { return tecnico.llegado == "primero"; })) << tecnico.llegado.constData();
}

TEST(Conexion, APeerWithoutTheCodeIsTurnedAwayAndTheNextMayCome)
{
    const struct {
        const char *caso;
        QByteArray envia; // by hand; empty: a connection with another code
    } casos[] = {
        {"the control message", "[CONECTAR]"},
        {"a transfer", "[a.txt]hola[/a.txt][FIN TRANSMISION]"},
        {"another code", {}},
    };
    // One listener serves all the cases, so each case also checks that the rejection before it
    // left the listening intact.
    Tecnico tecnico;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Emptied for each case, so that the size of 1 awaited below means a rejection of this
        // peer.
        tecnico.rechazos.clear();
        if (c.envia.isEmpty()) {
            Conexion otro;
            // Differs from kCodigo in the last digit only, 4 instead of 5.
            otro.ExigirCodigo(QStringLiteral("482019337604"));
            QSignalSpy error(&otro, &Conexion::Error);
            QSignalSpy noAceptado(&otro, &Conexion::CodigoNoAceptado);
            otro.Connect(QStringLiteral("127.0.0.1"), tecnico.puerto);
            ASSERT_TRUE(esperar([&] { return noAceptado.count() == 1; }));
            EXPECT_EQ(otro.State(), 9);
            // Read without a further wait: Error must have been signalled by the time
            // CodigoNoAceptado has arrived.
            EXPECT_EQ(error.at(0).at(0).toString(),
                      QStringLiteral("El código de sesión no coincide con el del servicio de ayuda."));
            EXPECT_FALSE(otro.SendData("x"));
        } else {
            QTcpSocket par;
            par.connectToHost(QHostAddress::LocalHost, tecnico.puerto);
            ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::ConnectedState; }));
            par.write(c.envia);
            // These texts do not begin like a proof, so the technician closes without waiting for
            // a full first message.
            ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::UnconnectedState; }));
            EXPECT_EQ(par.readAll(), QByteArray()) << "not a byte back";
        }
        ASSERT_TRUE(esperar([&] { return tecnico.rechazos.size() == 1; }));
        EXPECT_EQ(tecnico.rechazos[0],
                  QStringLiteral("Conexión rechazada desde 127.0.0.1: no ha dado el código de sesión."));
        // A peer without the code never shows up as a request, so the handler has no chance to
        // accept it by mistake.
        EXPECT_EQ(tecnico.peticiones, 0);
        EXPECT_EQ(tecnico.wsk.State(), 2);
        EXPECT_TRUE(tecnico.llegado.isEmpty());
    }
    Conexion cliente;
    cliente.ExigirCodigo(kCodigo);
    cliente.Connect(QStringLiteral("127.0.0.1"), tecnico.puerto);
    EXPECT_TRUE(esperar([&] { return tecnico.wsk.State() == 7 && cliente.State() == 7; }));
}

TEST(Conexion, SilentNewcomersDoNotKeepTheCustomerOut)
{
    Tecnico tecnico;
    std::vector<std::unique_ptr<QTcpSocket>> mudos;
    // Two more than the limit on newcomers, each connecting and then saying nothing, so the places
    // are certainly all taken when the customer comes.
    for (int i = 0; i < Conexion::kAspirantesMaximo + 2; ++i) {
        mudos.push_back(std::make_unique<QTcpSocket>());
        mudos.back()->connectToHost(QHostAddress::LocalHost, tecnico.puerto);
    }
    ASSERT_TRUE(esperar([&] {
        return std::all_of(mudos.begin(), mudos.end(),
                           [](const auto &m) { return m->state() == QAbstractSocket::ConnectedState; });
    }));
    Conexion cliente;
    cliente.ExigirCodigo(kCodigo);
    cliente.Connect(QStringLiteral("127.0.0.1"), tecnico.puerto);
    EXPECT_TRUE(esperar([&] { return tecnico.wsk.State() == 7 && cliente.State() == 7; }));
    // Once one is in, nobody else is heard.
    EXPECT_TRUE(esperar([&] {
        // The silent sockets never close by themselves, so reaching the unconnected state means
        // that the listener has dropped them.
        return std::all_of(mudos.begin(), mudos.end(),
                           [](const auto &m) { return m->state() == QAbstractSocket::UnconnectedState; });
    }));
}

// Plays the help desk with a plain QTcpServer. `cierra` tells who ends the connection: the fake
// after its answer, or the customer, who must then judge the answer by itself.
TEST(Conexion, AHelpDeskThatProvesNothingIsAnError)
{
    const struct {
        const char *caso;
        QByteArray responde;
        bool cierra;
        const char *error;
    } casos[] = {
        {"closes", {}, true, "El servicio de ayuda no ha comprobado el código de sesión."},
        {"the control message, then closes", "[CONECTAR]", true,
         "El servicio de ayuda no ha comprobado el código de sesión."},
        {"a guess", QByteArray(144, '\x05'), false, "El código de sesión no coincide con el del servicio de ayuda."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QTcpServer falso;
        ASSERT_TRUE(falso.listen(QHostAddress::LocalHost, 0));
        Conexion cliente;
        cliente.ExigirCodigo(kCodigo, "secreto");
        QSignalSpy error(&cliente, &Conexion::Error);
        QSignalSpy noAceptado(&cliente, &Conexion::CodigoNoAceptado);
        QSignalSpy conectado(&cliente, &Conexion::Connected);
        cliente.Connect(QStringLiteral("127.0.0.1"), falso.serverPort());
        ASSERT_TRUE(esperar([&] { return falso.hasPendingConnections(); }));
        // The socket is a child of the server. Declared after falso, par is destroyed first and
        // removes itself from its parent, so it is not deleted twice.
        std::unique_ptr<QTcpSocket> par(falso.nextPendingConnection());
        QByteArray llegado;
        ASSERT_TRUE(esperar([&] {
            llegado += par->readAll();
            // 33 bytes are the whole first message: a version byte and the 32 of a point, as the
            // tests of PruebaSesion build it.
            return llegado.size() >= 33;
        }));
        EXPECT_EQ(cliente.State(), 6) << "still connecting";
        // Data is refused as long as the proof is open, even though the socket itself is
        // connected.
        EXPECT_FALSE(cliente.SendData("x"));
        // For the case "closes" this writes nothing. Otherwise disconnectFromHost sends what is
        // queued before it closes, so the answer arrives ahead of the close.
        par->write(c.responde);
        if (c.cierra)
            par->disconnectFromHost();
        ASSERT_TRUE(esperar([&] { return noAceptado.count() == 1; }));
        EXPECT_EQ(error.at(0).at(0).toString(), QString::fromUtf8(c.error));
        EXPECT_EQ(conectado.count(), 0);
        EXPECT_EQ(cliente.State(), 9);
        // Where the fake has not closed, the customer has to. Reading goes on until then, so any
        // byte sent late would raise the total checked below.
        if (par->state() == QAbstractSocket::ConnectedState)
            EXPECT_TRUE(esperar([&] {
                llegado += par->readAll();
                return par->state() == QAbstractSocket::UnconnectedState;
            }));
        EXPECT_EQ(llegado.size(), 33) << "the first message of the proof, and no sobre";
    }
}

TEST(Conexion, LocalProgramsNeedNoCode)
{
    // The remote-desktop programs on the same computer do not speak the proof.
    Conexion local;
    // Without ExigirCodigo, accepting is enough to reach 7, and the viewer's first bytes are plain
    // data.
    ASSERT_TRUE(local.Listen(0, QHostAddress::LocalHost));
    QObject::connect(&local, &Conexion::ConnectionRequest, [&] { local.Accept(); });
    QTcpSocket visor;
    visor.connectToHost(QHostAddress::LocalHost, local.LocalPort());
    ASSERT_TRUE(esperar([&] { return local.State() == 7; }));
    visor.write("RFB 003.008\n");
    // The greeting has 12 bytes counting the line feed: "RFB", a blank, seven for "003.008" and
    // one for the end of line.
    EXPECT_TRUE(esperar([&] { return local.BytesReceived() == 12; }));
}

} // namespace
