#pragma once
// A python3 http.server on 127.0.0.1 for one test (tests/support/httpfixture.py): serves
// the files of a folder, optionally behind Basic authentication and over TLS, bends single
// answers by rules, and records every request.
//
//   test::HttpFixture http(folder);
//   http.setCredentials("usuario", "clave");
//   http.setRule("/ZVK/ZLIB/ZLBA.DLL", {{"length", 1200}, {"send", 1000}});
//   ASSERT_TRUE(http.start(&error)) << error;
//   ... http.port() ... http.requests() ...
#include "tests/support/localserver.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace test {

class HttpFixture {
public:
    // Serves the files of `folder` (an empty folder of its own when none is given).
    explicit HttpFixture(const QString &folder = {});
    ~HttpFixture();
    HttpFixture(const HttpFixture &) = delete;
    HttpFixture &operator=(const HttpFixture &) = delete;

    // Every request must carry these credentials (Basic), else it gets 401.
    void setCredentials(const QString &user, const QString &password);
    // How the request for `path` (as it arrives: "/a/b%20c") is answered: "status",
    // "body", "length", "send", "nolength", "rate" (see httpfixture.py). Rules may change
    // while the server runs.
    void setRule(const QString &path, const QJsonObject &rule);

    // A fixed port in place of a free one (in a network namespace of the test's own).
    void usePort(quint16 port) { fixedPort_ = port; }
    // HTTPS under this certificate and its key (tests/support/certificados.h).
    void useTls(const QString &certificate, const QString &key)
    {
        certificate_ = certificate;
        key_ = key;
    }
    bool start(QString *error = nullptr);
    void stop();
    quint16 port() const;
    QString folder() const { return folder_; }
    // The requests received so far: "method", "path", "agent", "auth".
    QList<QJsonObject> requests() const;

private:
    void writeRules() const;

    QTemporaryDir work_;
    QString folder_;
    QString user_;
    QString password_;
    bool withCredentials_ = false;
    quint16 fixedPort_ = 0;
    QString certificate_;
    QString key_;
    QJsonObject rules_;
    std::unique_ptr<LocalServer> server_;
};

} // namespace test
