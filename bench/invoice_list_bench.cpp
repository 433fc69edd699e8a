// The issued-invoices window's list fill on "TODOS" (LlenarLista: the year's invoices with
// their clients, formatted the Spanish way, the search copy, the totals per series), against
// a plain QTreeWidget filled with the same rows read through the bare SQLite C API. Prints
// the time per 1 000 rows of each in the first (cold) round and in the best round, and their
// ratios (target for the best: at most 2).
//
//   bench_invoice_list [invoices]     (20 000 invoices when not given)
#include "bench/barefill.h"
#include "bench/rounds.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "billing/invoices/windows/frmfacturasemitidas.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "platform/db/lockfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

constexpr int kFacturasPorDefecto = 20000;
constexpr int kVueltas = 5;
constexpr int kEjercicio = 2024;
const char *kSql = "SELECT F.IdFactura, F.Serie, F.Fecha, F.IdCliente, F.Base, C.nombre FROM Facturas2024 AS F "
                   "LEFT JOIN CLIENTES AS C ON C.IdCliente = F.IdCliente ORDER BY F.Serie, F.IdFactura, F.Fecha";

void llenar(const QString &ruta, int facturas)
{
    db::Database bd = db::Database::open(ruta);
    db::Transaction t(bd);
    const int clientes = std::max(1, facturas / 10);
    for (int i = 1; i <= clientes; ++i)
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (?, ?)"),
                   {i, QStringLiteral("Cliente de prueba número %1").arg(i)});
    const QString series[] = {QStringLiteral("A "), QStringLiteral("B "), QStringLiteral(" ")};
    for (int i = 0; i < facturas; ++i)
        bd.execute(QStringLiteral("INSERT INTO Facturas2024 (IdFactura, Serie, Fecha, IdCliente, Base, Cobrada) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {i / 3 + 1, series[i % 3], QDate(kEjercicio, 1 + i % 12, 1 + i % 28), i % clientes + 1,
                    db::Money::fromUnits(1000000 + (i % 5000) * 1234 - 40000), i % 2 == 0});
    t.commit();
}

double plana(const QString &ruta, QTreeWidget &arbol)
{
    QElapsedTimer reloj;
    reloj.start();
    arbol.clear();
    bench::bareFill(ruta, kSql, arbol, [](sqlite3_stmt *st) {
        const auto texto = [st](int c) { return bench::columnText(st, c); };
        const QString fecha = texto(2);
        const double base = sqlite3_column_double(st, 4);
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(sqlite3_column_int64(st, 0)).rightJustified(6, QLatin1Char('0')), texto(1).trimmed(),
            fecha.mid(8, 2) + QLatin1Char('/') + fecha.mid(5, 2) + QLatin1Char('/') + fecha.left(4), texto(5),
            QString::number(base, 'f', 2), QString::number(qint64(base * 100)).rightJustified(12, QLatin1Char('0')),
            fecha.left(4) + fecha.mid(5, 2) + fecha.mid(8, 2), texto(3)});
        item->setData(0, Qt::UserRole, QString::number(sqlite3_column_int64(st, 0)) + QLatin1Char('#') + texto(1));
        return item;
    });
    return reloj.nsecsElapsed() / 1e6;
}

double ventana(billing::FrmFacturasEmitidas &w)
{
    QElapsedTimer reloj;
    reloj.start();
    w.LlenarLista();
    return reloj.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int facturas = bench::sizeArgument(argc, argv, 1, "invoices", kFacturasPorDefecto);
    if (facturas < 0)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZVK_PROGRAM_DIR", dir.path().toUtf8());
    GrabarIni(dir.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"),
              QString::number(kEjercicio));
    const QString ruta = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(ruta, std::int16_t(kEjercicio));
    QFile::remove(db::lockFilePath(ruta));
    llenar(ruta, facturas);
    billing::BdPrincipal = db::Database::open(ruta);

    QTreeWidget arbol;
    arbol.setColumnCount(8);
    billing::FrmFacturasEmitidas w;
    w.SSTab2->setCurrentIndex(12); // TODOS
    bench::Rounds tPlana, tVentana;
    for (int i = 0; i < kVueltas; ++i) {
        tPlana.add(i, plana(ruta, arbol));
        tVentana.add(i, ventana(w));
    }
    if (w.ListView1->rows() != facturas || arbol.topLevelItemCount() != facturas) {
        std::fprintf(stderr, "wrong row count: %d / %d\n", w.ListView1->rows(), arbol.topLevelItemCount());
        return 1;
    }
    bench::printListFills(("invoice list fill of " + std::to_string(facturas) + " invoices on TODOS").c_str(),
                          facturas, kVueltas, tPlana, "LlenarLista", tVentana, "window");
    billing::BdPrincipal.close();
    return 0;
}
