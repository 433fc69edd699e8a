// Compares a download folder of modules of mixed sizes with its version list, as the update
// service's check does (list load, sampled digests, list updates, log lines), and digests the
// same files with md5sum; prints the first (cold) and best round of each and the ratio.
// Target: at its best the check costs at most 1.5 times md5sum over the same files.
//
//   bench_module_check [modules]        (2000 when not given)
#include "bench/rounds.h"
#include "platform/ui/service.h"
#include "updater/actualizaciones.h"
#include "updater/digestomodulo.h"
#include "updater/servicioactualizacion.h"
#include "updater/valoresactualizacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int DefaultModules = 2000;
constexpr int Rounds = 3;

// A window and an icon that show nothing.
class SinVentana final : public updater::VentanaPrincipal {
public:
    void MinimizarPaneles() override {}
    void Mostrar() override {}
    void Minimizar() override {}
    void Restaurar() override {}
    void TraerAlFrente() override {}
    bool EsVisible() const override { return false; }
    void HabilitarDescargarModulos(bool) override {}
    void EstablecerEstado(int, const QString &) override {}
    void MostrarCancelar(bool) override {}
    void MostrarBarra(bool) override {}
    void MaximoBarra(qint64) override {}
    void ValorBarra(qint64) override {}
    void MostrarDetalle(const QString &, const QString &, const QString &) override {}
    void VaciarDetalle() override {}
    void MostrarConfiguracion() override {}
    void MostrarAviso(const QColor &, const QString &, bool) override {}
};

class SinIcono final : public updater::IconoBandeja {
public:
    void Anadir(int, int, const QString &) override {}
    void Cambiar(int, int, const QString &) override {}
    void Quitar() override {}
};

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sizes: most modules small, some of a few hundred kilobytes, a few of about a megabyte.
qint64 tamano(QRandomGenerator &gen)
{
    const int clase = gen.bounded(100);
    if (clase < 70)
        return 100 + gen.bounded(9900);
    if (clase < 95)
        return 10 * 1024 + gen.bounded(190 * 1024);
    return 200 * 1024 + gen.bounded(824 * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    const int modulos = bench::sizeArgument(argc, argv, 1, "modules", DefaultModules);
    if (modulos < 0)
        return 2;
    QCoreApplication app(argc, argv);
    QTemporaryDir programa;
    qputenv("ZVK_PROGRAM_DIR", programa.path().toUtf8());
    const QString descarga = programa.filePath(QStringLiteral("descarga")) + QLatin1Char('/');
    QDir().mkpath(descarga);

    QRandomGenerator gen(20260320);
    QByteArray lista = "ZEVKORA, UPDATE VERSION 6\r\n";
    QStringList rutas;
    qint64 total = 0;
    for (int i = 0; i < modulos; ++i) {
        QByteArray datos(tamano(gen), Qt::Uninitialized);
        for (char &c : datos)
            c = static_cast<char>(gen.bounded(256));
        const QString nombre = QStringLiteral("MODULO%1.DLL").arg(i, 5, 10, QLatin1Char('0'));
        const QString ruta = descarga + nombre;
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
            return 1;
        }
        f.close();
        rutas << ruta;
        total += datos.size();
        // Every tenth module differs from the list.
        const QString digest = i % 10 == 0 ? QString(32, QLatin1Char('0')) : *updater::DigestoModulo(ruta);
        lista += (nombre + QLatin1Char('*') + digest + QStringLiteral("<15/01/2008|")
                  + QStringLiteral("%1").arg(datos.size(), 10, 10, QLatin1Char('0')) + QStringLiteral("\"Módulo de prueba"))
                     .toLatin1()
                 + "\r\n";
    }
    QFile fl(programa.filePath(QStringLiteral("versiones.md6")));
    if (!fl.open(QIODevice::WriteOnly) || fl.write(lista) != lista.size())
        return 1;
    fl.close();

    SinVentana ventana;
    SinIcono icono;
    updater::ServicioActualizacion servicio(ventana, icono);
    updater::Actualizaciones trabajos(servicio);
    servicio.Cargar(QStringLiteral("ZVKFACTURACION|LIVE"));
    updater::RutaDescarga = descarga;
    updater::SoloDesactualizados = false;

    bench::Rounds tCheck, tMd5;
    for (int r = 0; r < Rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        trabajos.Comprobacion().ComprobarVersiones();
        tCheck.add(r, seconds(start));
        if (trabajos.Estado().Lista.Cantidad() != modulos) {
            std::fprintf(stderr, "wrong row count: %d\n", trabajos.Estado().Lista.Cantidad());
            return 1;
        }
        start = std::chrono::steady_clock::now();
        QProcess md5;
        md5.start(QStringLiteral("md5sum"), rutas);
        if (!md5.waitForFinished(600000) || md5.exitCode() != 0) {
            std::fprintf(stderr, "md5sum failed\n");
            return 1;
        }
        md5.readAllStandardOutput();
        tMd5.add(r, seconds(start));
    }
    std::printf("check of %d modules, %.1f MB (first round and best of %d), seconds\n", modulos,
                static_cast<double>(total) / 1048576.0, Rounds);
    std::printf("                              first      best\n");
    std::printf("  md5sum of the files:     %8.3f  %8.3f\n", tMd5.first, tMd5.best);
    std::printf("  ComprobarVersiones:      %8.3f  %8.3f\n", tCheck.first, tCheck.best);
    std::printf("  ratio check/md5sum:      %8.2f  %8.2f   (target for the best <= 1.5)\n", tCheck.first / tMd5.first,
                tCheck.best / tMd5.best);
    return 0;
}
