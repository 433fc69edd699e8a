#include "tests/support/dbclient.h"

#include "platform/db/database.h"
#include "tests/support/child.h"

#include <cstdio>
#include <iostream>
#include <string>

// The second program: opens the database and prints "open" (or "! <number> <description>"
// and ends), then runs each line of its input as one statement and answers one line:
// "= <first value>" for a statement with result columns, "ok" for one without,
// "! <number> <description>" for an error. Ends at end of input.
ZVK_TEST_CHILD(dbClient)
{
    db::Database database;
    try {
        database = db::Database::open(args.value(0));
    } catch (const db::Error &e) {
        std::printf("! %d %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            const db::RecordSet rs = database.query(QString::fromUtf8(line));
            if (rs.columnCount() > 0)
                std::printf("= %s\n", rs.isEmpty() ? "" : rs.first().text(0).toUtf8().constData());
            else
                std::printf("ok\n");
        } catch (const db::Error &e) {
            std::printf("! %d %s\n", e.number(), e.description().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    database.close();
    return 0;
}

namespace test {

DbClient::DbClient(const QString &databasePath) : process_(startChild(QStringLiteral("dbClient"), {databasePath}))
{
    if (!process_->waitForStarted(10000)) {
        error_ = process_->errorString();
        return;
    }
    const QString first = readLine();
    open_ = first == QLatin1String("open");
    if (!open_)
        error_ = first;
}

DbClient::~DbClient()
{
    close();
}

QString DbClient::readLine()
{
    while (!process_->canReadLine())
        if (!process_->waitForReadyRead(10000))
            return QStringLiteral("! no answer");
    return QString::fromUtf8(process_->readLine()).trimmed();
}

QString DbClient::run(const QString &sql)
{
    QString line = sql;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    process_->write(line.toUtf8() + '\n');
    return readLine();
}

void DbClient::close()
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->closeWriteChannel();
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

void DbClient::kill()
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->kill();
    process_->waitForFinished(10000);
}

} // namespace test
