#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

class QTcpServer;

namespace test {

// A free TCP port on 127.0.0.1, for a program under test to listen on. Another process may
// take it before the program does: a server of the tests binds its own (LocalServer), and a
// port that must refuse connections is a ClosedLoopbackPort.
quint16 freeLoopbackPort();
// `n` different free ports of 127.0.0.1, for a program that listens on several.
std::vector<quint16> freeLoopbackPorts(int n);

// A port of 127.0.0.1 that refuses every connection for as long as the object lives: bound,
// never listening, so that no other process can listen on it meanwhile.
class ClosedLoopbackPort {
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort &) = delete;
    ClosedLoopbackPort &operator=(const ClosedLoopbackPort &) = delete;
    quint16 port() const { return port_; }
    // Starts listening on the port, which `server` then owns: the port goes from refusing
    // connections to taking them with no moment in which another process could take it.
    bool listen(QTcpServer &server);

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// A local server process for one test (SMTP, HTTP, FTP ...). "{port}" in the arguments is
// replaced by 0: the server binds a free loopback port itself and names it in its output
// ("127.0.0.1:<port>"), so that no other process can take the port between its choice and
// the bind; start() reads it and waits until the port accepts connections.
class LocalServer {
public:
    LocalServer(QString program, QStringList arguments, QString workingDir = {});
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // A fixed port in place of a free one (for a server in a network namespace of its own).
    void usePort(quint16 port) { fixedPort_ = port; }
    // Starts the server; false (with the server's output in `error`) when it does not listen
    // within `timeoutMs`.
    bool start(int timeoutMs = 10000, QString *error = nullptr);
    void stop();
    quint16 port() const { return port_; }
    // What the server printed since the last call.
    QString output();

private:
    QString program_;
    QStringList arguments_;
    QString workingDir_;
    quint16 port_ = 0;
    quint16 fixedPort_ = 0;
    QProcess process_;
    QByteArray read_; // printed before the port was found, not yet returned by output()
};

} // namespace test
