// The update service's version check over a download folder of modules of mixed sizes (the
// version list read, the folder listed, each module's sampled records digested, the list's
// rows marked, one log line per module), against a plain loop doing the same work with the
// C library: the same list read and parsed, the same folder listed and sorted, the same
// sampled records read (pread) and digested with MD5, the same comparison and the same log
// lines, appended to a log opened once and written line by line.
// Goal: the check costs at most 1.5 times the plain loop.
//
//   bench_module_check [modules] [rounds]        (2000 modules, 7 rounds when not given)
#include "bench/rounds.h"
#include "updater/actualizaciones.h"
#include "updater/digestomodulo.h"
#include "updater/listamodulos.h"
#include "updater/servicioactualizacion.h"
#include "updater/valoresactualizacion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

namespace {

// Times ComprobarVersiones against plainCheck on one set of generated files. main writes random
// modules and a versiones.md6 list into a temporary folder, giving one module in ten a digest that
// will not match, and hands the same paths to both sides. SinVentana and SinIcono stand in for the
// interface the service is built on, so no drawing enters the figures. ZVK_PROGRAM_DIR is set
// before the service exists, and the download folder is assigned after Cargar. Once the rounds
// end, the row count and both counts of differing modules must match the expected ones before
// figures are printed.
constexpr int DefaultModules = 2000;
constexpr int DefaultRounds = 7;
constexpr double Goal = 1.5;

// A window and an icon that show nothing.
class SinVentana final : public updater::VentanaPrincipal {
public:
    void MinimizarPaneles() override {}
    void Mostrar() override {}
    void Minimizar() override {}
    void Restaurar() override {}
    void TraerAlFrente() override {}
    // Reports a hidden window; the other overrides return nothing.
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

// Sizes: most modules small, some of a few hundred kilobytes, a few of about a megabyte.
qint64 tamano(QRandomGenerator &gen)
{
    // bounded(100) gives 0 to 99, so the classes take 70, 25 and 5 in a hundred. The first ends at
    // 9999 bytes and is digested whole; the others start at 10240 and 204800 bytes, above the
    // 10000-byte limit, so they go through the sampled records.
    const int clase = gen.bounded(100);
    if (clase < 70)
        return 100 + gen.bounded(9900);
    if (clase < 95)
        return 10 * 1024 + gen.bounded(190 * 1024);
    return 200 * 1024 + gen.bounded(824 * 1024);
}

// ---- the plain loop -------------------------------------------------------------------------

// "dd/mm/yyyy|hh:mm:ss|" + text + CR LF, appended and flushed.
void logLine(FILE *log, const char *text)
{
    const time_t now = time(nullptr);
    tm t{};
    // The stamp takes 20 characters and its terminator, well within the 32 bytes.
    localtime_r(&now, &t);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%d/%m/%Y|%H:%M:%S|", &t);
    std::fprintf(log, "%s%s\r\n", stamp, text);
    // Flushing here sends each line to the file on its own, so the loop pays one write per module.
    std::fflush(log);
}

// Folds ASCII letters and leaves other bytes alone. List names and file names both pass through
// it, which makes the lookup in plainCheck ignore case.
std::string upper(const char *s)
{
    std::string u(s);
    for (char &c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return u;
}

// The digest of an open module as the version list gives it: the whole file up to 10000
// bytes, otherwise records 2, KB/2 (halves to even) and KB of 1024 bytes.
bool digest(int fd, char hex[33])
{
    struct stat st{};
    // A directory, pipe or device is refused here, before any read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Large enough for the whole-file case; the sampled case fills at most 3072 bytes of it.
    char buffer[10000];
    size_t n = 0;
    if (st.st_size <= 10000) {
        const ssize_t r = pread(fd, buffer, 10000, 0);
        if (r < 0)
            return false;
        n = size_t(r);
    } else {
        // Whole kilobytes, so a partial last one is left out of the sample. For 11264 bytes kb is
        // 11 and half starts at 5; 5.5 rounds to the even 6, and records 2, 6 and 11 are read. For
        // 13 KB, 6.5 stays at 6.
        const long long kb = st.st_size / 1024;
        long long half = kb / 2;
        if (kb % 2 == 1 && half % 2 == 1)
            ++half;
        for (const long long record : {2LL, half, kb}) {
            // Records count from 1, so record 2 starts at byte 1024. Each one lands after the
            // bytes already read, and the digest covers the three joined in that order.
            const ssize_t r = pread(fd, buffer + n, 1024, (record - 1) * 1024);
            if (r < 0)
                return false;
            n += size_t(r);
        }
    }
    // toHex gives 32 lower-case characters, which with the terminator fill hex exactly.
    const QByteArray d = QCryptographicHash::hash(QByteArrayView(buffer, qsizetype(n)), QCryptographicHash::Md5).toHex();
    std::memcpy(hex, d.constData(), 32);
    hex[32] = 0;
    return true;
}

struct PlainResult {
    double seconds = 0;
    int differing = 0;
};

// Both paths are joined as plain strings: program comes without a final slash and folder must end
// in one. The clock covers everything from opening the log to closing it.
PlainResult plainCheck(const std::string &program, const std::string &folder)
{
    const auto start = std::chrono::steady_clock::now();
    PlainResult result;
    FILE *log = std::fopen((program + "/plain.log").c_str(), "ab");
    // The version list: name → digest.
    std::string list;
    {
        FILE *f = std::fopen((program + "/versiones.md6").c_str(), "rb");
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            list.append(chunk, n);
        std::fclose(f);
    }
    logLine(log, "cargamos el fichero versiones.md6 en el listview");
    std::unordered_map<std::string, std::string> digests;
    // Skips the heading line; the rows start after its CR LF.
    size_t at = list.find("\r\n") + 2;
    while (at < list.size()) {
        // A row is name, '*', 32 digest characters and further fields that are not used here.
        // Every row main writes ends in CR LF, so after the last one at equals the size and the
        // loop stops.
        const size_t end = list.find("\r\n", at);
        const size_t star = list.find('*', at);
        digests.emplace(upper(list.substr(at, star - at).c_str()), list.substr(star + 1, 32));
        at = end + 2;
    }
    // The download folder must be writable.
    {
        // The probe is removed before the folder is listed, so it does not turn up among the
        // names.
        const std::string probe = folder + "prueba.dat";
        FILE *p = std::fopen(probe.c_str(), "wb");
        std::fputs("20/03/2026 10:00:00", p);
        std::fclose(p);
        unlink(probe.c_str());
    }
    std::vector<std::string> names;
    DIR *d = opendir(folder.c_str());
    while (dirent *e = readdir(d))
        if (e->d_type == DT_REG)
            names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    logLine(log, "Hacemos el chequeo de ficheros contra la ruta local de actualizaciones");
    char line[512];
    for (const std::string &name : names) {
        // A file the list does not name is skipped without a log line and is not counted.
        const auto listed = digests.find(upper(name.c_str()));
        if (listed == digests.end())
            continue;
        // Stays empty when the open or the digest fails, as digest fills it in its last step; the
        // log then shows a blank digest.
        char hex[33] = "";
        // O_NONBLOCK keeps the open from waiting on a pipe with no writer; digest then rejects it
        // by its type.
        const int fd = open((folder + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        const bool read = fd >= 0 && digest(fd, hex);
        if (fd >= 0)
            close(fd);
        std::snprintf(line, sizeof line, "%s\t%s %s", name.c_str(), hex, listed->second.c_str());
        logLine(log, line);
        // An unreadable module counts as differing. The comparison is exact, so the list needs its
        // digests in lower case.
        if (!read || listed->second != hex)
            ++result.differing;
    }
    std::fclose(log);
    result.seconds = bench::seconds(start);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const int modulos = bench::sizeArgument(argc, argv, 1, "modules", DefaultModules);
    const int rondas = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (modulos < 0 || rondas < 0)
        return 2;
    QCoreApplication app(argc, argv);
    QTemporaryDir programa;
    // Done before any updater object is built, so the service starts with the variable in place.
    qputenv("ZVK_PROGRAM_DIR", programa.path().toUtf8());
    // The final slash is needed by the joins in plainCheck and by the path of each module below.
    const QString descarga = programa.filePath(QStringLiteral("descarga")) + QLatin1Char('/');
    QDir().mkpath(descarga);

    // A fixed seed repeats the same sizes and bytes in every run with the same number of modules.
    QRandomGenerator gen(20260320);
    QByteArray lista = "ZEVKORA, UPDATE VERSION 6\r\n";
    qint64 total = 0;
    for (int i = 0; i < modulos; ++i) {
        QByteArray datos(tamano(gen), 0);
        // Fills whole 4-byte words; up to three bytes at the end stay zero. A module of 103 bytes
        // gets 25 random words and three zeros.
        gen.fillRange(reinterpret_cast<quint32 *>(datos.data()), datos.size() / 4);
        const QString nombre = QStringLiteral("MODULO%1.DLL").arg(i, 5, 10, QLatin1Char('0'));
        const QString ruta = descarga + nombre;
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
            return 1;
        }
        // Closing flushes the data, which DigestoModulo then reads back through the path.
        f.close();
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
    // Flushed to disk before either side reads the list.
    fl.close();

    SinVentana ventana;
    SinIcono icono;
    updater::ServicioActualizacion servicio(ventana, icono);
    updater::Actualizaciones trabajos(servicio);
    servicio.Cargar(QStringLiteral("ZVKFACTURACION|LIVE"));
    updater::RutaDescarga = descarga;
    // The final test expects one row per module, so the up-to-date ones must be listed too.
    updater::SoloDesactualizados = false;
    const std::string carpetaPrograma = programa.path().toStdString();
    const std::string carpetaDescarga = descarga.toStdString();

    bench::Rounds check, plain;
    int diferentesCheck = 0, diferentesPlain = 0;
    for (int r = 0; r < rondas; ++r) {
        bench::alternate(
            r,
            [&] {
                const PlainResult p = plainCheck(carpetaPrograma, carpetaDescarga);
                plain.add(p.seconds);
                diferentesPlain = p.differing;
            },
            [&] {
                const auto start = std::chrono::steady_clock::now();
                trabajos.Comprobacion().ComprobarVersiones();
                check.add(bench::seconds(start));
                // Read after the clock has stopped, so counting the rows is not charged to the
                // check.
                const updater::ListaModulos &l = trabajos.Estado().Lista;
                diferentesCheck = 0;
                for (int i = 0; i < l.Cantidad(); ++i)
                    diferentesCheck += l.Fila(i).icono == updater::kModuloDesactualizado ? 1 : 0;
            });
    }
    // Modules 0, 10, 20 and so on differ, so the expected count is a tenth rounded up: 2000
    // modules give 200, and 25 give 34 / 10 = 3.
    if (trabajos.Estado().Lista.Cantidad() != modulos || diferentesCheck != diferentesPlain
        || diferentesCheck != (modulos + 9) / 10) {
        std::fprintf(stderr, "the sides disagree: %d rows, %d / %d modules differ\n", trabajos.Estado().Lista.Cantidad(),
                     diferentesCheck, diferentesPlain);
        return 1;
    }
    char titulo[96];
    std::snprintf(titulo, sizeof titulo, "version check, %.1f MB of modules", double(total) / 1048576.0);
    bench::printTitle(titulo, modulos, "modules", rondas);
    bench::printSide("plain loop (pread, MD5, log)", plain);
    bench::printSide("ComprobarVersiones", check);
    // The goal affects what is passed for printing, not the exit status, which is 0 from here on.
    bench::printRatio("check/plain", check, plain, Goal);
    return 0;
}
