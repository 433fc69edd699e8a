/*
 * Runs python3's pyftpdlib module through a LocalServer, which puts the real port in place of
 * {port}, and counts logins in what that server prints.
 */
#include "tests/support/ftpfixture.h"

namespace test {

FtpFixture::FtpFixture(const QString &folder, const QString &user, const QString &password)
    : server_(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
               QStringLiteral("-p"), QStringLiteral("{port}"), QStringLiteral("-u"), user, QStringLiteral("-P"),
               password, QStringLiteral("-d"), folder})
{
}

bool FtpFixture::start(QString *error) { return server_.start(10000, error); }

int FtpFixture::logins()
{
    // output() hands over each text once, so log_ gathers it and the count covers the whole run.
    log_ += server_.output();
    return static_cast<int>(log_.count(QStringLiteral("logged in")));
}

} // namespace test
