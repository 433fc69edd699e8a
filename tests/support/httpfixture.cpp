/*
 * Runs a Python script as the HTTP server through LocalServer and talks to it through a temporary
 * folder: rules.json goes in, requests.log comes back. Credentials, certificate and fixed port
 * enter only when start() builds the server, so they have to be set before it. Rules reach the
 * file at once, before or after the start.
 */
#include "tests/support/httpfixture.h"

#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace test {

HttpFixture::HttpFixture(const QString &folder) : folder_(folder)
{
    if (folder_.isEmpty()) {
        folder_ = work_.filePath(QStringLiteral("www"));
        QDir().mkpath(folder_);
    }
}

HttpFixture::~HttpFixture() { stop(); }

void HttpFixture::setCredentials(const QString &user, const QString &password)
{
    user_ = user;
    password_ = password;
    withCredentials_ = true;
}

void HttpFixture::setRule(const QString &path, const QJsonObject &rule)
{
    // A second rule for the same path replaces the first.
    rules_.insert(path, rule);
    writeRules();
}

void HttpFixture::writeRules() const
{
    // Written whole and renamed, so the server never reads half a file.
    const QString path = work_.filePath(QStringLiteral("rules.json"));
    QFile f(path + QStringLiteral(".new"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(rules_).toJson());
        f.close();
        // QFile::rename refuses to replace an existing file, so the old one has to go first.
        QFile::remove(path);
        QFile::rename(f.fileName(), path);
    }
}

bool HttpFixture::start(QString *error)
{
    // The script is given this path in any case, so the file is written even without rules, as an
    // empty object.
    writeRules();
    QStringList args{sourceDir() + QStringLiteral("/tests/support/httpfixture.py"),
                     QStringLiteral("--port"), QStringLiteral("{port}"),
                     QStringLiteral("--dir"), folder_,
                     QStringLiteral("--rules"), work_.filePath(QStringLiteral("rules.json")),
                     QStringLiteral("--log"), work_.filePath(QStringLiteral("requests.log"))};
    if (withCredentials_)
        args << QStringLiteral("--user") << user_ << QStringLiteral("--password") << password_;
    if (!certificate_.isEmpty())
        args << QStringLiteral("--cert") << certificate_ << QStringLiteral("--key") << key_;
    // On a second start() the assignment destroys the earlier LocalServer, whose destructor stops
    // its process.
    server_ = std::make_unique<LocalServer>(QStringLiteral("/usr/bin/python3"), args);
    if (fixedPort_)
        server_->usePort(fixedPort_);
    return server_->start(10000, error);
}

void HttpFixture::stop()
{
    if (server_)
        server_->stop();
}

quint16 HttpFixture::port() const { return server_ ? server_->port() : 0; }

QList<QJsonObject> HttpFixture::requests() const
{
    QList<QJsonObject> out;
    QFile f(work_.filePath(QStringLiteral("requests.log")));
    // No log yet means no requests, not an error. The whole log is read again on each call, so
    // earlier requests stay in the result.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

} // namespace test
