#pragma once
#include <QProcess>
#include <QString>

#include <memory>

namespace test {

// A second process (a child of the test) that holds a database open while it lives, and runs SQL
// statements in it on request.
class DbClient {
public:
    explicit DbClient(const QString &databasePath);
    ~DbClient();
    DbClient(const DbClient &) = delete;
    DbClient &operator=(const DbClient &) = delete;

    // Whether the program opened the database; otherwise its answer is in error().
    bool isOpen() const { return open_; }
    QString error() const { return error_; }
    // Runs one statement; the answer line ("= value", "ok", "! number description").
    QString run(const QString &sql);
    // Ends the program normally (end of input) or kills it, and waits until it is gone.
    void close();
    void kill();

private:
    QString readLine();
    std::unique_ptr<QProcess> process_;
    bool open_ = false;
    QString error_;
};

} // namespace test
