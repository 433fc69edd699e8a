/*
 * Records the statements a connection runs and counts the rows of each. A file connection reports
 * through SQLite's trace callback, which fills two lists in step; a server connection adds
 * finished entries by itself, to the first list only.
 */
#include "platform/db/statementobserver.h"

#include "platform/db/serverconnection.h"

#include <sqlite3.h>

namespace db {

StatementObserver::StatementObserver(const Database &db) : db_(db)
{
    if (db_.isServer())
        db_.serverConnection().setObserver(this);
    else if (db_.isOpen())
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &StatementObserver::trace, this);
}

StatementObserver::~StatementObserver()
{
    // The connection holds a bare pointer to this object, so it must be detached before the object
    // goes.
    if (db_.isServer())
        db_.serverConnection().setObserver(nullptr);
    else if (db_.isOpen())
        sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr);
}

std::int64_t StatementObserver::rowsRead() const
{
    std::int64_t rows = 0;
    for (const Statement &s : statements_)
        rows += s.rows;
    return rows;
}

void StatementObserver::clear()
{
    statements_.clear();
    // Both lists are emptied together because they share indexes; later rows of a statement
    // already running find no entry and are not counted.
    engineStatements_.clear();
}

int StatementObserver::trace(unsigned type, void *context, void *statement, void *detail)
{
    auto *self = static_cast<StatementObserver *>(context);
    if (type == SQLITE_TRACE_STMT) {
        const char *sql = static_cast<const char *>(detail);
        // A trigger's body is announced as a comment naming it: part of its statement.
        if (sql && sql[0] == '-' && sql[1] == '-')
            return 0;
        self->statements_.push_back({QString::fromUtf8(sql), 0});
        self->engineStatements_.push_back(statement);
    } else if (type == SQLITE_TRACE_ROW) {
        // The search runs backwards because a prepared statement run twice has two entries with
        // the same pointer, and the row belongs to the latest.
        for (size_t i = self->engineStatements_.size(); i-- > 0;) {
            if (self->engineStatements_[i] == statement) {
                ++self->statements_[i].rows;
                break;
            }
        }
    }
    return 0;
}

} // namespace db
