#pragma once
// A connection to a PostgreSQL database, behind Database: the layer's statements, values,
// transactions, errors and schema queries on the server, so that the code above the layer
// runs unchanged. Not for use outside platform/db.
//
// How the server holds what SQLite holds:
// - Names fold to lower case in their ASCII letters, as SQLite compares them: unquoted names
//   fold by the server itself, quoted ones are folded in the statement text. The spelling a
//   table or column was created with is kept as its comment and given back by tables(),
//   columns() and in the names of result columns.
// - Type words: COUNTER an integer identity primary key, LONG integer, INTEGER smallint,
//   SINGLE double precision, CURRENCY numeric(19,4), DATE timestamp(0), LOGICAL the domain
//   "logical" over smallint (-1/0), TEXT(n) varchar(n) and MEMO text, both in the
//   case-insensitive collation "nocase". The collation "es" gives the Spanish order.
// - A table without a counter gets a row number "zvk_fila" (SQLite's rowid); it is left out
//   of the columns and of "SELECT *" results of statements that do not name it.
// - Writers take turns through one advisory lock per database, taken by every write
//   transaction and by every write statement outside one, as BEGIN IMMEDIATE makes them take
//   turns in SQLite; a writer that waits longer than BusyTimeoutMs fails as a busy file does.
#include "platform/db/database.h"

#include <QHash>

#include <memory>

struct pg_conn;
struct pg_result;

namespace db {

class StatementObserver;

// The hidden row number of the tables without a counter.
inline constexpr char16_t ServerRowNumber[] = u"zvk_fila";

class ServerConnection {
public:
    // Connects; throws Error 14 with the server's reason when it cannot.
    ServerConnection(const QString &address, bool readOnly);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    // Makes the layer's objects (collations, domain, counter function) when they are missing.
    void prepareDatabase();

    std::int64_t run(const QString &sql, std::span<const Value> params);
    RecordSet read(const QString &sql, std::span<const Value> params);
    void script(const QString &sql);
    std::int64_t lastInsertId();

    void begin(int depth);
    void commit(int depth);
    void rollback(int depth);
    // Whether an error left the open transaction unable to go on.
    bool transactionFailed() const;

    QStringList tables();
    std::vector<ColumnInfo> columns(const QString &storedTable);
    std::vector<IndexInfo> indexes(const QString &table);
    std::vector<TableOutline> tableOutlines();
    std::vector<IndexDefinition> indexDefinitions();
    void createTable(const QString &table, const std::vector<ColumnDef> &columns);
    void addColumn(const QString &table, const ColumnDef &column);
    void createIndex(const QString &name, const QString &table, const QStringList &columns, bool unique);
    void changeColumnType(const QString &storedTable, const ColumnInfo &column, const QString &typeWord);

    // The column that stands for SQLite's rowid in `table`: its counter, or the row number.
    QString rowNumberColumn(const QString &table);

    // Checks one statement without running it: throws when it is no single statement.
    int describe(const QString &sql);

    // How many other sessions have this database open.
    int otherSessions();

    pg_conn *handle() const { return conn_; }
    const QString &database() const { return database_; }

    void setObserver(StatementObserver *observer) { observer_ = observer; }

private:
    struct Prepared;
    struct TableInfo;
    pg_result *execute(const QString &sql, std::span<const Value> params);
    pg_result *exec(const QByteArray &sql);
    pg_result *guarded(const QByteArray &name, int count, const char *const *values, const int *lengths,
                       const int *formats);
    void execOrThrow(const QString &sql);
    // Begins a transaction that has the writers' turn (a plain one when read-only).
    void takeTurn();
    const Prepared &prepare(const QString &sql);
    void forgetStatements();
    const TableInfo *tableInfo(unsigned oid);
    // The table and column of each result column of the first SELECT of a compound statement.
    const std::vector<std::pair<unsigned, int>> &compoundOrigins(const QString &sql);
    bool isWrite(const QString &sql) const;

    pg_conn *conn_ = nullptr;
    bool readOnly_ = false;
    QString database_;
    int depth_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t names_ = 0;
    QHash<QString, std::shared_ptr<Prepared>> statements_;
    QHash<unsigned, std::shared_ptr<TableInfo>> tables_;
    QHash<QString, QString> rowNumbers_; // by the table's stored name
    QHash<QString, std::vector<std::pair<unsigned, int>>> compoundOrigins_; // by statement
    StatementObserver *observer_ = nullptr;
};

// The statement as the server reads it: "?" become $1, $2 ... and quoted names fold their
// ASCII letters to lower case; texts and comments stay as they are.
QByteArray serverStatement(const QString &sql, int *parameters = nullptr);
// Whether any session has the database of the address open.
bool serverInUse(const QString &address);
// A name as the server stores it: its ASCII letters in lower case.
QString serverName(QStringView name);

} // namespace db
