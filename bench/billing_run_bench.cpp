// A billing run over many clients: the run class prepares, numbers, computes and writes every
// invoice with its marks and report rows and commits, without any report output; beside it,
// in the same program, the same rows written through the bare SQLite C API with prepared
// statements, one transaction per file, the report rows with every column the run writes.
// The two sides in turn. Goal: the run costs at most 3 times the bare API.
//
//   bench_billing_run [clients] [rounds]      (5 000 clients with 3 notes each, 7 rounds when not given)
#include "bench/facturacion.h"
#include "bench/rounds.h"
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/db/lockfile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int DefaultClients = 5000;
constexpr int NotesPerClient = 3;
constexpr int DefaultRounds = 7;
constexpr double Goal = 3;

using bench::seconds;

// A program folder with its settings, the report database and a main database of `clients`
// clients with their notes, made once and copied for every round.
struct Fixture {
    // Holds the two originals as well as the working copies, the settings and the invoice template
    // that main adds; QTemporaryDir deletes the whole folder when the fixture goes.
    QTemporaryDir dir;
    QString original() const { return dir.filePath(QStringLiteral("original.mdb")); }
    QString temporalOriginal() const { return dir.filePath(QStringLiteral("temporal-original.mdb")); }

    void make(int clients)
    {
        // The schema for 2026 must match the year in the table names used by the baseline,
        // Albaranes2026 and Facturas2026, and the year main writes to the settings.
        billing::ModuloComprobacionBBDD::ComprobarBaseDatos(original(), 2026);
        billing::ModuloComprobacionBBDD::ComprobarBaseTemporal(temporalOriginal());
        // Lock files are removed before the database is opened for filling and again after it is
        // closed, so that neither the filling nor a later round meets one left over from preparing
        // the originals.
        QFile::remove(db::lockFilePath(original()));
        QFile::remove(db::lockFilePath(temporalOriginal()));
        db::Database d = db::Database::open(original());
        bench::LlenarDespacho(d, clients, NotesPerClient);
        d.close();
        QFile::remove(db::lockFilePath(original()));
    }

    // Fresh copies of both files in the program folder; the main file's path.
    QString copies() const
    {
        const QString main = dir.filePath(QStringLiteral("datos/Tarvelo.mdb"));
        const QString temporal = dir.filePath(QStringLiteral("TEMPORAL.MDB"));
        QDir().mkpath(dir.filePath(QStringLiteral("datos")));
        // QFile::copy does not overwrite an existing file. Without these removals the second round
        // would work on the data of the first, whose notes are already marked as invoiced.
        QFile::remove(main);
        QFile::remove(temporal);
        QFile::copy(original(), main);
        QFile::copy(temporalOriginal(), temporal);
        return main;
    }
};

// The copies are made while the argument is evaluated, before EjecutarFacturacion is entered, so
// copying the files is not part of the time it returns.
double throughRun(const Fixture &f) { return bench::EjecutarFacturacion(f.copies()); }

// One prepared statement of the baseline.
class Statement {
public:
    // Compiles the SQL once; the loops then only bind and run it, which is what makes the baseline
    // a fair lower bound for prepared statements.
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    sqlite3_stmt *operator*() const { return st_; }
    // Steps to the end and discards any rows, then resets so that the statement can be bound
    // again. A reset keeps the old bindings, so callers must set every parameter that changes from
    // one run to the next.
    void run()
    {
        while (sqlite3_step(st_) == SQLITE_ROW) {
        }
        sqlite3_reset(st_);
    }

private:
    sqlite3_stmt *st_ = nullptr;
};

void exec(sqlite3 *db, const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

double throughBareApi(const Fixture &f)
{
    const QString main = f.copies();
    const QString temporal = f.dir.filePath(QStringLiteral("TEMPORAL.MDB"));
    sqlite3 *db = nullptr;
    sqlite3 *tmp = nullptr;
    sqlite3_open(main.toUtf8().constData(), &db);
    sqlite3_open(temporal.toUtf8().constData(), &tmp);
    // Copying and opening the files stay outside the time; preparing the statements and both
    // commits fall inside it.
    const auto start = std::chrono::steady_clock::now();

    exec(db, "BEGIN IMMEDIATE");
    exec(db, "DELETE FROM FACTURAS");
    exec(db, "DELETE FROM \"FACTURACIÓN\"");
    // SQLite does not let this setting change inside a transaction, so it has to come before
    // BEGIN. It applies to the report database only; the main one keeps its own setting.
    exec(tmp, "PRAGMA synchronous = OFF");
    exec(tmp, "BEGIN IMMEDIATE");
    exec(tmp, "DELETE FROM INFORMES");

    // The summary per client and the copy of the notes into the work table.
    struct Client {
        sqlite3_int64 id;
        // In ten-thousandths, so the addition is done on integers and gathers no floating-point
        // error: 12.34 counts as 123400.
        sqlite3_int64 sum;
        int count;
    };
    std::vector<Client> clients;
    {
        // The order by client is part of the method: the notes are read below in the same order,
        // and the invoice loop walks both lists side by side.
        Statement s(db, "SELECT IdCliente, SUM(CAST(round(Importe * 10000) AS INTEGER)), COUNT(*) "
                        "FROM Albaranes2026 WHERE Facturado = 0 GROUP BY IdCliente ORDER BY IdCliente");
        while (sqlite3_step(*s) == SQLITE_ROW)
            clients.push_back({sqlite3_column_int64(*s, 0), sqlite3_column_int64(*s, 1), sqlite3_column_int(*s, 2)});
    }
    // Copies columns by position, so both tables must have the same columns in the same order. It
    // has to run before the notes are read, since they come from this work table.
    exec(db, "INSERT INTO \"FACTURACIÓN\" SELECT * FROM Albaranes2026 WHERE Facturado = 0");
    struct Note {
        sqlite3_int64 id, client;
        std::string date, text;
        double amount;
        bool supplied;
    };
    std::vector<Note> notes;
    {
        // Sorting by client first keeps the notes of one client together, as the shared index n
        // requires; the note number then decides which one becomes the main report row.
        Statement s(db, "SELECT IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido FROM \"FACTURACIÓN\" ORDER BY "
                        "IdCliente, IdAlbaran");
        while (sqlite3_step(*s) == SQLITE_ROW)
            notes.push_back({sqlite3_column_int64(*s, 0), sqlite3_column_int64(*s, 1),
                             reinterpret_cast<const char *>(sqlite3_column_text(*s, 2)),
                             reinterpret_cast<const char *>(sqlite3_column_text(*s, 3)), sqlite3_column_double(*s, 4),
                             sqlite3_column_int(*s, 5) != 0});
    }

    // The rates 21 and 15 are written into the SQL here and in the report rows, and as 0.21 and
    // 0.15 in the loop. They match the settings main stores for the run, so a change of rate
    // touches all of these places.
    Statement invoice(db, "INSERT INTO Facturas2026 (IdFactura, Fecha, IdCliente, Base, Suplido, TipoIVA, IVA, "
                          "TipoIRPF, IRPF, \"Líquido\", Albaranes, Devuelta, Remesa, ACuenta, Serie) "
                          "VALUES (?,?,?,?,0,21,?,15,?,?,?,0,1,0,' ')");
    Statement markWork(db, "UPDATE \"FACTURACIÓN\" SET Facturado = -1, IdFactura = ?, ORDEN = ? WHERE IdAlbaran = ?");
    Statement markNote(db, "UPDATE Albaranes2026 SET Facturado = -1, IdFactura = ? WHERE IdAlbaran = ?");
    Statement client(db, "SELECT nombre, \"Dirección\", Ciudad, \"CódPostal\", Provincia, CIF, Banco, AGENCIA, CCC, "
                         "Girar, chkFacturaPorEmail FROM CLIENTES WHERE IdCliente = ?");
    // Thirty columns but only 22 parameters, the others being constants. The binding code counts
    // them with ++k, so the order of its calls must follow the order of the question marks.
    Statement row(tmp, "INSERT INTO INFORMES (TIPOREGISTRO, NumeroFactura, Fecha, Periodo, IdCliente, NombreCliente, "
                       "DomicilioCliente, CiudadCliente, CPCliente, ProvinciaCliente, CifCliente, CuentaCliente, FORMAPAGO, "
                       "MiNombre, MiCif, EntregasACuenta, TotalSuplidos, Base, TipoIVA, IVA, TipoIRPF, IRPF, Liquido, "
                       "FechaOrdenAlbaran, FechaAlbaran, TextoAlbaran, ImporteAlbaran, SuplidoAlbaran, CONTROL1, SERIE) "
                       "VALUES (?,?,'31/03/2026','Ninguno',?,?,?,?,?,?,?,?,?,'',' ',0,?,?,21,?,15,?,?,?,?,?,?,?,?,' ')");
    // The next note not yet invoiced, shared by all clients and not set back between them. Both
    // lists come from the same uninvoiced notes in the same client order, so one pass over the
    // notes is enough.
    size_t n = 0;
    int number = 1;
    for (const Client &c : clients) {
        // Back from ten-thousandths to an amount. A sum of 1000000 gives a base of 100, tax of 21,
        // withholding of 15 and a net of 106; nothing is rounded to cents here.
        const double base = c.sum / 10000.0;
        const double vat = base * 0.21, withholding = base * 0.15, net = base + vat - withholding;
        sqlite3_bind_int(*invoice, 1, number);
        sqlite3_bind_text(*invoice, 2, "2026-03-31", -1, SQLITE_STATIC);
        sqlite3_bind_int64(*invoice, 3, c.id);
        sqlite3_bind_double(*invoice, 4, base);
        sqlite3_bind_double(*invoice, 5, vat);
        sqlite3_bind_double(*invoice, 6, withholding);
        sqlite3_bind_double(*invoice, 7, net);
        sqlite3_bind_int(*invoice, 8, c.count);
        invoice.run();
        sqlite3_bind_int64(*client, 1, c.id);
        sqlite3_step(*client);
        std::string fields[9];
        for (int k = 0; k < 9; ++k) {
            // A NULL column comes back as a null pointer, which std::string cannot take, so it is
            // turned into an empty text. The copy is needed as well, because the pointer is no
            // longer valid after the reset below.
            const unsigned char *t = sqlite3_column_text(*client, k);
            fields[k] = t ? reinterpret_cast<const char *>(t) : "";
        }
        const bool debit = sqlite3_column_int(*client, 9) != 0;
        const bool byMail = sqlite3_column_int(*client, 10) != 0;
        sqlite3_reset(*client);
        const std::string account = fields[6] + "-" + fields[7] + "-" + fields[8] + "-**********";
        const std::string payment = debit ? "CARGO EN CUENTA " + account : "CHEQUE NOMINATIVO/PAGARÉ";
        // Every report row of the invoice carries the client's total of supplied amounts, the
        // first row included. So it is added up beforehand with an index of its own, leaving n at
        // the client's first note.
        double supplied = 0;
        for (size_t k = n; k < notes.size() && notes[k].client == c.id; ++k)
            supplied += notes[k].supplied ? notes[k].amount : 0;
        // Pads the client number to six digits, so 42 is stored as 000042.
        char code[16];
        std::snprintf(code, sizeof code, "%06lld", static_cast<long long>(c.id));
        // The first note of a client gives the PRINCIPAL row and the rest SECUNDARIO rows. When
        // the loop ends, n stands at the first note of the next client.
        for (bool first = true; n < notes.size() && notes[n].client == c.id; ++n, first = false) {
            const Note &note = notes[n];
            sqlite3_bind_int(*markWork, 1, number);
            sqlite3_bind_text(*markWork, 2, "20260301", -1, SQLITE_STATIC);
            sqlite3_bind_int64(*markWork, 3, note.id);
            markWork.run();
            sqlite3_bind_int(*markNote, 1, number);
            sqlite3_bind_int64(*markNote, 2, note.id);
            markNote.run();
            // The note's date as "yyyymmdd" and "dd/mm/yyyy" from its stored "yyyy-mm-dd".
            const std::string &iso = note.date;
            // Cuts by fixed positions, so the stored date must have the full ten characters:
            // "2026-03-01" becomes "20260301" here and "01/03/2026" below.
            const std::string order = iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
            const std::string shown = iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
            int k = 0;
            sqlite3_bind_text(*row, ++k, first ? "PRINCIPAL" : "SECUNDARIO", -1, SQLITE_STATIC);
            sqlite3_bind_int(*row, ++k, number);
            // SQLITE_TRANSIENT makes SQLite take its own copy of a text held in a local variable;
            // SQLITE_STATIC is enough for the literals, which outlive the statement.
            sqlite3_bind_text(*row, ++k, code, -1, SQLITE_TRANSIENT);
            for (int f = 0; f < 6; ++f)
                sqlite3_bind_text(*row, ++k, fields[f].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(*row, ++k, account.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(*row, ++k, payment.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(*row, ++k, supplied);
            sqlite3_bind_double(*row, ++k, base);
            sqlite3_bind_double(*row, ++k, vat);
            sqlite3_bind_double(*row, ++k, withholding);
            sqlite3_bind_double(*row, ++k, net);
            sqlite3_bind_text(*row, ++k, order.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(*row, ++k, shown.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(*row, ++k, note.text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(*row, ++k, note.amount);
            // Yes is stored as -1, as in the Facturado marks above.
            sqlite3_bind_double(*row, ++k, note.supplied ? -1 : 0);
            sqlite3_bind_text(*row, ++k, byMail ? "EMAIL" : "PAPEL", -1, SQLITE_STATIC);
            row.run();
        }
        ++number;
    }
    exec(tmp, "COMMIT");
    exec(db, "COMMIT");
    const double t = seconds(start);
    sqlite3_close(tmp);
    sqlite3_close(db);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    const int clients = bench::sizeArgument(argc, argv, 1, "clients", DefaultClients);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (clients < 0 || rounds < 0)
        return 2;
    // Qt picks its platform plugin when the application object is built, so this must be set
    // first; it lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Fixture f;
    // Points the program at the fixture's folder, where the settings below are written and where
    // copies() puts TEMPORAL.MDB.
    qputenv("ZVK_PROGRAM_DIR", f.dir.path().toUtf8());
    GrabarIni(f.dir.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"),
              QStringLiteral("2026"));
    GrabarIni(f.dir.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("TipoIVA"),
              QStringLiteral("21"));
    GrabarIni(f.dir.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"),
              QStringLiteral("15"));
    // The run checks that the invoice template is there; it prints nothing with it.
    QFile plantilla(f.dir.filePath(QStringLiteral("9facDemo.rpt")));
    // Opening for writing and closing at once leaves an empty file, which is enough for a check
    // that it exists.
    plantilla.open(QIODevice::WriteOnly);
    plantilla.close();
    f.make(clients);

    bench::Rounds run, bare;
    // Both sides make fresh copies on every call, so neither sees what the other has written and
    // the order within a round does not alter the data.
    for (int round = 0; round < rounds; ++round)
        bench::alternate(round, [&] { run.add(throughRun(f)); }, [&] { bare.add(throughBareApi(f)); });
    std::printf("billing run, %d clients x %d notes: %d invoices, %d work-table copies, %d marks by key in each of "
                "two tables, %d report rows of 30 columns\n",
                clients, NotesPerClient, clients, clients * NotesPerClient, clients * NotesPerClient,
                clients * NotesPerClient);
    bench::printTitle("billing run", clients, "clients", rounds);
    bench::printSide("bare C API", bare);
    bench::printSide("run class", run);
    bench::printRatio("run/bare", run, bare, Goal);
    return 0;
}
