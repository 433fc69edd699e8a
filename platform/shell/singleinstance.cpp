/*
 * Lets the first copy of a program own a local socket through which later copies signal it.
 * claim() tries to hand over to a listener on key_ and creates the server only when none answers;
 * from then on a greeting received there becomes activationRequested. Receiving it needs a running
 * event loop in the owner's thread.
 */
#include "platform/shell/singleinstance.h"

#include "platform/fs/programdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace shell {

namespace {
constexpr char kHello[] = "ACTIVAR\n";
}

SingleInstance::SingleInstance(const QString &program, QObject *parent) : QObject(parent)
{
    // The canonical path resolves symbolic links, so one folder gives one key however it was
    // reached.
    const QString folder = QDir(fs::programDir()).canonicalPath();
    const QByteArray id = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    key_ = QStringLiteral("zvk-%1-%2-%3").arg(program).arg(::getuid()).arg(QString::fromLatin1(id));
}

SingleInstance::~SingleInstance() = default;

namespace {
// Asks a running copy to come to the front; false when none answers.
bool handOver(const QString &key)
{
    QLocalSocket probe;
    probe.connectToServer(key);
    if (!probe.waitForConnected(1000))
        return false;
    probe.write(kHello);
    probe.waitForBytesWritten(1000);
    probe.disconnectFromServer();
    // The disconnect may already be complete, which leaves nothing to wait for.
    if (probe.state() != QLocalSocket::UnconnectedState)
        probe.waitForDisconnected(1000);
    return true;
}
} // namespace

bool SingleInstance::claim()
{
    if (handOver(key_))
        return false;
    server_ = new QLocalServer(this);
    // Must precede listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(key_)) {
        // Another copy may have started listening meanwhile; otherwise the socket is a
        // leftover of a copy that crashed.
        if (handOver(key_)) {
            delete server_;
            server_ = nullptr;
            return false;
        }
        // A leftover socket file keeps the name taken, and listen() would fail again.
        QLocalServer::removeServer(key_);
        server_->listen(key_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith("ACTIVAR"))
                    emit activationRequested();
            });
            // Frees the socket on disconnect; otherwise it would last as long as the server.
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

} // namespace shell
