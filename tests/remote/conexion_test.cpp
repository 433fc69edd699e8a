// The connection of Nubrisca's window over real sockets on 127.0.0.1.
#include "remote/conexion.h"
#include "tests/remote/vncfalso.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using nubrisca::Conexion;
using test::esperar;

namespace {

TEST(Conexion, StateCodesFollowTheConnectionsLife)
{
    Conexion servidor;
    Conexion cliente;
    EXPECT_EQ(servidor.State(), 0);
    ASSERT_TRUE(servidor.Listen(0, QHostAddress::LocalHost));
    EXPECT_EQ(servidor.State(), 2);
    QObject::connect(&servidor, &Conexion::ConnectionRequest, [&] { servidor.Accept(); });

    cliente.Connect(QStringLiteral("127.0.0.1"), servidor.LocalPort());
    EXPECT_TRUE(cliente.State() == 4 || cliente.State() == 6) << cliente.State();
    ASSERT_TRUE(esperar([&] { return cliente.State() == 7 && servidor.State() == 7; }));
    EXPECT_EQ(cliente.RemotePort(), servidor.LocalPort());

    // The peer closes: what it sent last can still be read, and the state is 8.
    QSignalSpy cierre(&cliente, &Conexion::CloseEvent);
    servidor.SendData("adios");
    servidor.Close();
    EXPECT_EQ(servidor.State(), 0);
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
    const quint16 libre = test::ServidorVncFalso().puerto(); // nothing listens there any more
    cliente.Connect(QStringLiteral("127.0.0.1"), libre);
    ASSERT_TRUE(esperar([&] { return error.count() == 1; }));
    EXPECT_EQ(cliente.State(), 9);
    EXPECT_FALSE(error.at(0).at(0).toString().isEmpty());
    EXPECT_FALSE(cliente.SendData("x"));
}

TEST(Conexion, AcceptingStopsListeningAndAnUnacceptedRequestIsClosed)
{
    Conexion servidor;
    ASSERT_TRUE(servidor.Listen(0, QHostAddress::LocalHost));
    const quint16 puerto = servidor.LocalPort();
    bool aceptar = false;
    QObject::connect(&servidor, &Conexion::ConnectionRequest, [&] {
        if (aceptar)
            servidor.Accept();
    });

    QTcpSocket rechazado;
    rechazado.connectToHost(QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(esperar([&] { return rechazado.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(servidor.State(), 2) << "still listening";

    aceptar = true;
    QTcpSocket primero;
    primero.connectToHost(QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(esperar([&] { return servidor.State() == 7; }));
    QTcpSocket segundo;
    segundo.connectToHost(QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(esperar([&] { return segundo.error() == QAbstractSocket::ConnectionRefusedError; }));
    EXPECT_EQ(primero.state(), QAbstractSocket::ConnectedState);

    // Listening again admits the next one.
    servidor.Close();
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
    const QByteArray mucho(4 * 1024 * 1024, 'z');
    servidor.SendData(mucho);
    servidor.Close();
    QByteArray llegado;
    EXPECT_TRUE(esperar([&] {
        llegado += par.readAll();
        return par.state() == QAbstractSocket::UnconnectedState && par.bytesAvailable() == 0;
    }));
    EXPECT_EQ(llegado.size(), mucho.size());
}

} // namespace
