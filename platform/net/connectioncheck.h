#pragma once
// Whether a network connection is there before mail is sent: an injectable service, so that
// tests can take the connection away.
//
//   if (!net::connectionCheck().connected(servidor)) ...  // "no connection" message
#include "platform/ui/service.h"

#include <QString>

namespace net {

class ConnectionCheck {
public:
    virtual ~ConnectionCheck() = default;
    // True when an interface other than the loopback is up and running with an address, or
    // when `server` names this machine (a loopback address or "localhost").
    virtual bool connected(const QString &server) = 0;
};

inline ConnectionCheck &connectionCheck() { return ui::Service<ConnectionCheck>::get(); }

// Whether `server` is a loopback address or "localhost".
bool isLoopbackServer(const QString &server);

} // namespace net

template <>
net::ConnectionCheck &ui::Service<net::ConnectionCheck>::fallback();
