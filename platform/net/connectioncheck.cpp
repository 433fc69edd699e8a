/*
 * Decides from the local interfaces alone whether a connection is there: nothing is sent and the
 * server is not contacted. One shared instance is the fallback of the service.
 */
#include "platform/net/connectioncheck.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace net {

namespace {
class SystemConnectionCheck final : public ConnectionCheck {
public:
    bool connected(const QString &server) override
    {
        // Comes first, so a server on this machine counts as connected with no network at all.
        if (isLoopbackServer(server))
            return true;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &i : interfaces) {
            const auto f = i.flags();
            if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
                && !f.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
                return true;
        }
        return false;
    }
};
} // namespace

bool isLoopbackServer(const QString &server)
{
    QString s = server.trimmed();
    // An IPv6 address may come in brackets: "[::1]" becomes "::1", which QHostAddress can read.
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2);
    if (s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name gives a null address here, as no name is looked up.
    const QHostAddress a(s);
    return !a.isNull() && a.isLoopback();
}

} // namespace net

template <>
net::ConnectionCheck &ui::Service<net::ConnectionCheck>::fallback()
{
    static net::SystemConnectionCheck s;
    return s;
}
