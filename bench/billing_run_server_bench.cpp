// The billing run with its main database on a local PostgreSQL server: the run class
// prepares, numbers, computes and writes every invoice with its marks and report rows and
// commits, without report output; beside it the same rows written through bare libpq with
// prepared statements in one transaction (the report rows into the local "TEMPORAL.MDB" through
// the bare SQLite API, as the run writes them), and the same run on a database file.
// Goal: the run on the server costs at most 3 times the bare libpq loop.
//
//   bench_billing_run_server [clients]        (5 000 clients with 3 notes each when not given)
//
// The server is a cluster of its own in a temporary folder (initdb and pg_ctl of the installed
// PostgreSQL, as the tests start theirs), stopped at the end.
#include "bench/facturacion.h"
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/db/lockfile.h"
#include "tests/support/servidorpostgres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int DefaultClients = 5000;
constexpr int NotesPerClient = 3;
// The first round is kept apart as the cold one, so four remain for the minimum, median and
// maximum. It must stay at 2 or more, because Times reads from the rounds after the first.
constexpr int Rounds = 5;

using bench::seconds;

struct Fixture {
    QTemporaryDir dir;
    // Not owned. main sets it before calling make(), which creates the template database through
    // it.
    test::ServidorPostgres *server = nullptr;
    QString originalDb; // the filled server database, the template of every round
    int round = 0;
    QString file() const { return dir.filePath(QStringLiteral("original.mdb")); }
    QString temporalOriginal() const { return dir.filePath(QStringLiteral("temporal-original.mdb")); }

    // The file and the server database are filled by the same call, so the runs on both start from
    // the same clients and notes.
    static void fill(db::Database &d, int clients) { bench::LlenarDespacho(d, clients, NotesPerClient); }

    void make(int clients)
    {
        billing::ModuloComprobacionBBDD::ComprobarBaseDatos(file(), 2026);
        billing::ModuloComprobacionBBDD::ComprobarBaseTemporal(temporalOriginal());
        QFile::remove(db::lockFilePath(file()));
        QFile::remove(db::lockFilePath(temporalOriginal()));
        {
            // The inner block ends the life of this connection before the lock file is removed and
            // the server database is prepared.
            db::Database d = db::Database::open(file());
            fill(d, clients);
        }
        QFile::remove(db::lockFilePath(file()));
        originalDb = server->crearBase();
        billing::ModuloComprobacionBBDD::ComprobarBaseDatos(server->direccion(originalDb), 2026);
        // This connection goes out of scope with make(). PostgreSQL copies a template database
        // only while no other session is connected to it, so no connection to originalDb may stay
        // open when the rounds begin.
        db::Database d = db::Database::open(server->direccion(originalDb));
        fill(d, clients);
    }

    void freshTemporal() const
    {
        const QString temporal = dir.filePath(QStringLiteral("TEMPORAL.MDB"));
        // QFile::copy does not replace an existing file, so the old report database has to go
        // first.
        QFile::remove(temporal);
        QFile::copy(temporalOriginal(), temporal);
    }
    // A fresh copy of the server database; its address.
    QString serverCopy()
    {
        // The report rows go to the local file even when the main database is on the server, so it
        // is renewed along with the server copy.
        freshTemporal();
        return server->direccion(server->crearBase(originalDb));
    }
    QString fileCopy() const
    {
        freshTemporal();
        const QString main = dir.filePath(QStringLiteral("datos/Tarvelo.mdb"));
        QDir().mkpath(dir.filePath(QStringLiteral("datos")));
        QFile::remove(main);
        QFile::copy(file(), main);
        return main;
    }
};

// Runs a statement already prepared under this name, with all values sent as text in the order $1,
// $2 and so on. An error is printed and the result is returned all the same; the caller must
// release it with PQclear.
PGresult *prepared(PGconn *c, const char *name, const std::vector<std::string> &values)
{
    // Holds pointers into values, which stays alive for the whole call. Text parameters end in a
    // zero byte, so libpq needs no array of lengths.
    std::vector<const char *> v;
    for (const std::string &s : values)
        v.push_back(s.c_str());
    PGresult *r = PQexecPrepared(c, name, int(v.size()), v.data(), nullptr, nullptr, 0);
    // Inserts and updates report PGRES_COMMAND_OK and the client query PGRES_TUPLES_OK, so both
    // count as success.
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "%s: %s", name, PQresultErrorMessage(r));
    return r;
}

void exec(PGconn *c, const char *sql) { PQclear(PQexec(c, sql)); }
void exec(sqlite3 *db, const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string number(double d)
{
    // Seventeen significant digits are enough to read back exactly the same double, so sending
    // amounts as text loses nothing: 0.1 travels as 0.10000000000000001.
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", d);
    return b;
}

double throughBareLibpq(const QString &address, const QString &temporal)
{
    PGconn *c = PQconnectdb(address.toUtf8().constData());
    sqlite3 *tmp = nullptr;
    sqlite3_open(temporal.toUtf8().constData(), &tmp);
    // Connecting and opening the report file are left out of the time, as is the making of the
    // copies, which the caller has already done.
    const auto start = std::chrono::steady_clock::now();
    exec(c, "BEGIN");
    exec(c, "DELETE FROM facturas");
    // PostgreSQL folds unquoted names to lower case but takes quoted ones letter by letter, so
    // every statement must spell this table in exactly this way.
    exec(c, "DELETE FROM \"facturaciÓn\"");
    exec(tmp, "BEGIN IMMEDIATE");
    exec(tmp, "DELETE FROM INFORMES");
    struct Client {
        long long id, sum;
        int count;
    };
    std::vector<Client> clients;
    // Clients come in ascending order and the notes below are sorted the same way first, which
    // lets the invoice loop advance through both lists together.
    PGresult *r = PQexec(c, "SELECT IdCliente, SUM(CAST(round(Importe * 10000) AS INTEGER)), COUNT(*) "
                            "FROM Albaranes2026 WHERE Facturado = 0 GROUP BY IdCliente ORDER BY IdCliente");
    for (int i = 0; i < PQntuples(r); ++i)
        clients.push_back({std::atoll(PQgetvalue(r, i, 0)), std::atoll(PQgetvalue(r, i, 1)), std::atoi(PQgetvalue(r, i, 2))});
    PQclear(r);
    // Columns are named on both sides, so the copy does not depend on their order in either table.
    // It must come before the query that fills the notes, which reads this work table.
    exec(c, "INSERT INTO \"facturaciÓn\" (idalbaran, idcliente, fecha, texto, importe, suplido, facturado, idfactura, "
            "tipo, orden) SELECT idalbaran, idcliente, fecha, texto, importe, suplido, facturado, idfactura, tipo, orden "
            "FROM albaranes2026 WHERE facturado = 0");
    struct Note {
        long long id, client;
        std::string date, text;
        // Kept as the text the server sent and turned into a number only when the report row is
        // bound.
        std::string amount;
    };
    std::vector<Note> notes;
    r = PQexec(c, "SELECT IdAlbaran, IdCliente, Fecha, Texto, Importe FROM \"facturaciÓn\" ORDER BY IdCliente, IdAlbaran");
    for (int i = 0; i < PQntuples(r); ++i)
        notes.push_back({std::atoll(PQgetvalue(r, i, 0)), std::atoll(PQgetvalue(r, i, 1)), PQgetvalue(r, i, 2),
                         PQgetvalue(r, i, 3), PQgetvalue(r, i, 4)});
    PQclear(r);
    // No parameter types are given, so the server works them out from the columns. The names
    // chosen here are the ones passed to prepared() in the loop.
    PQclear(PQprepare(c, "factura",
                      "INSERT INTO Facturas2026 (IdFactura, Fecha, IdCliente, Base, Suplido, TipoIVA, IVA, TipoIRPF, "
                      "IRPF, \"líquido\", Albaranes, Devuelta, Remesa, ACuenta, Serie) "
                      "VALUES ($1,$2,$3,$4,0,21,$5,15,$6,$7,$8,0,1,0,' ')",
                      0, nullptr));
    PQclear(PQprepare(c, "trabajo", "UPDATE \"facturaciÓn\" SET Facturado = -1, IdFactura = $1, ORDEN = $2 WHERE IdAlbaran = $3",
                      0, nullptr));
    PQclear(PQprepare(c, "albaran", "UPDATE Albaranes2026 SET Facturado = -1, IdFactura = $1 WHERE IdAlbaran = $2", 0, nullptr));
    PQclear(PQprepare(c, "cliente", "SELECT nombre, \"dirección\", Ciudad, CIF FROM CLIENTES WHERE IdCliente = $1", 0, nullptr));
    // Fourteen parameters for fifteen columns: the date is a constant in third place, so from
    // there on a parameter's number is one less than its column's.
    sqlite3_stmt *row = nullptr;
    sqlite3_prepare_v2(tmp,
                       "INSERT INTO INFORMES (TIPOREGISTRO, NumeroFactura, Fecha, IdCliente, NombreCliente, "
                       "DomicilioCliente, CiudadCliente, CifCliente, Base, IVA, IRPF, Liquido, FechaAlbaran, "
                       "TextoAlbaran, ImporteAlbaran) VALUES (?,?,'31/03/2026',?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &row, nullptr);
    // Moves forward across all clients without going back, so the notes are passed over once in
    // total.
    size_t n = 0;
    int numero = 1;
    for (const Client &cl : clients) {
        // The sum is in ten-thousandths: 1234500 gives a base of 123.45 and a tax of 25.9245, sent
        // without rounding to cents.
        const double base = cl.sum / 10000.0;
        const double vat = base * 0.21, withholding = base * 0.15, net = base + vat - withholding;
        PQclear(prepared(c, "factura", {std::to_string(numero), "2026-03-31", std::to_string(cl.id), number(base),
                                        number(vat), number(withholding), number(net), std::to_string(cl.count)}));
        PGresult *k = prepared(c, "cliente", {std::to_string(cl.id)});
        // The texts are copied because the pointers from PQgetvalue belong to the result and end
        // with the PQclear below.
        const std::string name = PQgetvalue(k, 0, 0), address = PQgetvalue(k, 0, 1), city = PQgetvalue(k, 0, 2),
                          cif = PQgetvalue(k, 0, 3);
        PQclear(k);
        char code[16];
        std::snprintf(code, sizeof code, "%06lld", cl.id);
        for (bool first = true; n < notes.size() && notes[n].client == cl.id; ++n, first = false) {
            const Note &note = notes[n];
            // Each of these calls waits for the server's answer. A client with three notes costs
            // eight of them, one invoice, one client query and two marks per note, so 5000 clients
            // make 40000 round trips.
            PQclear(prepared(c, "trabajo", {std::to_string(numero), "20260301", std::to_string(note.id)}));
            PQclear(prepared(c, "albaran", {std::to_string(numero), std::to_string(note.id)}));
            sqlite3_bind_text(row, 1, first ? "PRINCIPAL" : "SECUNDARIO", -1, SQLITE_STATIC);
            sqlite3_bind_int(row, 2, numero);
            sqlite3_bind_text(row, 3, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 4, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 5, address.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 6, city.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 7, cif.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(row, 8, base);
            sqlite3_bind_double(row, 9, vat);
            sqlite3_bind_double(row, 10, withholding);
            sqlite3_bind_double(row, 11, net);
            sqlite3_bind_text(row, 12, note.date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 13, note.text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(row, 14, std::atof(note.amount.c_str()));
            // An insert returns no rows, so one step does the work and the loop ends. The reset
            // after it makes the statement ready for the next note.
            while (sqlite3_step(row) == SQLITE_ROW) {
            }
            sqlite3_reset(row);
        }
        ++numero;
    }
    // Must come before sqlite3_close, which refuses to close a connection that still has
    // statements open.
    sqlite3_finalize(row);
    // Each database commits on its own, the report file first, and both commits are inside the
    // measured time.
    exec(tmp, "COMMIT");
    exec(c, "COMMIT");
    const double t = seconds(start);
    sqlite3_close(tmp);
    PQfinish(c);
    return t;
}

struct Times {
    // In the order of the rounds, which is how the cold one is recognised: it is the first
    // element.
    std::vector<double> all;
    void print(const char *name) const
    {
        // Sorts a copy without the cold round, leaving all in its original order for front() and
        // for later calls. At least two rounds must have been added.
        std::vector<double> s(all.begin() + 1, all.end());
        std::sort(s.begin(), s.end());
        std::printf("%-22s cold %.3f s; min %.3f s, median %.3f s, max %.3f s\n", name, all.front(), s.front(),
                    s[s.size() / 2], s.back());
    }
    double median() const
    {
        std::vector<double> s(all.begin() + 1, all.end());
        std::sort(s.begin(), s.end());
        // With an even number of rounds this takes the upper of the two middle values, not their
        // mean: warm times of 1.0, 1.1, 1.3 and 1.9 give 1.3.
        return s[s.size() / 2];
    }
};

} // namespace

int main(int argc, char **argv)
{
    int clients = DefaultClients;
    // The assignment inside the condition replaces the default only when an argument is given.
    // atoi returns 0 for text that does not start with a number, so such input is refused along
    // with zero and negatives.
    if (argc > 1 && (clients = std::atoi(argv[1])) < 1) {
        std::fprintf(stderr, "%s: clients must be a whole number from 1 on\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Fixture f;
    // Has to be set before make() and serverCopy(), which both go through this pointer.
    f.server = &test::ServidorPostgres::delPrograma();
    qputenv("ZVK_PROGRAM_DIR", f.dir.path().toUtf8());
    const QString ini = f.dir.filePath(QStringLiteral("ZVK.INI"));
    // The year selects the tables that make() creates for 2026, and the two rates are the ones the
    // bare loop has in its SQL and its arithmetic.
    GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2026"));
    GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("21"));
    GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QStringLiteral("15"));
    QFile plantilla(f.dir.filePath(QStringLiteral("9facDemo.rpt")));
    plantilla.open(QIODevice::WriteOnly);
    plantilla.close();
    f.make(clients);

    Times server, bare, file;
    for (int round = 0; round < Rounds; ++round) {
        server.all.push_back(bench::EjecutarFacturacion(f.serverCopy()));
        // Made in a statement of its own, outside the timed function. It also renews TEMPORAL.MDB,
        // whose path is passed on the next line, so the bare loop does not start from the report
        // rows of the run before it.
        const QString copy = f.serverCopy();
        bare.all.push_back(throughBareLibpq(copy, f.dir.filePath(QStringLiteral("TEMPORAL.MDB"))));
        // The three sides run in the same order in every round, and each begins with a fresh main
        // database and a fresh report file.
        file.all.push_back(bench::EjecutarFacturacion(f.fileCopy()));
    }
    std::printf("goal: the run on the server at most 3 times the bare libpq loop (median rounds)\n");
    std::printf("size: %d clients x %d notes: %d invoices, %d work-table copies, %d marks in each of two "
                "tables, %d report rows; %d rounds, the first cold\n",
                clients, NotesPerClient, clients, clients * NotesPerClient, clients * NotesPerClient,
                clients * NotesPerClient, Rounds);
    server.print("run class, server:");
    bare.print("bare libpq loop:");
    file.print("run class, file:");
    // The goal is only printed beside the ratio. A ratio above 3 does not change the exit status,
    // so whoever runs this has to read the figure.
    std::printf("ratio run on the server / bare libpq: %.2f (goal: at most 3); run on the server / run on the "
                "file: %.2f\n",
                server.median() / bare.median(), server.median() / file.median());
    return 0;
}
