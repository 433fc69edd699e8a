// The issued-invoices window's list fill on "TODOS" (LlenarLista: the year's invoices with
// their clients, formatted the Spanish way, the search copy, the totals per series), against
// a plain QTreeWidget cleared and filled with the same rows read through the bare SQLite C
// API; the two sides in turn. Goal: the window costs at most 2 times the plain fill.
// Then, in a process of its own, the window's peak memory: the window opened on TODOS and its
// list filled again (the old rows live while the new ones are read), from the memory in use
// before the window to the peak. Goal: at most 1.5 KB a row.
//
//   bench_invoice_list [invoices] [rounds]     (200 000 invoices, 7 rounds when not given)
#include "bench/barefill.h"
#include "bench/rounds.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "billing/invoices/windows/frmfacturasemitidas.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "platform/db/lockfile.h"

#include <QApplication>
#include <QProcess>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFacturasPorDefecto = 200000;
constexpr int kVueltas = 7;
constexpr double kObjetivo = 2;
constexpr double kObjetivoKbPorFila = 1.5;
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
    const auto inicio = std::chrono::steady_clock::now();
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
    return bench::seconds(inicio);
}

double ventana(billing::FrmFacturasEmitidas &w)
{
    const auto inicio = std::chrono::steady_clock::now();
    w.LlenarLista();
    return bench::seconds(inicio);
}

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long long kilobytes(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(qsizetype(std::strlen(campo)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process of the memory figure: the window opened on the database and on TODOS, then its
// list filled again; prints the kilobytes in use before the window and at the peak.
int memoria(const QString &ruta)
{
    billing::BdPrincipal = db::Database::open(ruta);
    // The peak counts from here: the kernel starts it again at what is in use now.
    QFile borrar(QStringLiteral("/proc/self/clear_refs"));
    if (!borrar.open(QIODevice::WriteOnly) || borrar.write("5") != 1)
        return 1;
    borrar.close();
    const long long antes = kilobytes("VmRSS:");
    billing::FrmFacturasEmitidas w;
    w.SSTab2->setCurrentIndex(12); // TODOS
    w.LlenarLista();
    std::printf("%lld %lld %d\n", antes, kilobytes("VmHWM:"), w.ListView1->rows());
    billing::BdPrincipal.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) {
        QApplication app(argc, argv);
        qputenv("ZVK_PROGRAM_DIR", argv[2]);
        return memoria(QString::fromLocal8Bit(argv[3]));
    }
    const int facturas = bench::sizeArgument(argc, argv, 1, "invoices", kFacturasPorDefecto);
    const int vueltas = bench::sizeArgument(argc, argv, 2, "rounds", kVueltas);
    if (facturas < 0 || vueltas < 0)
        return 2;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZVK_PROGRAM_DIR", dir.path().toUtf8());
    GrabarIni(dir.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"),
              QString::number(kEjercicio));
    const QString ruta = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(ruta, std::int16_t(kEjercicio));
    QFile::remove(db::lockFilePath(ruta));
    llenar(ruta, facturas);

    // The memory first, in a process that holds nothing else.
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), dir.path(), ruta});
    const QList<QByteArray> cifras = hijo.waitForFinished(-1) && hijo.exitCode() == 0
        ? hijo.readAllStandardOutput().trimmed().split(' ')
        : QList<QByteArray>();
    if (cifras.size() != 3 || cifras[2].toInt() != facturas) {
        std::fprintf(stderr, "the memory process failed\n");
        return 1;
    }
    const double antes = cifras[0].toDouble(), pico = cifras[1].toDouble();

    billing::BdPrincipal = db::Database::open(ruta);
    QTreeWidget arbol;
    arbol.setColumnCount(8);
    billing::FrmFacturasEmitidas w;
    w.SSTab2->setCurrentIndex(12); // TODOS
    bench::Rounds tPlana, tVentana;
    for (int i = 0; i < vueltas; ++i)
        bench::alternate(i, [&] { tPlana.add(plana(ruta, arbol)); }, [&] { tVentana.add(ventana(w)); });
    if (w.ListView1->rows() != facturas || arbol.topLevelItemCount() != facturas) {
        std::fprintf(stderr, "wrong row count: %d / %d\n", w.ListView1->rows(), arbol.topLevelItemCount());
        return 1;
    }
    bench::printTitle("issued-invoices list fill on TODOS", facturas, "invoices", vueltas);
    bench::printSide("plain QTreeWidget + SQLite C API", tPlana);
    bench::printSide("LlenarLista", tVentana);
    bench::printRatio("window/plain", tVentana, tPlana, kObjetivo);
    const double porFila = (pico - antes) / facturas;
    std::printf("  peak memory of the window, opened and filled again: %.0f MiB over %.0f MiB in use before, "
                "%.2f KB a row   goal <= %.2f\n",
                (pico - antes) / 1024, antes / 1024, porFila, kObjetivoKbPorFila);
    std::printf("= peak memory a row: %.3f KB (goal <= %.2f, %s)\n", porFila, kObjetivoKbPorFila,
                porFila <= kObjetivoKbPorFila ? "met" : "missed");
    billing::BdPrincipal.close();
    return 0;
}
