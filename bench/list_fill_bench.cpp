// Filling a list of clients from SQL through CargarListaDesdeSql, against a plain QTreeWidget
// cleared and filled with the same texts from the same rows read through the bare SQLite C
// API, its first row made current; the two sides in turn.
// Goal: the list costs at most 1.1 times the plain fill.
//
//   bench_list_fill [clients] [rounds]     (200 000 clients, 7 rounds when not given)
#include "bench/barefill.h"
#include "bench/rounds.h"
#include "billing/widgets/listfill.h"
#include "billing/data/programvalues.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kClientesPorDefecto = 200000;
constexpr int kVueltas = 7;
constexpr double kObjetivo = 1.1;
// IdCliente is read twice on purpose: column 0 becomes the row's hidden key and column 1 its first
// visible text.
const char *kSql = "SELECT IdCliente, IdCliente, nombre, Ciudad, CIF FROM CLIENTES ORDER BY IdCliente";

// Client numbers are not given, so the COUNTER column assigns them. The CIF is eight digits and a
// letter: client 1 gets 10000001T.
void crearClientes(db::Database &bd, int clientes)
{
    bd.createTable(QStringLiteral("CLIENTES"), {{QStringLiteral("IdCliente"), QStringLiteral("COUNTER")},
                                                {QStringLiteral("nombre"), QStringLiteral("TEXT(50)")},
                                                {QStringLiteral("Ciudad"), QStringLiteral("TEXT(50)")},
                                                {QStringLiteral("CIF"), QStringLiteral("TEXT(10)")}});
    db::Transaction t(bd);
    for (int i = 1; i <= clientes; ++i)
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (nombre, Ciudad, CIF) VALUES (?, ?, ?)"),
                   {QStringLiteral("Cliente de prueba número %1").arg(i),
                    QStringLiteral("Zaragoza"), QStringLiteral("%1T").arg(10000000 + i)});
    t.commit();
}

// The clock starts before the clear, so from the second round on the time includes deleting the
// previous round's rows.
double plana(const QString &ruta, QTreeWidget &arbol)
{
    const auto inicio = std::chrono::steady_clock::now();
    arbol.clear();
    bench::bareFill(ruta, kSql, arbol, [](sqlite3_stmt *st) {
        using bench::columnText;
        // Pads the number to six digits, 42 giving 000042; a longer number is kept whole.
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(sqlite3_column_int64(st, 1)).rightJustified(6, QLatin1Char('0')),
            columnText(st, 2), columnText(st, 3), columnText(st, 4)});
        item->setData(0, Qt::UserRole, QString::number(sqlite3_column_int64(st, 0)));
        return item;
    });
    // With no rows topLevelItem(0) is null, and the tree is left without a current row.
    arbol.setCurrentItem(arbol.topLevelItem(0));
    return bench::seconds(inicio);
}

// Takes no database: main must have opened billing::BdPrincipal on the filled file first. The same
// list is refilled each round, as the plain tree is.
double conLista(billing::ListView &lista)
{
    const auto inicio = std::chrono::steady_clock::now();
    billing::CargarListaDesdeSql(&lista, QString::fromLatin1(kSql));
    return bench::seconds(inicio);
}

} // namespace

int main(int argc, char **argv)
{
    const int clientes = bench::sizeArgument(argc, argv, 1, "clients", kClientesPorDefecto);
    const int vueltas = bench::sizeArgument(argc, argv, 2, "rounds", kVueltas);
    if (clientes < 0 || vueltas < 0)
        return 2;
    // Must precede QApplication, which picks its platform plugin when constructed; a value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    {
        // The inner scope closes the connection that wrote the rows before BdPrincipal opens the
        // file.
        db::Database bd = db::Database::create(ruta);
        crearClientes(bd, clientes);
    }
    billing::BdPrincipal = db::Database::open(ruta);

    QTreeWidget arbol;
    // Four columns for five selected ones, since the key in column 0 is not shown.
    arbol.setColumnCount(4);
    billing::ListView lista;
    bench::Rounds tPlana, tLista;
    for (int i = 0; i < vueltas; ++i)
        bench::alternate(i, [&] { tPlana.add(plana(ruta, arbol)); }, [&] { tLista.add(conLista(lista)); });
    // Guards the timings: a side that lost rows, or piled them up over the rounds, would make the
    // ratio meaningless.
    if (lista.rows() != clientes || arbol.topLevelItemCount() != clientes) {
        std::fprintf(stderr, "wrong row count: %d / %d\n", lista.rows(), arbol.topLevelItemCount());
        return 1;
    }
    bench::printTitle("client list fill", clientes, "rows", vueltas);
    bench::printSide("plain QTreeWidget + SQLite C API", tPlana);
    bench::printSide("CargarListaDesdeSql", tLista);
    bench::printRatio("list/plain", tLista, tPlana, kObjetivo);
    // BdPrincipal outlives `dir`, so it is closed here, before the folder is deleted with the
    // database in it.
    billing::BdPrincipal.close();
    return 0;
}
