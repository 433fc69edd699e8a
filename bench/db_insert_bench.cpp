// Inserts delivery-note rows in one transaction, through the database layer and through the
// bare SQLite C API, each into a new file, the two sides in turn (each goes first in every
// other round); prints the wall-clock and processor time of each side.
// Goal: the layer costs at most 1.5 times the bare API.
//
//   bench_db_insert [rows] [rounds]        (100 000 rows, 7 rounds when not given)
#include "bench/rounds.h"
#include "platform/db/database.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int DefaultRows = 100000;
constexpr int DefaultRounds = 7;
constexpr double Goal = 1.5;

// The wall-clock and processor seconds of one round.
struct Times {
    double wall = 0, cpu = 0;
};

// Both sides create their table from this one text, so they insert into the same columns,
// collations and defaults.
const char *createSql =
    "CREATE TABLE ALBARANES2024 (IdAlbaran INTEGER PRIMARY KEY AUTOINCREMENT, IdCliente LONG, "
    "Fecha DATE, Texto MEMO TEXT COLLATE NOCASE, Importe CURRENCY, Suplido LOGICAL NOT NULL DEFAULT 0, "
    "Facturado LOGICAL NOT NULL DEFAULT 0, IdFactura LONG, Tipo TEXT(1) COLLATE NOCASE, "
    "ORDEN TEXT(50) COLLATE NOCASE)";
// IdAlbaran is left out, so SQLite numbers the rows; the nine placeholders match bind positions 1
// to 9 on the bare side.
const char *insertSql =
    "INSERT INTO ALBARANES2024 (IdCliente, Fecha, Texto, Importe, Suplido, Facturado, IdFactura, "
    "Tipo, ORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Creating the file and the table stays outside the clocks, and the connection is destroyed only
// after the result is computed, so both figures cover just the transaction, the inserts and the
// commit.
Times throughLayer(const QString &path, int rows)
{
    db::Database db = db::Database::create(path);
    db.executeScript(QString::fromUtf8(createSql));
    const QString sql = QString::fromUtf8(insertSql);
    // 2024 has 366 days, so i % 366 stays inside the year: offset 365 is 31 December, and row 366
    // starts again at 1 January.
    const QDate first(2024, 1, 1);
    const double cpu = bench::cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    db::Transaction t(db);
    for (int i = 0; i < rows; ++i)
        db.execute(sql, {i % 700 + 1, first.addDays(i % 366),
                         QStringLiteral("Honorarios de asesoría del mes"),
                         db::Money::fromUnits(1000000 + i), i % 10 == 0, false, 0, "H",
                         QStringLiteral("ORDEN")});
    t.commit();
    return {bench::seconds(start), bench::cpuSeconds() - cpu};
}

// Must bind the same values as throughLayer, row by row, or the ratio would compare different
// work.
Times throughBareApi(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, createSql, nullptr, nullptr, nullptr);
    const double cpu = bench::cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // Prepared once for all the rows but inside the timed span, so the bare side pays for
    // compiling its SQL too.
    sqlite3_prepare_v2(db, insertSql, -1, &st, nullptr);
    const QDate first(2024, 1, 1);
    const char *text = "Honorarios de asesoría del mes";
    for (int i = 0; i < rows; ++i) {
        const QDate d = first.addDays(i % 366);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        sqlite3_bind_int(st, 1, i % 700 + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, because `date` lives for one iteration
        // only; the texts bound as SQLITE_STATIC outlive the loop and need no copy.
        sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, text, -1, SQLITE_STATIC);
        // Amounts are counted in ten-thousandths: row 5 binds 1000005 / 10000.0 = 100.0005.
        sqlite3_bind_double(st, 4, (1000000 + i) / 10000.0);
        sqlite3_bind_int(st, 5, i % 10 == 0 ? -1 : 0);
        sqlite3_bind_int(st, 6, 0);
        sqlite3_bind_int(st, 7, 0);
        sqlite3_bind_text(st, 8, "H", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "ORDEN", -1, SQLITE_STATIC);
        sqlite3_step(st);
        // A stepped statement must be reset before it can be bound again; the next iteration then
        // overwrites all nine values.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read before sqlite3_close, so closing is not timed here either.
    const Times t{bench::seconds(start), bench::cpuSeconds() - cpu};
    sqlite3_close(db);
    return t;
}

} // namespace

// Returns 2 for a negative size, otherwise 0 or 1 by the wall-clock ratio alone; the processor
// ratio is only printed.
int main(int argc, char **argv)
{
    const int rows = bench::sizeArgument(argc, argv, 1, "rows", DefaultRows);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (rows < 0 || rounds < 0)
        return 2;
    QTemporaryDir dir;
    bench::Rounds layer, bare, layerCpu, bareCpu;
    for (int round = 0; round < rounds; ++round) {
        // The round number goes into the file names, so no round meets a table left by an earlier
        // one.
        const QString n = QString::number(round);
        bench::alternate(
            round,
            [&] {
                const Times t = throughBareApi(dir.filePath(QStringLiteral("bare%1.mdb").arg(n)), rows);
                bare.add(t.wall);
                bareCpu.add(t.cpu);
            },
            [&] {
                const Times t = throughLayer(dir.filePath(QStringLiteral("layer%1.mdb").arg(n)), rows);
                layer.add(t.wall);
                layerCpu.add(t.cpu);
            });
    }
    bench::printTitle("insert in one transaction", rows, "rows", rounds);
    bench::printSide("bare SQLite API, wall", bare);
    bench::printSide("database layer, wall", layer);
    bench::printSide("bare SQLite API, processor", bareCpu);
    bench::printSide("database layer, processor", layerCpu);
    bench::printRatio("layer/bare, processor", layerCpu, bareCpu, Goal);
    return bench::printRatio("layer/bare, wall", layer, bare, Goal) ? 0 : 1;
}
