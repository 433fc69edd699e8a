#pragma once
// A connection to one database: a SQLite file, or a PostgreSQL database named by its address
// ("postgresql://usuario@servidor:5432/despacho"). Every connection is opened here, so each
// one gets the same settings: for a file rollback journal, a busy timeout, the ES collation,
// the SQL functions registered with registerSqlFunction, and the shared lock of the sidecar
// file; for a server the same names, types, collations, turns of writers and errors (see
// serverconnection.h). The server's password comes from setServerPasswordSource.
// Engine errors are thrown as db::Error. Each connection keeps the statements it prepared, by
// their SQL text, for the next call with the same text (the 64 used most recently), so a
// statement run often is written once with "?" parameters rather than with its values in it.
#include "platform/db/error.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace db {

enum class OpenMode { ReadWrite, ReadOnly };

// Milliseconds a statement waits for another connection's lock before it fails.
inline constexpr int BusyTimeoutMs = 5000;

using Params = std::vector<Value>;

class ServerConnection;

// Whether a "BaseDatos" value names a server database ("postgresql://..." or
// "postgres://...") rather than a file.
bool isServerAddress(QStringView nameOrPath);

// Where the password of a server address comes from (the programs keep it encrypted in their
// settings); "" connects without one.
void setServerPasswordSource(std::function<QString(const QString &address)> source);
QString serverPassword(const QString &address);

// A copy refers to the same connection; the connection closes with close() or when the
// last copy goes.
class Database {
public:
    Database() = default;

    // Opens an existing file, shared, or connects to a server database. A missing file, a file of the old Jet format and a
    // file that is no database throw Error with a description that says which.
    // A transaction that a writer left unfinished when it ended abruptly (its journal beside
    // the file) is rolled back first, also by a read-only open, through a short read-write
    // connection; without write access to the file, its journal and their folder nothing is
    // touched and Error 8 says what happened and how to repair it.
    static Database open(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    // Creates a new, empty database file; an existing file throws Error. For a server the
    // database exists already (its administrator made it) and must hold no table yet.
    static Database create(const QString &path);

    bool isOpen() const;
    // The file's path, or the server address.
    QString path() const;
    bool isServer() const;
    bool isReadOnly() const;
    void close();

    // Runs one statement with positional parameters ("?"); returns the rows it changed.
    std::int64_t execute(const QString &sql, std::initializer_list<Value> params = {});
    std::int64_t execute(const QString &sql, const Params &params);
    // Runs one statement and reads every row of its result.
    RecordSet query(const QString &sql, std::initializer_list<Value> params = {}) const;
    RecordSet query(const QString &sql, const Params &params) const;
    // Runs one statement and hands the rows of its result to `onRow` one at a time, as they
    // are read, keeping none: for work that turns each row into something else at once (the
    // texts of a list). The row handed over is valid during the call only. The statement is
    // open until its last row, so `onRow` must not wait for the user; it may run other
    // statements. Returns the result's columns (also when there is no row).
    std::shared_ptr<const Header> forEachRow(const QString &sql, const Params &params,
                                             const std::function<void(const Row &)> &onRow) const;
    // The first column of the first row; null when there is no row.
    Value scalar(const QString &sql, std::initializer_list<Value> params = {}) const;
    Value scalar(const QString &sql, const Params &params) const;
    // Several statements without parameters, one after the other.
    void executeScript(const QString &sql);
    // The counter value given to the last row inserted on this connection.
    std::int64_t lastInsertId() const;

    // Transactions nest: the outermost begin starts one, inner ones are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const;

    // The tables of the file (not SQLite's own), in the order they were created.
    QStringList tables() const;
    // The stored spelling of a table named without regard to case; "" when there is none.
    QString tableName(QStringView name) const;
    bool hasTable(QStringView name) const { return !tableName(name).isEmpty(); }
    // Columns in their order; none for a missing table.
    std::vector<ColumnInfo> columns(const QString &table) const;
    std::optional<ColumnInfo> column(const QString &table, QStringView column) const;
    std::vector<IndexInfo> indexes(const QString &table) const;

    void createTable(const QString &table, const std::vector<ColumnDef> &columns);
    void addColumn(const QString &table, const ColumnDef &column);
    void createIndex(const QString &name, const QString &table, const QStringList &columns,
                     bool unique = false);
    void dropIndex(const QString &name);
    // Gives a column a new type word by rebuilding the table (SQLite cannot alter a column):
    // rows, their order, counter values and the counter's next number, the other columns
    // and the table's indexes are kept. Numbers become exact amounts for CURRENCY, and null
    // becomes no for LOGICAL.
    void changeColumnType(const QString &table, const QString &column, const QString &typeWord);

    // Where statements of the two engines differ, the few words that differ.
    //
    //   db.query("SELECT " + db.rowid("HONORARIOS") + " AS Fila, Importe FROM HONORARIOS")
    //
    // The column that numbers the rows of `table` (SQLite's rowid).
    QString rowid(const QString &table) const;
    // The month (1 to 12) of a date, an integer: "CAST(strftime('%m', F.Fecha) AS INTEGER)" in
    // a file.
    QString month(const QString &date) const;

    // A lock of a server database by name, for the programs that share it: held by this
    // connection until it closes or its program ends, however it ends; false when another
    // connection holds it and `wait` is false. For a file it throws (its programs lock a file
    // beside it).
    bool holdLock(const QString &name, bool wait);

    // Checks one statement without running it; the number of columns of its result. Throws
    // Error for a statement the engine refuses, and for more than one statement.
    int describe(const QString &sql) const;
    // How many other connections (of any program) have the database open; -1 when it cannot
    // be told.
    int otherConnections() const;

    // The SQLite handle, for what the layer does not offer; null for a server.
    sqlite3 *handle() const;
    // The server connection; null for a file.
    pg_conn *serverHandle() const;
    // The layer's own connection object of a server database (for platform/db).
    ServerConnection &serverConnection() const;

private:
    struct Impl;
    explicit Database(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    Impl &impl() const;
    static std::shared_ptr<Impl> connect(const QString &path, int flags);
    std::int64_t run(const QString &sql, std::span<const Value> params);
    RecordSet read(const QString &sql, std::span<const Value> params) const;
    std::shared_ptr<Impl> impl_;
};

// Begins a transaction and rolls it back when the scope ends without commit(), also when an
// exception leaves the scope.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Database &db_;
    bool active_ = true;
};

// An SQL function for every connection opened from now on. The function gets its
// arguments as values; an exception it throws becomes the statement's error.
using SqlFunction = std::function<Value(std::span<const Value> args)>;
void registerSqlFunction(const QString &name, int argumentCount, SqlFunction function);

} // namespace db
