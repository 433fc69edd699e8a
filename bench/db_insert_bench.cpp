// Inserts delivery-note rows in one transaction, through the database layer and through the
// bare SQLite C API, and prints the first (cold) round and the best round of each, with the
// ratios of the two. Target: at its best the layer costs at most 1.5 times the bare API.
//
//   bench_db_insert [rows]        (100 000 rows when not given)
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
constexpr int Rounds = 3;

const char *createSql =
    "CREATE TABLE ALBARANES2024 (IdAlbaran INTEGER PRIMARY KEY AUTOINCREMENT, IdCliente LONG, "
    "Fecha DATE, Texto MEMO TEXT COLLATE NOCASE, Importe CURRENCY, Suplido LOGICAL NOT NULL DEFAULT 0, "
    "Facturado LOGICAL NOT NULL DEFAULT 0, IdFactura LONG, Tipo TEXT(1) COLLATE NOCASE, "
    "ORDEN TEXT(50) COLLATE NOCASE)";
const char *insertSql =
    "INSERT INTO ALBARANES2024 (IdCliente, Fecha, Texto, Importe, Suplido, Facturado, IdFactura, "
    "Tipo, ORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double throughLayer(const QString &path, int rows)
{
    db::Database db = db::Database::create(path);
    db.executeScript(QString::fromUtf8(createSql));
    const QString sql = QString::fromUtf8(insertSql);
    const QDate first(2024, 1, 1);
    const auto start = std::chrono::steady_clock::now();
    db::Transaction t(db);
    for (int i = 0; i < rows; ++i)
        db.execute(sql, {i % 700 + 1, first.addDays(i % 366),
                         QStringLiteral("Honorarios de asesoría del mes"),
                         db::Money::fromUnits(1000000 + i), i % 10 == 0, false, 0, "H",
                         QStringLiteral("ORDEN")});
    t.commit();
    return seconds(start);
}

double throughBareApi(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, createSql, nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, insertSql, -1, &st, nullptr);
    const QDate first(2024, 1, 1);
    const char *text = "Honorarios de asesoría del mes";
    for (int i = 0; i < rows; ++i) {
        const QDate d = first.addDays(i % 366);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        sqlite3_bind_int(st, 1, i % 700 + 1);
        sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, text, -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 4, (1000000 + i) / 10000.0);
        sqlite3_bind_int(st, 5, i % 10 == 0 ? -1 : 0);
        sqlite3_bind_int(st, 6, 0);
        sqlite3_bind_int(st, 7, 0);
        sqlite3_bind_text(st, 8, "H", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "ORDEN", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double s = seconds(start);
    sqlite3_close(db);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = bench::sizeArgument(argc, argv, 1, "rows", DefaultRows);
    if (rows < 0)
        return 2;
    QTemporaryDir dir;
    bench::Rounds layer, bare;
    for (int round = 0; round < Rounds; ++round) {
        const QString n = QString::number(round);
        bare.add(round, throughBareApi(dir.filePath(QStringLiteral("bare%1.mdb").arg(n)), rows));
        layer.add(round, throughLayer(dir.filePath(QStringLiteral("layer%1.mdb").arg(n)), rows));
    }
    std::printf("insert %d rows in one transaction (first round and best of %d)\n", rows, Rounds);
    std::printf("                       first       best  first/best\n");
    std::printf("  bare SQLite API:  %7.3f s  %7.3f s  %10.2f\n", bare.first, bare.best,
                bare.first / bare.best);
    std::printf("  database layer :  %7.3f s  %7.3f s  %10.2f\n", layer.first, layer.best,
                layer.first / layer.best);
    std::printf("  ratio layer/bare: %7.2f    %7.2f      (target for the best <= 1.50)\n",
                layer.first / bare.first, layer.best / bare.best);
    return layer.best / bare.best <= 1.5 ? 0 : 1;
}
