#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace test {

// A free TCP port on 127.0.0.1.
quint16 freeLoopbackPort();

// A local server process for one test (SMTP, HTTP, FTP ...). "{port}" in the arguments is
// replaced by a free loopback port; start() waits until the port accepts connections.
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
    QString output();

private:
    QString program_;
    QStringList arguments_;
    QString workingDir_;
    quint16 port_ = 0;
    quint16 fixedPort_ = 0;
    QProcess process_;
};

} // namespace test
