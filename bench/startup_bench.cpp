// Start of the real brenovia (build/suite) to its painted login box, on a database of N
// clients and 10·N invoices against an empty database, both in the program's own schema.
// Usage: bench_startup [N = 50000] [rounds = 7]. The big database is built once and kept in
// startup_data/ beside this program. Rounds alternate which of the two starts first.
// Goal: the start on the big database costs at most 1.3 times the start on the empty one.
#include "bench/rounds.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/esquema.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kObjetivo = 1.3;
const QByteArray kPintada = "zvk.login: login box painted";

// `clientes` clients and ten invoices each, spread over the seven invoice tables of the years.
void llenar(const QString &ruta, int clientes, int ejercicio)
{
    db::Database bd = db::Database::open(ruta);
    db::Transaction t(bd);
    const QString cliente =
        QStringLiteral("INSERT INTO CLIENTES (nombre, %1, Ciudad, Provincia, %2, CIF, Banco, AGENCIA, CCC, "
                       "Cuenta, Girar, Grupo) VALUES (?, ?, 'Zaragoza', 'Zaragoza', '50001', ?, '2085', "
                       "'0101', '12', ?, -1, 'Asesoría laboral')")
            .arg(db::quoteName(billing::esquema::Direccion), db::quoteName(billing::esquema::CodPostal));
    for (int i = 1; i <= clientes; ++i)
        bd.execute(cliente, {QStringLiteral("Cliente de prueba número %1").arg(i),
                             QStringLiteral("Calle Mayor, %1").arg(i % 200 + 1),
                             QStringLiteral("%1T").arg(10000000 + i),
                             QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'))});
    const int anios = billing::esquema::AniosAnteriores + 1;
    std::vector<QString> factura;
    for (int a = 0; a < anios; ++a)
        factura.push_back(QStringLiteral("INSERT INTO FACTURAS%1 (IdFactura, Fecha, IdCliente, Base, Suplido, "
                                         "TipoIVA, IVA, TipoIRPF, IRPF, %2, Albaranes, Devuelta, Remesa, "
                                         "Cobrada, ACuenta, Serie) VALUES (?, ?, ?, ?, 0, 21, ?, 15, ?, ?, 1, "
                                         "0, 0, -1, 0, 'A')")
                              .arg(ejercicio - anios + 1 + a)
                              .arg(db::quoteName(billing::esquema::Liquido)));
    const int facturas = clientes * 10;
    for (int i = 0; i < facturas; ++i) {
        const int a = i % anios;
        const QDate fecha(ejercicio - anios + 1 + a, 1 + (i / anios) % 12, 1);
        const db::Money base = db::Money::fromUnits(1000000 + (i % 5000) * 100);
        const db::Money iva = base * 21 / 100, irpf = base * 15 / 100;
        bd.execute(factura[size_t(a)], {i / anios + 1, fecha, i % clientes + 1, base, iva, irpf,
                                        base + iva - irpf});
    }
    t.commit();
}

// The database of `clientes` clients, built on the first run and kept.
QString baseGrande(const QString &carpeta, int clientes, int ejercicio)
{
    const QString ruta = carpeta + QStringLiteral("/Clientes%1.mdb").arg(clientes);
    if (QFileInfo::exists(ruta))
        return ruta;
    const QString parcial = carpeta + QStringLiteral("/parcial.mdb");
    QFile::remove(parcial);
    std::printf("building %s ...\n", qPrintable(ruta));
    std::fflush(stdout);
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(parcial, std::int16_t(ejercicio));
    llenar(parcial, clientes, ejercicio);
    QFile::remove(parcial + QStringLiteral(".ldb"));
    if (!QFile::rename(parcial, ruta)) {
        std::fprintf(stderr, "cannot keep %s\n", qPrintable(ruta));
        std::exit(2);
    }
    return ruta;
}

// A program folder of its own whose settings name the database and the working year.
struct Arranque {
    QString nombre;
    QString baseDatos;
    QTemporaryDir programa;
    bench::Rounds tiempos;

    Arranque(QString n, QString ruta, int ejercicio) : nombre(std::move(n)), baseDatos(std::move(ruta))
    {
        const QString ini = programa.filePath(QStringLiteral("ZVK.INI"));
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), baseDatos);
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QString::number(ejercicio));
    }

    // Seconds from the start of the process until the login box has been painted.
    double vuelta(const QString &brenovia)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), programa.path());
        env.insert(QStringLiteral("ZVK_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.login.info=true"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray salida;
        QElapsedTimer reloj;
        reloj.start();
        p.start(brenovia, {});
        while (!salida.contains(kPintada)) {
            if (!p.waitForReadyRead(60000)) {
                std::fprintf(stderr, "%s: no painted login box; output:\n%s\n", qPrintable(nombre),
                             (salida + p.readAll()).constData());
                std::exit(2);
            }
            salida += p.readAll();
        }
        const double s = double(reloj.nsecsElapsed()) / 1e9;
        p.kill();
        p.waitForFinished(10000);
        return s;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int clientes = bench::sizeArgument(argc, argv, 1, "clients", 50000);
    const int vueltas = bench::sizeArgument(argc, argv, 2, "rounds", 7);
    if (clientes < 0 || vueltas < 0)
        return 2;
    if (clientes <= 0 || vueltas <= 0) {
        std::fprintf(stderr, "usage: bench_startup [clients = 50000] [rounds = 5]\n");
        return 2;
    }
    const QString brenovia = QStringLiteral(ZVK_SUITE_DIR "/brenovia");
    const QString datos = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_data");
    QDir().mkpath(datos);
    // The schema check reads its settings from the program folder: one whose settings give
    // the initial passwords, so that both databases have their users and the program asks
    // nothing before its login box.
    QTemporaryDir propia;
    qputenv("ZVK_PROGRAM_DIR", propia.path().toUtf8());
    const QString ajustes = QDir(propia.path()).filePath(QStringLiteral("ZVK.INI"));
    GrabarIni(ajustes, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"),
              QStringLiteral("Adm-b1"));
    GrabarIni(ajustes, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassUsuario"), QStringLiteral("Usu-b1"));
    const int ejercicio = QDate::currentDate().year();

    // A kept database is brought up to the current schema first, so that every round times
    // the start of a database already in use.
    const QString grande = baseGrande(datos, clientes, ejercicio);
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(grande, std::int16_t(ejercicio));
    const QString vacia = datos + QStringLiteral("/Vacia.mdb");
    QFile::remove(vacia);
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(vacia, std::int16_t(ejercicio));

    Arranque casos[] = {{QStringLiteral("empty database"), vacia, ejercicio},
                        {QStringLiteral("%1 clients, %2 invoices").arg(clientes).arg(clientes * 10), grande,
                         ejercicio}};
    for (int v = 0; v < vueltas; ++v)
        bench::alternate(
            v, [&] { casos[0].tiempos.add(casos[0].vuelta(brenovia)); },
            [&] { casos[1].tiempos.add(casos[1].vuelta(brenovia)); });

    bench::printTitle("start of brenovia to the painted login box", clientes, "clients (and ten invoices each)",
                      vueltas);
    for (const Arranque &c : casos)
        bench::printSide(qPrintable(c.nombre), c.tiempos);
    const bool razon = bench::printRatio("big/empty", casos[1].tiempos, casos[0].tiempos, kObjetivo);
    return razon ? 0 : 1;
}
