/*
 * Runs SQL for the programs on either a SQLite file or a PostgreSQL server, behind one Database
 * class. The state of a connection lives in Impl: the engine's handle with its statement cache,
 * file lock and transaction depth, or else a ServerConnection that the calls are passed on to. On
 * a file, the SQL text becomes a cached statement, Binder gives it its values, it is stepped to
 * the end, and a guard resets it. Failures of the engine are thrown as Error with a Spanish text.
 * SQL functions have to be registered before a connection opens for that connection to know them.
 */
#include "platform/db/database.h"

#include "platform/db/collation.h"
#include "platform/db/serverconnection.h"
#include "platform/fs/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <array>

namespace db {

namespace {

// Descriptions for the errors the users meet; the engine's own text follows in brackets.
QString spanishDescription(int primary)
{
    switch (primary) {
    case SQLITE_BUSY:
        // Every write of the programs is one statement or one transaction: it failed whole.
        return QStringLiteral("La base de datos está bloqueada por otro usuario: no se ha guardado nada. "
                              "Vuelva a intentarlo dentro de un momento");
    case SQLITE_LOCKED:
        return QStringLiteral("La tabla está bloqueada");
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos es de solo lectura");
    case SQLITE_IOERR:
        return QStringLiteral("Error de lectura o escritura en el fichero de la base de datos");
    case SQLITE_CORRUPT:
        return QStringLiteral("El fichero de la base de datos está dañado");
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se puede abrir el fichero de la base de datos");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("El valor no cumple las condiciones del campo");
    case SQLITE_NOTADB:
        return QStringLiteral("El fichero no es una base de datos");
    default:
        return {};
    }
}

[[noreturn]] void fail(int rc, const QString &engineText, const QString &sql = {})
{
    // Connections report extended codes; the low byte is the primary one. SQLITE_READONLY_ROLLBACK
    // is 776, or 3 * 256 + 8, and gives 8, SQLITE_READONLY. The full code is compared below
    // because the primary one cannot tell this case from a plain read-only file.
    const int primary = rc & 0xff;
    if (rc == SQLITE_READONLY_ROLLBACK) // the engine's text would only say "read-only"
        throw Error(primary,
                    QStringLiteral("La base de datos tiene una transacción sin terminar: un programa que "
                                   "la estaba modificando se cerró de forma inesperada. Ciérrela y vuelva "
                                   "a abrirla para que se repare"),
                    sql);
    const QString spanish = spanishDescription(primary);
    const QString description = spanish.isEmpty() ? engineText
                                : engineText.isEmpty() ? spanish
                                                       : spanish + QStringLiteral(" (") + engineText + QLatin1Char(')');
    throw Error(primary, description, sql);
}

[[noreturn]] void fail(sqlite3 *db, int rc, const QString &sql = {})
{
    // The engine keeps only the text of its latest call, so this has to run before anything else
    // uses the connection. With no handle, the general text for the code stands in.
    fail(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)), sql);
}

Value valueOf(sqlite3_value *v)
{
    // Text and blobs are copied into the Value, since the engine's pointers do not outlive the row
    // or the function call they belong to.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::int64_t(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return {};
    }
}

Value columnValue(sqlite3_stmt *st, int i)
{
    return valueOf(sqlite3_column_value(st, i));
}

int compareEs(void *, int la, const void *a, int lb, const void *b)
{
    // The engine gives lengths in bytes and a QChar takes two, hence the halves. Registering the
    // collation as SQLITE_UTF16_ALIGNED is what makes the cast to QChar valid: the text arrives in
    // native byte order at an even address.
    return compareSpanish(QStringView(static_cast<const QChar *>(a), la / 2),
                          QStringView(static_cast<const QChar *>(b), lb / 2));
}

// The function is held by pointer because open connections keep its raw address; it must not move
// when the list grows.
struct RegisteredFunction {
    QString name;
    int argumentCount;
    std::shared_ptr<SqlFunction> function;
};

std::vector<RegisteredFunction> &functions()
{
    // Created on the first call, so a registration made while other static objects are being
    // initialised already finds the list.
    static std::vector<RegisteredFunction> list;
    return list;
}

void callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The user data is the raw pointer that openHandle() passed on registration. A C++ exception
    // must not travel through the engine's C code, so a std::exception from the function is turned
    // into an SQL error, which makes the running statement fail.
    auto *f = static_cast<SqlFunction *>(sqlite3_user_data(ctx));
    try {
        std::vector<Value> args;
        args.reserve(size_t(argc));
        for (int i = 0; i < argc; ++i)
            args.push_back(valueOf(argv[i]));
        const Value result = (*f)(args);
        switch (result.type()) {
        case Value::Type::Null:
            sqlite3_result_null(ctx);
            break;
        case Value::Type::Integer:
            sqlite3_result_int64(ctx, result.toInteger());
            break;
        case Value::Type::Real:
            sqlite3_result_double(ctx, result.toReal());
            break;
        case Value::Type::Text: {
            // The UTF-8 copy dies at the end of this block; SQLITE_TRANSIENT makes the engine take
            // its own copy before that. The blob case works the same way.
            const QByteArray t = result.toText().toUtf8();
            sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Blob: {
            const QByteArray b = result.toBlob();
            sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Refuses what SQLite cannot be: a Jet file ("Standard Jet DB" at byte 4) or any other file.
void checkHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(SQLITE_CANTOPEN, file.errorString());
    const QByteArray head = file.read(32);
    // An empty file passes, because SQLite takes a file of no bytes as a new, empty database. The
    // literal's explicit zero is part of the comparison, 16 bytes in all.
    if (head.isEmpty() || head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        throw Error(SQLITE_NOTADB,
                    QStringLiteral("El fichero %1 es una base de datos del formato Jet anterior, "
                                   "que este programa no puede abrir")
                        .arg(path));
    throw Error(SQLITE_NOTADB, QStringLiteral("El fichero %1 no es una base de datos").arg(path));
}

} // namespace

// Binds values in their stored form. Text goes in as UTF-8, the form the file keeps it in,
// so the engine converts nothing: it is encoded into the binder's own buffer. Blobs are read
// in place from the caller's values. The binder and the values must live while the
// statement runs.
class Binder {
public:
    void bind(sqlite3 *db, sqlite3_stmt *st, std::span<const Value> params, const QString &sql)
    {
        // The engine would treat parameters left unbound as NULL without complaint, so a wrong
        // count is refused before anything is bound.
        if (sqlite3_bind_parameter_count(st) != int(params.size()))
            throw Error(SQLITE_RANGE,
                        QStringLiteral("La instrucción espera %1 parámetros y recibe %2")
                            .arg(sqlite3_bind_parameter_count(st))
                            .arg(params.size()),
                        sql);
        // Sized once, so the text already bound never moves.
        qsizetype space = 0;
        for (const Value &p : params)
            if (p.type() == Value::Type::Text)
                space += encoder_.requiredSpace(std::get<QString>(p.data_).size());
        // requiredSpace() is an upper bound, so the texts may leave part of the buffer unused.
        // They lie one after another, each beginning where the last one ended: "año" followed by
        // "x" fills bytes 0 to 3 and then byte 4.
        text_.resize(space);
        char *out = text_.data();
        int i = 0;
        for (const Value &p : params) {
            // Parameters are numbered from 1. All values count, not just texts, so the number
            // follows the position in the list.
            ++i;
            int rc = SQLITE_OK;
            switch (p.type()) {
            case Value::Type::Null:
                rc = sqlite3_bind_null(st, i);
                break;
            case Value::Type::Integer:
                rc = sqlite3_bind_int64(st, i, std::get<std::int64_t>(p.data_));
                break;
            case Value::Type::Real:
                rc = sqlite3_bind_double(st, i, std::get<double>(p.data_));
                break;
            case Value::Type::Text: {
                char *const begin = out;
                out = encoder_.appendToBuffer(out, std::get<QString>(p.data_));
                // SQLITE_STATIC makes the engine keep this pointer instead of copying, which is
                // why the buffer has to outlive the statement's reset. The length is passed
                // explicitly, as no zero ends the text. An empty text still has a non-null pointer
                // and so stays an empty string, not NULL.
                rc = sqlite3_bind_text64(st, i, begin, sqlite3_uint64(out - begin), SQLITE_STATIC,
                                         SQLITE_UTF8);
                break;
            }
            case Value::Type::Blob: {
                const QByteArray &b = std::get<QByteArray>(p.data_);
                rc = sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
                break;
            }
            }
            if (rc != SQLITE_OK)
                fail(db, rc, sql);
        }
    }

private:
    // Stateless, so that each text is encoded on its own and half a surrogate pair at the end of
    // one cannot run into the next.
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    // Up to 1024 bytes of text need no heap allocation.
    QVarLengthArray<char, 1024> text_;
};

// What one connection holds. Either `db` or `server` is set while it is open, and neither after
// close(), which is how impl() and isOpen() recognise a closed database. The path and the
// read-only mark survive closing.
struct Database::Impl {
    sqlite3 *db = nullptr;
    QString path;
    bool readOnly = false;
    std::unique_ptr<SharedLock> lock;
    // Prepared statements by their SQL text; when full, the least recently used one goes.
    struct Cached {
        sqlite3_stmt *statement;
        // The value of `uses` at the last lookup: an order of use, not a time.
        std::uint64_t lastUse;
    };
    static constexpr qsizetype CacheCapacity = 64;
    QHash<QString, Cached> cache;
    std::uint64_t uses = 0;
    // Open levels of begin(): 0 is no transaction, 1 the real one, and anything above that a
    // savepoint inside it.
    int depth = 0;
    std::unique_ptr<ServerConnection> server;

    ~Impl() { close(); }

    // Opens the engine's handle with what every connection gets.
    void openHandle(int flags)
    {
        // SQLITE_OPEN_EXRESCODE turns on the extended result codes, without which connect() could
        // not recognise SQLITE_READONLY_ROLLBACK.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       flags | SQLITE_OPEN_EXRESCODE, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open normally still yields a handle, which holds the error text and must be
            // closed. The text is copied first, because closeHandle() destroys its source.
            const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            closeHandle();
            fail(rc, text + QStringLiteral(": ") + path);
        }
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // Collations and functions belong to a connection, not to the file, so every handle opened
        // here gets them again. A statement that sorts by ES cannot be prepared on a handle
        // without it.
        sqlite3_create_collation_v2(db, "ES", SQLITE_UTF16_ALIGNED, nullptr, compareEs, nullptr);
        for (const RegisteredFunction &f : functions())
            sqlite3_create_function_v2(db, f.name.toUtf8().constData(), f.argumentCount, SQLITE_UTF8,
                                       f.function.get(), callFunction, nullptr, nullptr, nullptr);
    }

    void closeHandle()
    {
        // Cached statements are finalized before the connection closes. One that forEachRow() has
        // taken out of the cache is not among them; sqlite3_close_v2() then puts off the real
        // closing until that statement is finalized too.
        for (const Cached &c : std::as_const(cache))
            sqlite3_finalize(c.statement);
        cache.clear();
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        // An open transaction ends with the connection, as the engine rolls it back.
        depth = 0;
    }

    void close()
    {
        // The handle goes before the lock, so the file is not given free while the engine still
        // has it open. Calling this twice does no harm, which ~Impl() relies on after an explicit
        // close().
        closeHandle();
        lock.reset();
        server.reset();
    }

    // A prepared statement for one SQL text, kept for the next call with the same text.
    // Returns nullptr for a text without a statement.
    sqlite3_stmt *prepare(const QString &sql)
    {
        // The key is the exact text: a different blank or letter case makes another statement. The
        // pointer returned is valid only until a later call drops it from the cache, so callers
        // must not keep it.
        if (const auto hit = cache.find(sql); hit != cache.end()) {
            hit->lastUse = ++uses;
            return hit->statement;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                    &st, &tail);
        if (rc != SQLITE_OK)
            fail(db, rc, sql);
        // Only blanks, semicolons and comments may follow the statement.
        while (tail && *tail) {
            // The rest is compiled but never run. After "SELECT 1; -- nota" the comment yields no
            // statement and no error and is accepted; after "SELECT 1; DELETE FROM t" a second
            // statement appears and the whole text is refused.
            sqlite3_stmt *more = nullptr;
            const char *next = nullptr;
            rc = sqlite3_prepare_v2(db, tail, -1, &more, &next);
            if (more || rc != SQLITE_OK) {
                sqlite3_finalize(more);
                sqlite3_finalize(st);
                throw Error(SQLITE_ERROR,
                            QStringLiteral("La instrucción SQL contiene más de una sentencia"), sql);
            }
            // Stops when the engine has not moved forward, as the loop would otherwise never end.
            tail = next == tail ? nullptr : next;
        }
        if (!st)
            return nullptr;
        // Makes room before inserting. With 64 statements held, a new text finalizes the one with
        // the lowest lastUse: of uses 7, 12 and 30, the 7 goes.
        if (cache.size() >= CacheCapacity) {
            const auto oldest = std::min_element(cache.begin(), cache.end(), [](const Cached &a, const Cached &b) {
                return a.lastUse < b.lastUse;
            });
            sqlite3_finalize(oldest->statement);
            cache.erase(oldest);
        }
        cache.insert(sql, {st, ++uses});
        return st;
    }
};

namespace {

// Resets a statement when its use ends, so it holds no lock and no values between calls.
struct ResetGuard {
    // May be null, and then nothing is done. Clearing the bindings is a step of its own because a
    // reset keeps them, and they point into a Binder that is about to be destroyed.
    sqlite3_stmt *st;
    ~ResetGuard()
    {
        if (st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
};

// Runs statements; the engine's (extended) result code, with its text in *text on failure.
int tryExec(sqlite3 *db, const QString &sql, QString *text)
{
    // The message is allocated by the engine and must go back through sqlite3_free(), which
    // accepts null. *text is written only on failure. A script stops at its first failing
    // statement.
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        *text = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return rc;
}

void exec(sqlite3 *db, const QString &sql)
{
    QString text;
    if (const int rc = tryExec(db, sql, &text); rc != SQLITE_OK)
        fail(rc, text, sql);
}

// Reading the schema also proves that the file is a database, and rolls back what a writer
// that ended abruptly left in the journal (a connection that can write does).
const QString readSchemaSql = QStringLiteral("PRAGMA foreign_keys = OFF; SELECT count(*) FROM sqlite_schema;");

bool writable(const QString &path)
{
    // Asks the system instead of reading the permission bits, so a file system mounted read-only
    // also answers no.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

[[noreturn]] void failUnfinishedTransaction(const QString &path)
{
    throw Error(SQLITE_READONLY,
                QStringLiteral("La base de datos %1 tiene una transacción sin terminar: un programa que "
                               "la estaba modificando se cerró de forma inesperada. Para repararla hace "
                               "falta permiso de escritura en el fichero y en su carpeta, y aquí no lo "
                               "hay. Ábrala una vez con Brenovia desde un usuario con ese permiso: se "
                               "deshará la transacción sin terminar y se conservarán los datos ya "
                               "guardados")
                    .arg(path));
}

// A read-only connection cannot roll back the journal of a writer that ended in the middle of
// a transaction: a short read-write connection does it, when the file, its journal and their
// folder can be written (the journal goes when it is done). Otherwise nothing is touched and
// the user is told what to do.
void rollBackUnfinishedTransaction(const QString &path)
{
    // The name SQLite itself gives the rollback journal. It may be gone by now if another
    // connection has already repaired the file, so its permission is checked only when it exists.
    const QString journal = path + QStringLiteral("-journal");
    if (!writable(path) || (QFileInfo::exists(journal) && !writable(journal))
        || !writable(QFileInfo(path).absolutePath()))
        failUnfinishedTransaction(path);
    sqlite3 *db = nullptr;
    QString text;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // The first read is what makes the engine find the leftover journal and roll it back. This
        // handle has neither the ES collation nor the registered functions, so nothing that needs
        // them may run on it.
        rc = tryExec(db, readSchemaSql, &text);
    } else {
        text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    // Accepts a null handle. It comes after the error text has been copied and before fail()
    // throws, so the handle is released on every way out.
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        fail(rc, text + QStringLiteral(": ") + path);
}

std::shared_ptr<Header> headerOf(sqlite3 *db, sqlite3_stmt *st)
{
    std::vector<Column> columns;
    const int n = sqlite3_column_count(st);
    columns.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        // An expression such as count(*) has no declared type, table or origin: the engine returns
        // null, the strings stay empty and the column cannot be a counter.
        c.declaredType = QString::fromUtf8(sqlite3_column_decltype(st, i));
        const char *table = sqlite3_column_table_name(st, i);
        const char *origin = sqlite3_column_origin_name(st, i);
        const char *schema = sqlite3_column_database_name(st, i);
        bool counter = false;
        if (table && origin) {
            c.table = QString::fromUtf8(table);
            c.origin = QString::fromUtf8(origin);
            int autoinc = 0;
            // Looked up in the column's own schema, so a column of an attached or temporary table
            // is not confused with one of the same name in the main file. If the lookup fails, the
            // column simply counts as no counter.
            if (sqlite3_table_column_metadata(db, schema, table, origin, nullptr, nullptr, nullptr,
                                              nullptr, &autoinc)
                == SQLITE_OK)
                counter = autoinc != 0;
        }
        c.type = typeFromDeclared(c.declaredType, counter);
        columns.push_back(std::move(c));
    }
    return std::make_shared<Header>(std::move(columns));
}

} // namespace

Database::Impl &Database::impl() const
{
    // The gate for calls that need an open connection. Passing it does not mean there is a SQLite
    // handle: on a server `db` is null, so callers look at `server` before using it.
    if (!impl_ || (!impl_->db && !impl_->server))
        throw Error(SQLITE_MISUSE, QStringLiteral("La base de datos no está abierta"));
    return *impl_;
}

std::shared_ptr<Database::Impl> Database::connect(const QString &path, int flags)
{
    auto impl = std::make_shared<Database::Impl>();
    impl->path = path;
    impl->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // Locked first: a program deleting the file waits for no one who already has it.
    impl->lock = std::make_unique<SharedLock>(path);
    try {
        impl->openHandle(flags);
        QString text;
        // Opening alone does not read the file; this is the first access that does, so a damaged
        // file or a leftover transaction shows up here and not in the caller's first query.
        int rc = tryExec(impl->db, readSchemaSql, &text);
        if (rc == SQLITE_READONLY_ROLLBACK) {
            // The shared lock stays held meanwhile: the database is in use all along.
            impl->closeHandle();
            rollBackUnfinishedTransaction(path);
            // The first handle was closed for the repair, so a new one is opened with the caller's
            // flags and the schema is read again. A second failure is final and is thrown below.
            impl->openHandle(flags);
            rc = tryExec(impl->db, readSchemaSql, &text);
        }
        if (rc != SQLITE_OK)
            fail(rc, text, readSchemaSql);
        // A file left in WAL mode is turned back to a rollback journal. That writes to the file,
        // so a read-only connection leaves the mode as it is.
        if (!impl->readOnly)
            exec(impl->db, QStringLiteral("PRAGMA journal_mode = DELETE;"));
    } catch (...) {
        impl->close();
        throw;
    }
    return impl;
}

bool isServerAddress(QStringView nameOrPath)
{
    // Blanks around the address and the case of its scheme do not matter. Any text without one of
    // these two beginnings is taken as a file path.
    const QStringView t = nameOrPath.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

namespace {

std::function<QString(const QString &)> &passwordSource()
{
    static std::function<QString(const QString &)> source;
    return source;
}

} // namespace

void setServerPasswordSource(std::function<QString(const QString &address)> source)
{
    passwordSource() = std::move(source);
}

QString serverPassword(const QString &address)
{
    // Without a source the answer is a null string, since calling an empty std::function would
    // throw. The source is asked again on every call; nothing is remembered here.
    return passwordSource() ? passwordSource()(address) : QString();
}

Database Database::open(const QString &path, OpenMode mode)
{
    if (isServerAddress(path)) {
        auto impl = std::make_shared<Impl>();
        impl->path = path.trimmed();
        impl->readOnly = mode == OpenMode::ReadOnly;
        impl->server = std::make_unique<ServerConnection>(impl->path, impl->readOnly);
        if (!impl->readOnly)
            impl->server->prepareDatabase();
        return Database(impl);
    }
    // Existence and header are checked before connect(), so a missing or foreign file gets a clear
    // message and is never handed to the engine. Impl keeps the resolved path, which is what
    // path() returns.
    const QString resolved = fs::resolvePath(path);
    const QFileInfo info(resolved);
    if (!info.isFile())
        throw Error(SQLITE_CANTOPEN,
                    QStringLiteral("No existe el fichero de base de datos %1").arg(resolved));
    checkHeader(resolved);
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return Database(connect(resolved, flags));
}

Database Database::create(const QString &path)
{
    if (isServerAddress(path)) {
        // On a server nothing is created: the database must already exist, and it is accepted only
        // while it has no tables.
        Database db = open(path);
        if (!db.tables().isEmpty())
            throw Error(SQLITE_CANTOPEN, QStringLiteral("La base de datos %1 ya tiene tablas").arg(db.path()));
        return db;
    }
    const QString resolved = fs::resolvePath(path);
    if (QFileInfo::exists(resolved))
        throw Error(SQLITE_CANTOPEN, QStringLiteral("Ya existe el fichero %1").arg(resolved));
    Database db(connect(resolved, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // Writes the file header, so the new file is recognisable as a database at once.
    db.execute(QStringLiteral("PRAGMA user_version = 1"));
    // Puts back 0, the value a new file starts with.
    db.execute(QStringLiteral("PRAGMA user_version = 0"));
    return db;
}

bool Database::isOpen() const
{
    return impl_ && (impl_->db || impl_->server);
}

bool Database::isServer() const
{
    return impl_ && impl_->server;
}

pg_conn *Database::serverHandle() const
{
    // Null for a file or a closed database, where serverConnection() throws instead.
    return impl_ && impl_->server ? impl_->server->handle() : nullptr;
}

ServerConnection &Database::serverConnection() const
{
    Impl &d = impl();
    if (!d.server)
        throw Error(SQLITE_MISUSE, QStringLiteral("La base de datos no está en un servidor"));
    return *d.server;
}

QString Database::rowid(const QString &table) const
{
    Impl &d = impl();
    // The answer is a piece of SQL to build into a statement, because a server table has no
    // built-in rowid.
    return d.server ? d.server->rowNumberColumn(table) : QStringLiteral("rowid");
}

QString Database::month(const QString &date) const
{
    // `date` is inserted as SQL text, so it has to be a column or an expression, not a value to
    // bind. strftime gives two digits, and the cast turns "03" into 3, the same number the
    // server's EXTRACT yields. arg() leaves "%m" alone, as only "%" with a number marks a place.
    return impl().server ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(date)
                         : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(date);
}

bool Database::holdLock(const QString &name, bool wait)
{
    Impl &d = impl();
    if (!d.server)
        throw Error(21, QStringLiteral("Un bloqueo con nombre es solo de una base de datos en un servidor"));
    // Keys of two numbers, apart from the one number of the writers' turn.
    if (!wait)
        return d.server->read(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(1, hashtext(?)) THEN 1 ELSE 0 END"),
                              std::array<Value, 1>{name})
                   .first()
                   .integer(0)
            != 0;
    // A limit of 0 means waiting without end. The setting lasts for the session, so the usual
    // limit is put back on success and on failure alike; otherwise later statements could hang on
    // any lock.
    d.server->script(QStringLiteral("SET lock_timeout = 0"));
    try {
        d.server->read(QStringLiteral("SELECT 1 FROM pg_advisory_lock(1, hashtext(?))"), std::array<Value, 1>{name});
    } catch (...) {
        d.server->script(QStringLiteral("SET lock_timeout = %1").arg(BusyTimeoutMs));
        throw;
    }
    d.server->script(QStringLiteral("SET lock_timeout = %1").arg(BusyTimeoutMs));
    return true;
}

int Database::describe(const QString &sql) const
{
    Impl &d = impl();
    if (d.server)
        return d.server->describe(sql);
    // Compiles the statement without running it: an error in the SQL throws, and a statement that
    // returns no rows gives 0. It stays in the cache for a later call.
    sqlite3_stmt *st = d.prepare(sql);
    return st ? sqlite3_column_count(st) : 0;
}

int Database::otherConnections() const
{
    Impl &d = impl();
    if (d.server)
        return d.server->otherSessions();
    // Not known for a file; a negative number keeps it apart from a real count of 0.
    return -1;
}

QString Database::path() const
{
    return impl_ ? impl_->path : QString();
}

bool Database::isReadOnly() const
{
    return impl_ && impl_->readOnly;
}

void Database::close()
{
    // Impl itself stays, so path() and isReadOnly() still answer afterwards while calls through
    // impl() throw.
    if (impl_)
        impl_->close();
}

sqlite3 *Database::handle() const
{
    // Null on a server, which impl() lets through as an open database.
    return impl().db;
}

std::int64_t Database::execute(const QString &sql, std::initializer_list<Value> params)
{
    return run(sql, std::span<const Value>(params.begin(), params.size()));
}

std::int64_t Database::execute(const QString &sql, const Params &params)
{
    return run(sql, params);
}

std::int64_t Database::run(const QString &sql, std::span<const Value> params)
{
    Impl &d = impl();
    if (d.server)
        return d.server->run(sql, params);
    sqlite3_stmt *st = d.prepare(sql);
    if (!st)
        return 0;
    Binder binder; // outlives the guard: the statement reads the bound text until its reset
    ResetGuard guard{st};
    binder.bind(d.db, st, params, sql);
    int rc;
    // Rows are stepped over and dropped, so a statement that also returns rows still runs to its
    // end.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // The exception takes its text from the connection before unwinding resets the statement.
    if (rc != SQLITE_DONE)
        fail(d.db, rc, sql);
    // The engine counts the rows of the last INSERT, UPDATE or DELETE on the connection, so the
    // number has a meaning only after one of those.
    return sqlite3_changes64(d.db);
}

RecordSet Database::query(const QString &sql, std::initializer_list<Value> params) const
{
    return read(sql, std::span<const Value>(params.begin(), params.size()));
}

RecordSet Database::query(const QString &sql, const Params &params) const
{
    return read(sql, params);
}

RecordSet Database::read(const QString &sql, std::span<const Value> params) const
{
    Impl &d = impl();
    if (d.server)
        return d.server->read(sql, params);
    sqlite3_stmt *st = d.prepare(sql);
    if (!st)
        return {};
    Binder binder; // outlives the guard: the statement reads the bound text until its reset
    ResetGuard guard{st};
    binder.bind(d.db, st, params, sql);
    std::vector<Row> rows;
    std::shared_ptr<Header> header;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Described after the first step, because a step may recompile a cached statement when the
        // schema has changed; the header then matches the values read. All rows share this one
        // header.
        if (!header)
            header = headerOf(d.db, st);
        std::vector<Value> values;
        const int n = header->size();
        values.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            values.push_back(columnValue(st, i));
        rows.emplace_back(header, std::move(values));
    }
    if (rc != SQLITE_DONE)
        fail(d.db, rc, sql);
    // A query without rows still gets its header, so callers can see the columns of an empty
    // result.
    if (!header)
        header = headerOf(d.db, st);
    return RecordSet(header, std::move(rows));
}

std::shared_ptr<const Header> Database::forEachRow(const QString &sql, const Params &params,
                                                   const std::function<void(const Row &)> &onRow) const
{
    Impl &d = impl();
    if (d.server) {
        // A server's result arrives whole; its rows are handed on from it.
        const RecordSet rs = d.server->read(sql, params);
        for (const Row &fila : rs)
            onRow(fila);
        return rs.sharedHeader();
    }
    // Out of the cache while its rows are handed on, so that what `onRow` runs can neither
    // reuse nor drop it; back in the cache afterwards unless the text has another by then.
    sqlite3_stmt *st = d.prepare(sql);
    if (!st)
        return std::make_shared<Header>(std::vector<Column>{});
    // Read before the entry is removed, so the statement returns to the cache with its old age and
    // not as the newest one.
    const std::uint64_t lastUse = d.cache.value(sql).lastUse;
    d.cache.remove(sql);
    Binder binder; // outlives the statement's reset: it reads the bound text until then
    // Works from its destructor so that an exception from `onRow` or from binding also gives the
    // statement back. It is declared after the binder and therefore runs first. If `onRow` closed
    // the database, `d.db` is null and the statement is finalized, which lets the engine finish
    // closing.
    struct GiveBack {
        Impl &d;
        const QString &sql;
        sqlite3_stmt *st;
        std::uint64_t lastUse;
        ~GiveBack()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (d.db && !d.cache.contains(sql) && d.cache.size() < Impl::CacheCapacity)
                d.cache.insert(sql, {st, lastUse});
            else
                sqlite3_finalize(st);
        }
    } giveBack{d, sql, st, lastUse};
    binder.bind(d.db, st, params, sql);
    const std::shared_ptr<Header> header = headerOf(d.db, st);
    // One Row serves for the whole result and its values are overwritten at each step. `onRow` has
    // to copy what it wants to keep after it returns.
    Row row(header, std::vector<Value>(size_t(header->size())));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < header->size(); ++i)
            row.values_[size_t(i)] = columnValue(st, i);
        onRow(row);
    }
    if (rc != SQLITE_DONE)
        fail(d.db, rc, sql);
    return header;
}

Value Database::scalar(const QString &sql, std::initializer_list<Value> params) const
{
    const RecordSet rs = read(sql, std::span<const Value>(params.begin(), params.size()));
    // No row gives a null Value, the same as a row whose first column is NULL. The whole result is
    // read for one cell, so the query itself should limit its rows.
    return rs.isEmpty() || rs.columnCount() == 0 ? Value() : rs.first().value(0);
}

Value Database::scalar(const QString &sql, const Params &params) const
{
    const RecordSet rs = read(sql, params);
    return rs.isEmpty() || rs.columnCount() == 0 ? Value() : rs.first().value(0);
}

void Database::executeScript(const QString &sql)
{
    Impl &d = impl();
    if (d.server)
        return d.server->script(sql);
    // Takes several statements but no parameters, and goes past the cache. Outside a transaction
    // each statement is committed on its own, so those before a failing one remain done.
    exec(d.db, sql);
}

std::int64_t Database::lastInsertId() const
{
    Impl &d = impl();
    if (d.server)
        return d.server->lastInsertId();
    // The last row inserted through this connection, whatever its table; 0 when there has been
    // none.
    return sqlite3_last_insert_rowid(d.db);
}

void Database::begin()
{
    Impl &d = impl();
    if (d.server) {
        d.server->begin(d.depth);
        ++d.depth;
        return;
    }
    // The first level takes the write lock at once, so a busy database shows here and not halfway
    // through the work. Deeper levels are savepoints named after the depth: at depth 1 this opens
    // zvk_1, at depth 2 zvk_2. The depth grows only after success.
    exec(d.db, d.depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                            : QStringLiteral("SAVEPOINT zvk_%1").arg(d.depth));
    ++d.depth;
}

void Database::commit()
{
    Impl &d = impl();
    if (d.depth == 0)
        throw Error(SQLITE_MISUSE, QStringLiteral("No hay ninguna transacción abierta"));
    if (d.server) {
        d.server->commit(d.depth);
        --d.depth;
        return;
    }
    // Autocommit on, with depth above 0, means the engine no longer has the transaction. All
    // levels are void then, not just the innermost, so the depth goes straight to 0 and the caller
    // learns that nothing was kept.
    if (sqlite3_get_autocommit(d.db)) {
        // The engine rolled the transaction back after an error of its own.
        d.depth = 0;
        throw Error(SQLITE_ABORT, QStringLiteral("La transacción se anuló por un error anterior"));
    }
    // Mirrors begin(): at depth 3 it releases zvk_2, whose changes remain subject to the levels
    // outside it. If COMMIT fails, the depth is unchanged and rollback() can still follow.
    exec(d.db, d.depth == 1 ? QStringLiteral("COMMIT")
                            : QStringLiteral("RELEASE zvk_%1").arg(d.depth - 1));
    --d.depth;
}

void Database::rollback()
{
    Impl &d = impl();
    if (d.depth == 0)
        throw Error(SQLITE_MISUSE, QStringLiteral("No hay ninguna transacción abierta"));
    if (d.server) {
        d.server->rollback(d.depth);
        --d.depth;
        return;
    }
    // The engine has already undone everything, which is what the caller wants, so this is no
    // error here as it is in commit().
    if (sqlite3_get_autocommit(d.db)) {
        d.depth = 0;
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE removes it. At
    // depth 2 both name zvk_1, as arg() fills each "%1" of the text.
    if (d.depth == 1)
        exec(d.db, QStringLiteral("ROLLBACK"));
    else
        exec(d.db, QStringLiteral("ROLLBACK TO zvk_%1; RELEASE zvk_%1").arg(d.depth - 1));
    --d.depth;
}

int Database::transactionDepth() const
{
    return isOpen() ? impl_->depth : 0;
}

QStringList Database::tables() const
{
    if (impl().server)
        return impl().server->tables();
    QStringList names;
    // The underscore is escaped because LIKE takes a bare one as any character; only the engine's
    // own "sqlite_" tables are left out.
    const RecordSet rs = query(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (const Row &r : rs)
        names.append(r.text(0));
    return names;
}

QString Database::tableName(QStringView name) const
{
    // Returns the name as the database spells it, or a null string when there is none. columns()
    // and changeColumnType() use that spelling from here on, as sqlite_sequence and sqlite_schema
    // are compared letter by letter.
    for (const QString &t : tables())
        if (sameName(t, name))
            return t;
    return {};
}

std::vector<ColumnInfo> Database::columns(const QString &table) const
{
    std::vector<ColumnInfo> result;
    const QString stored = tableName(table);
    if (stored.isEmpty())
        return result;
    if (impl().server)
        return impl().server->columns(stored);
    const RecordSet rs = query(
        QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
        {stored});
    const QByteArray tableUtf8 = stored.toUtf8();
    for (const Row &r : rs) {
        ColumnInfo c;
        c.name = r.text(0);
        c.declaredType = r.text(1);
        c.notNull = r.integer(2) != 0;
        // This is the default as SQL text, with the quotes of a string included, so
        // existingDefinition() can put it after DEFAULT unchanged.
        c.defaultValue = r.text(3);
        c.primaryKey = r.integer(4) != 0;
        const char *collation = nullptr;
        int autoinc = 0;
        // table_info reports neither the collation nor AUTOINCREMENT, so both come from the
        // engine's own metadata.
        if (sqlite3_table_column_metadata(impl().db, "main", tableUtf8.constData(),
                                          c.name.toUtf8().constData(), nullptr, &collation,
                                          nullptr, nullptr, &autoinc)
            == SQLITE_OK) {
            c.collation = QString::fromUtf8(collation);
            c.counter = autoinc != 0;
        }
        c.type = typeFromDeclared(c.declaredType, c.counter);
        result.push_back(std::move(c));
    }
    return result;
}

std::optional<ColumnInfo> Database::column(const QString &table, QStringView column) const
{
    for (ColumnInfo &c : columns(table))
        if (sameName(c.name, column))
            return std::move(c);
    return std::nullopt;
}

std::vector<IndexInfo> Database::indexes(const QString &table) const
{
    if (impl().server)
        return impl().server->indexes(table);
    std::vector<IndexInfo> result;
    const RecordSet list = query(
        QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"),
        {table});
    for (const Row &r : list) {
        IndexInfo info;
        info.name = r.text(0);
        info.unique = r.integer(1) != 0;
        // Origin "c" is an index made by CREATE INDEX; the others come from a UNIQUE or PRIMARY
        // KEY clause of the table.
        info.automatic = r.text(2) != QLatin1String("c");
        const RecordSet cols = query(
            QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {info.name});
        for (const Row &c : cols)
            info.columns.append(c.text(0));
        result.push_back(std::move(info));
    }
    return result;
}

void Database::createTable(const QString &table, const std::vector<ColumnDef> &columns)
{
    if (impl().server)
        return impl().server->createTable(table, columns);
    QStringList defs;
    for (const ColumnDef &c : columns)
        defs.append(quoteName(c.name) + QLatin1Char(' ') + columnDefinition(c.typeWord));
    // The two-argument form of arg() fills both places in one pass, so a "%1" or "%2" inside a
    // table or column name is not replaced in turn.
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(table), defs.join(QStringLiteral(", "))));
}

void Database::addColumn(const QString &table, const ColumnDef &column)
{
    if (impl().server)
        return impl().server->addColumn(table, column);
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(quoteName(table), quoteName(column.name), columnDefinition(column.typeWord)));
}

void Database::createIndex(const QString &name, const QString &table, const QStringList &columns,
                           bool unique)
{
    if (impl().server)
        return impl().server->createIndex(name, table, columns, unique);
    QStringList quoted;
    for (const QString &c : columns)
        quoted.append(quoteName(c));
    execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(name),
                     quoteName(table), quoted.join(QStringLiteral(", "))));
}

void Database::dropIndex(const QString &name)
{
    execute(QStringLiteral("DROP INDEX %1").arg(quoteName(name)));
}

namespace {

// The definition of an existing column, rebuilt from what the file says of it.
QString existingDefinition(const ColumnInfo &c, bool singlePrimaryKey)
{
    // SQLite allows AUTOINCREMENT only in exactly this form, so the declared type and the other
    // parts are not added.
    if (c.counter)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    QString def = c.declaredType;
    // A key of several columns cannot be marked on each of them; changeColumnType() adds it as a
    // clause of the table.
    if (c.primaryKey && singlePrimaryKey)
        def += QStringLiteral(" PRIMARY KEY");
    if (c.notNull)
        def += QStringLiteral(" NOT NULL");
    if (!c.defaultValue.isEmpty())
        def += QStringLiteral(" DEFAULT ") + c.defaultValue;
    // BINARY is what a column has without a COLLATE clause, so it is not written out.
    if (!c.collation.isEmpty() && c.collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
        def += QStringLiteral(" COLLATE ") + c.collation;
    return def.trimmed();
}

} // namespace

void Database::changeColumnType(const QString &table, const QString &column, const QString &typeWord)
{
    // SQLite cannot change a column's type in place, so the table is built anew under a temporary
    // name, filled from the old one and renamed. Everything that dropping the old table would
    // destroy is read first: columns, indexes, triggers and the counter's last number.
    const QString stored = tableName(table);
    if (stored.isEmpty())
        throw Error(SQLITE_ERROR, QStringLiteral("No existe la tabla %1").arg(table));
    const std::vector<ColumnInfo> cols = columns(stored);
    int target = -1, primaryKeys = 0;
    for (int i = 0; i < int(cols.size()); ++i) {
        if (sameName(cols[size_t(i)].name, column))
            target = i;
        primaryKeys += cols[size_t(i)].primaryKey ? 1 : 0;
    }
    if (target < 0)
        throw Error(Error::ItemNotFound,
                    QStringLiteral("Elemento no encontrado en esta colección: ") + column);
    if (impl().server)
        return impl().server->changeColumnType(stored, cols[size_t(target)], typeWord);

    // A table whose rows are numbered by an INTEGER PRIMARY KEY keeps them through that
    // column; any other keeps its row numbers explicitly.
    bool rowidAlias = false;
    for (const ColumnInfo &c : cols)
        if (c.primaryKey && primaryKeys == 1
            && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            rowidAlias = true;

    const ColumnType newType = typeFromWord(typeWord);
    // `names` and `sources` run in parallel: the n-th source expression fills the n-th column of
    // the new table. Whatever is added to one has to be added to the other at the same place.
    QStringList defs, names, sources;
    QStringList keyColumns;
    for (int i = 0; i < int(cols.size()); ++i) {
        const ColumnInfo &c = cols[size_t(i)];
        const QString q = quoteName(c.name);
        names.append(q);
        if (c.primaryKey && primaryKeys > 1)
            keyColumns.append(q);
        if (i != target) {
            defs.append(q + QLatin1Char(' ') + existingDefinition(c, primaryKeys == 1));
            sources.append(q);
            continue;
        }
        defs.append(q + QLatin1Char(' ') + columnDefinition(typeWord));
        // Existing values are fitted to the new type while copying. For currency, numbers are
        // rounded to four decimals, 1.23456 becoming 1.2346, while texts and NULL pass unchanged.
        // For a logical column NULL becomes 0.
        if (newType.kind == ColumnKind::Currency)
            sources.append(QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'real') "
                                          "THEN round(%1, 4) ELSE %1 END")
                               .arg(q));
        else if (newType.kind == ColumnKind::Logical)
            sources.append(QStringLiteral("coalesce(%1, 0)").arg(q));
        else
            sources.append(q);
    }
    if (!keyColumns.isEmpty())
        defs.append(QStringLiteral("PRIMARY KEY (%1)").arg(keyColumns.join(QStringLiteral(", "))));
    if (!rowidAlias) {
        names.prepend(QStringLiteral("rowid"));
        sources.prepend(QStringLiteral("rowid"));
    }

    // Indexes without SQL text are the automatic ones, which the new CREATE TABLE makes by itself.
    const RecordSet objects = query(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                       "AND sql IS NOT NULL ORDER BY rowid"),
        {stored});
    // The engine creates sqlite_sequence with the first AUTOINCREMENT table; before that, a query
    // on it would fail to compile.
    const bool hasSequence =
        !query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'")).isEmpty();
    Value sequence;
    if (hasSequence)
        sequence = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {stored});

    const QString temp = quoteName(stored + QStringLiteral("_zvk_rebuild"));
    // From here on it is all or nothing: an exception in any step rolls back to the old table.
    // Inside a caller's transaction this becomes a savepoint.
    Transaction transaction(*this);
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(temp, defs.join(QStringLiteral(", "))));
    execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(temp, names.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                     quoteName(stored)));
    // The old table goes before the rename, which needs its name free. Foreign keys are switched
    // off when connecting, so the drop does not delete or alter rows that refer to this table.
    execute(QStringLiteral("DROP TABLE %1").arg(quoteName(stored)));
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, quoteName(stored)));
    // The copy sets the counter only from the rows that still exist. With 120 given out and 90 the
    // highest left, max(90, 120) keeps 120 and the next row gets 121. When there is no row to
    // update, one is inserted.
    if (!sequence.isNull()) {
        // The highest number ever given stays given, even when its row is gone.
        if (execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                    {sequence, stored})
            == 0)
            execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {stored, sequence});
    }
    // Run after the rename, because their SQL names the table by its final name, and after the
    // drop, which freed the names of the indexes and triggers.
    for (const Row &o : objects)
        execute(o.text(0));
    transaction.commit();
}

Transaction::Transaction(Database &db) : db_(db)
{
    // If this throws, the object never exists and its destructor does not run, so no rollback is
    // tried for a transaction that did not begin.
    db_.begin();
}

Transaction::~Transaction()
{
    // Leaving the scope without commit() undoes the work. A destructor must not throw while
    // another exception is on its way, so a failure is swallowed, including the "no transaction"
    // error after commit() found the engine had already rolled back.
    if (active_) {
        try {
            db_.rollback();
        } catch (...) {
            // Nothing more can be done on the way out; the engine drops an unfinished
            // transaction when the connection closes.
        }
    }
}

void Transaction::commit()
{
    db_.commit();
    // Cleared only after success: when the commit throws, the destructor still rolls back.
    active_ = false;
}

void Transaction::rollback()
{
    // Cleared first, so that a rollback that throws is not tried a second time by the destructor.
    active_ = false;
    db_.rollback();
}

void registerSqlFunction(const QString &name, int argumentCount, SqlFunction function)
{
    // Functions are told apart by name and argument count, so one name can exist with several
    // counts. Registering the same pair again replaces the function for connections opened later.
    auto &list = functions();
    auto shared = std::make_shared<SqlFunction>(std::move(function));
    for (RegisteredFunction &f : list)
        if (sameName(f.name, name) && f.argumentCount == argumentCount) {
            // Connections opened before keep calling the function they were given.
            static std::vector<std::shared_ptr<SqlFunction>> retired;
            // Those connections hold the raw pointer, so the replaced function is kept until the
            // program ends instead of being freed.
            retired.push_back(std::move(f.function));
            f.function = shared;
            return;
        }
    list.push_back({name, argumentCount, shared});
}

} // namespace db
