// The client window on many clients: opening FrmClientes with its list filled, and one
// keystroke in its search box (a refill of every client and the first one shown), each
// against a bare fill of the same rows: the same query through the SQLite C API into an
// empty plain QTreeWidget with the same texts. Prints the first (cold) round and the best
// round of each and the ratios to the bare fill (target for the best: at most 2).
//
//   bench_clientes [clients]     (20 000 clients when not given)
#include "bench/barefill.h"
#include "bench/rounds.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/listview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

namespace {

constexpr int kClientesPorDefecto = 20000;
constexpr int kVueltas = 5;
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

// The bare fill: rows read with the C API, texts built as the window builds them.
double plana(const QString &ruta, std::unique_ptr<QTreeWidget> &arbol)
{
    arbol = std::make_unique<QTreeWidget>();
    arbol->setColumnCount(2);
    QElapsedTimer reloj;
    reloj.start();
    bench::bareFill(ruta, kSql, *arbol, [](sqlite3_stmt *st) {
        const QString nombre = bench::columnText(st, 1);
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(sqlite3_column_int64(st, 0)).rightJustified(6, QLatin1Char('0')), nombre.trimmed() + u' '});
        item->setData(0, Qt::UserRole, sqlite3_column_int64(st, 0));
        return item;
    });
    arbol->setCurrentItem(arbol->topLevelItem(0));
    return reloj.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int clientes = bench::sizeArgument(argc, argv, 1, "clients", kClientesPorDefecto);
    if (clientes < 0)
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

    bench::Rounds tPlana, tApertura, tTecla;
    std::unique_ptr<QTreeWidget> arbol;
    int filasVentana = 0, filasTecla = 0;
    for (int i = 0; i < kVueltas; ++i) {
        tPlana.add(i, plana(ruta, arbol));
        QElapsedTimer reloj;
        reloj.start();
        auto ventana = std::make_unique<billing::FrmClientes>();
        tApertura.add(i, reloj.nsecsElapsed() / 1e6);
        filasVentana = ventana->lvClientes->rows();
        ventana->TxtBuscaClientes->clear();
        reloj.restart();
        ventana->TxtBuscaClientes->insert(QStringLiteral("C")); // every client's name holds it
        tTecla.add(i, reloj.nsecsElapsed() / 1e6);
        filasTecla = ventana->lvClientes->rows();
    }
    if (filasVentana != clientes || filasTecla != clientes || arbol->topLevelItemCount() != clientes) {
        std::fprintf(stderr, "wrong row count: %d / %d / %d\n", filasVentana, filasTecla, arbol->topLevelItemCount());
        return 1;
    }
    std::printf("client window on %d clients (first round and best of %d), ms\n", clientes, kVueltas);
    std::printf("                                          first      best\n");
    std::printf("  bare fill (SQLite C API, QTreeWidget): %8.2f  %8.2f\n", tPlana.first, tPlana.best);
    std::printf("  FrmClientes opened, list filled:       %8.2f  %8.2f\n", tApertura.first, tApertura.best);
    std::printf("  one search keystroke (refill, shown):  %8.2f  %8.2f\n", tTecla.first, tTecla.best);
    std::printf("  ratio opening / bare fill:             %8.2f  %8.2f   (target for the best <= 2)\n",
                tApertura.first / tPlana.first, tApertura.best / tPlana.best);
    std::printf("  ratio keystroke / bare fill:           %8.2f  %8.2f   (target for the best <= 2)\n",
                tTecla.first / tPlana.first, tTecla.best / tPlana.best);
    billing::BdPrincipal.close();
    return 0;
}
