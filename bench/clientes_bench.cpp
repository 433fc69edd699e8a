// The client window on many clients: opening FrmClientes with its list filled, against a bare
// fill of the same rows into a new plain QTreeWidget (the same query through the SQLite C
// API, the same texts, the first row current); and one keystroke in its search box (the list
// cleared and refilled with every client, the first one shown), against the same bare fill
// into the plain tree of the last round, cleared first. Window and bare sides in turn.
// Goal: each costs at most 2 times its bare side.
//
//   bench_clientes [clients] [rounds]     (20 000 clients, 7 rounds when not given)
#include "bench/barefill.h"
#include "bench/rounds.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/listview.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

namespace {

constexpr int kClientesPorDefecto = 20000;
constexpr int kVueltas = 7;
constexpr double kObjetivo = 2;
const char *kSql = "SELECT IdCliente, nombre, Grupo FROM CLIENTES WHERE Cese IS NULL ORDER BY IdCliente";

void crearClientes(db::Database &bd, int clientes)
{
    for (const billing::esquema::Tabla &t : billing::esquema::TablasPrincipales(2026))
        if (t.nombre == QLatin1String("CLIENTES"))
            bd.createTable(t.nombre, t.campos);
    db::Transaction t(bd);
    for (int i = 1; i <= clientes; ++i)
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Grupo) VALUES (?, ?, ?)"),
                   {i, QStringLiteral("Cliente de prueba número %1").arg(i), QStringLiteral(" ")});
    t.commit();
}

// The bare fill: rows read with the C API, texts built as the window builds them, into
// `arbol` after clearing it.
double plana(const QString &ruta, QTreeWidget &arbol)
{
    const auto inicio = std::chrono::steady_clock::now();
    arbol.clear();
    bench::bareFill(ruta, kSql, arbol, [](sqlite3_stmt *st) {
        const QString nombre = bench::columnText(st, 1);
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(sqlite3_column_int64(st, 0)).rightJustified(6, QLatin1Char('0')), nombre.trimmed() + u' '});
        item->setData(0, Qt::UserRole, sqlite3_column_int64(st, 0));
        return item;
    });
    arbol.setCurrentItem(arbol.topLevelItem(0));
    return bench::seconds(inicio);
}

} // namespace

int main(int argc, char **argv)
{
    const int clientes = bench::sizeArgument(argc, argv, 1, "clients", kClientesPorDefecto);
    const int vueltas = bench::sizeArgument(argc, argv, 2, "rounds", kVueltas);
    if (clientes < 0 || vueltas < 0)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // The window reads and writes its settings in the program folder.
    qputenv("ZVK_PROGRAM_DIR", dir.path().toUtf8());
    QApplication app(argc, argv);
    const QString ruta = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    {
        db::Database bd = db::Database::create(ruta);
        crearClientes(bd, clientes);
    }
    billing::BdPrincipal = db::Database::open(ruta);
    billing::VerSoloClientesEnAlta = true;

    bench::Rounds tPlana, tApertura, tRelleno, tTecla;
    std::unique_ptr<QTreeWidget> arbol;
    int filasVentana = 0, filasTecla = 0;
    for (int i = 0; i < vueltas; ++i) {
        std::unique_ptr<billing::FrmClientes> ventana;
        bench::alternate(
            i,
            [&] {
                arbol = std::make_unique<QTreeWidget>();
                arbol->setColumnCount(2);
                tPlana.add(plana(ruta, *arbol));
            },
            [&] {
                const auto inicio = std::chrono::steady_clock::now();
                ventana = std::make_unique<billing::FrmClientes>();
                tApertura.add(bench::seconds(inicio));
                filasVentana = ventana->lvClientes->rows();
            });
        ventana->TxtBuscaClientes->clear();
        bench::alternate(
            i, [&] { tRelleno.add(plana(ruta, *arbol)); },
            [&] {
                const auto inicio = std::chrono::steady_clock::now();
                ventana->TxtBuscaClientes->insert(QStringLiteral("C")); // every client's name holds it
                tTecla.add(bench::seconds(inicio));
                filasTecla = ventana->lvClientes->rows();
            });
    }
    if (filasVentana != clientes || filasTecla != clientes || arbol->topLevelItemCount() != clientes) {
        std::fprintf(stderr, "wrong row count: %d / %d / %d\n", filasVentana, filasTecla, arbol->topLevelItemCount());
        return 1;
    }
    bench::printTitle("client window", clientes, "clients", vueltas);
    bench::printSide("bare fill into a new tree", tPlana, "ms", 1000);
    bench::printSide("FrmClientes opened, list filled", tApertura, "ms", 1000);
    bench::printSide("bare fill, tree cleared first", tRelleno, "ms", 1000);
    bench::printSide("one search keystroke (refill, shown)", tTecla, "ms", 1000);
    bench::printRatio("opening/bare fill", tApertura, tPlana, kObjetivo);
    bench::printRatio("keystroke/bare refill", tTecla, tRelleno, kObjetivo);
    billing::BdPrincipal.close();
    return 0;
}
