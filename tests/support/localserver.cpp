#include "tests/support/localserver.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace test {

quint16 freeLoopbackPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

LocalServer::LocalServer(QString program, QStringList arguments, QString workingDir)
    : program_(std::move(program)), arguments_(std::move(arguments)), workingDir_(std::move(workingDir))
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::start(int timeoutMs, QString *error)
{
    port_ = fixedPort_ ? fixedPort_ : freeLoopbackPort();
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
    while (t.elapsed() < timeoutMs) {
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
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString LocalServer::output() { return QString::fromUtf8(process_.readAll()); }

} // namespace test
