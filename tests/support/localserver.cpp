/*
 * Finds free loopback ports, holds one closed for tests of refused connections, and runs a program
 * as a server for one test. LocalServer::start() learns the port, fixed or read from what the
 * program prints, and returns true only after a connection to it succeeds. The output read on the
 * way is kept in read_ until output() hands it over.
 */
#include "tests/support/localserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

quint16 freeLoopbackPort()
{
    QTcpServer s;
    // Port 0 lets the system choose. The socket closes on return, so the port is free but no
    // longer reserved.
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

std::vector<quint16> freeLoopbackPorts(int n)
{
    // All held open until every one is chosen, so that none comes twice.
    std::vector<std::unique_ptr<QTcpServer>> abiertos;
    std::vector<quint16> puertos;
    for (int i = 0; i < n; ++i) {
        abiertos.push_back(std::make_unique<QTcpServer>());
        // A failed listen leaves a 0 in its place, so the result still has n entries.
        puertos.push_back(abiertos.back()->listen(QHostAddress::LocalHost, 0) ? abiertos.back()->serverPort() : 0);
    }
    return puertos;
}

ClosedLoopbackPort::ClosedLoopbackPort()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // Bound without listening, the port is taken, so nobody else gets it, yet connections to it
    // are refused.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) == 0
        && ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port_ = ntohs(a.sin_port);
}

bool ClosedLoopbackPort::listen(QTcpServer &server)
{
    if (fd_ < 0 || ::listen(fd_, 16) != 0 || !server.setSocketDescriptor(fd_))
        return false;
    // The QTcpServer owns the descriptor now; forgetting it keeps the destructor from closing it a
    // second time.
    fd_ = -1;
    return true;
}

ClosedLoopbackPort::~ClosedLoopbackPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

LocalServer::LocalServer(QString program, QStringList arguments, QString workingDir)
    : program_(std::move(program)), arguments_(std::move(arguments)), workingDir_(std::move(workingDir))
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::start(int timeoutMs, QString *error)
{
    // Without a fixed port this is 0, so "{port}" becomes "0" and the program has to let the
    // system choose.
    port_ = fixedPort_;
    QStringList args;
    for (QString a : arguments_)
        args << a.replace(QLatin1String("{port}"), QString::number(port_));
    if (!workingDir_.isEmpty())
        process_.setWorkingDirectory(workingDir_);
    process_.start(program_, args);
    if (!process_.waitForStarted(timeoutMs)) {
        if (error)
            *error = process_.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    static const QRegularExpression named(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
    while (port_ == 0 && t.elapsed() < timeoutMs && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(50);
        read_ += process_.readAll();
        if (const QRegularExpressionMatch m = named.match(QString::fromUtf8(read_)); m.hasMatch())
            port_ = m.captured(1).toUShort();
    }
    // Having printed the address does not prove that it accepts connections, so it is probed. Both
    // loops share one time limit, and a program that has ended stops the wait early.
    while (port_ != 0 && t.elapsed() < timeoutMs) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        if (process_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    if (error)
        *error = QStringLiteral("server did not listen on %1: %2").arg(port_).arg(output());
    stop();
    return false;
}

void LocalServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asked to end first, and killed only if still running after three seconds.
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString LocalServer::output()
{
    // Text that start() read while looking for the port comes first, then the newer; each part is
    // returned once.
    const QByteArray printed = read_ + process_.readAll();
    read_.clear();
    return QString::fromUtf8(printed);
}

} // namespace test
