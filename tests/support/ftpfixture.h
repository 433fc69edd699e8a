#pragma once
// A pyftpdlib server on 127.0.0.1 for one test: one user, whose login starts in `folder`.
//
//   test::FtpFixture ftp(folder, "usuario", "clave");
//   ASSERT_TRUE(ftp.start(&error)) << error;
//   ... ftp.port() ... ftp.logins() ...
#include "tests/support/localserver.h"

#include <QString>

namespace test {

class FtpFixture {
public:
    FtpFixture(const QString &folder, const QString &user, const QString &password);

    // A fixed port in place of a free one (in a network namespace of the test's own).
    void usePort(quint16 port) { server_.usePort(port); }
    bool start(QString *error = nullptr);
    void stop() { server_.stop(); }
    quint16 port() const { return server_.port(); }
    // How many logins succeeded so far (from the server's log).
    int logins();

private:
    LocalServer server_;
    QString log_;
};

} // namespace test
