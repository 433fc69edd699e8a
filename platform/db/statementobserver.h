#pragma once
// Watches what one connection runs, for tests and benchmarks that must show how much a piece
// of work reads: every statement started (its SQL text as written, with "?" for the values)
// and the result rows each produced.
//
//   db::StatementObserver observador(BdPrincipal);
//   ... the work ...
//   EXPECT_LE(observador.rowsRead(), 3);
//   for (const auto &s : observador.statements()) qDebug() << s.sql << s.rows;
//
// A statement counts each time it starts running (a prepared statement run again counts
// again); statements run by triggers are not listed of their own. Rows are those a statement
// returned, read or not. The observer uses the engine's trace hook of the connection, so one
// observer at a time may watch a connection; the hook is removed when the observer goes.
// Observing a connection that is closed meanwhile is harmless.
#include "platform/db/database.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace db {

class StatementObserver {
public:
    struct Statement {
        QString sql;
        std::int64_t rows = 0;
    };

    explicit StatementObserver(const Database &db);
    ~StatementObserver();
    StatementObserver(const StatementObserver &) = delete;
    StatementObserver &operator=(const StatementObserver &) = delete;

    const std::vector<Statement> &statements() const { return statements_; }
    int statementCount() const { return int(statements_.size()); }
    std::int64_t rowsRead() const;
    // Forgets what was seen so far; the watching goes on.
    void clear();
    // A statement a server connection ran, with the rows it returned.
    void noteServerStatement(const QString &sql, std::int64_t rows) { statements_.push_back({sql, rows}); }

private:
    static int trace(unsigned type, void *context, void *statement, void *detail);

    Database db_;
    std::vector<Statement> statements_;
    std::vector<void *> engineStatements_; // the engine's statement of each entry
};

} // namespace db
