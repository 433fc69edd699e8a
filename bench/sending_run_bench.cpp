// The e-mail sender's whole sending run (MandarCorreos on its main window: every checked
// document mailed to a local SMTP server, renamed as sent, its result row written, its row
// of the list updated) over N invoice documents of 60 KB, against a bare libcurl loop that
// sends the same documents to the same recipients on the same server; the two sides in turn.
// Goal: the run costs at most 1.5 times the bare loop.
//
//   bench_sending_run [documents] [rounds]        (500 documents, 7 rounds when not given)
#include "bench/localsmtp.h"
#include "bench/rounds.h"
#include "common/settingsfile.h"
#include "mailer/enviodocumentos.h"
#include "mailer/filadocumento.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/listacorreo.h"
#include "platform/db/database.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int DefaultDocuments = 500;
constexpr int DefaultRounds = 7;
constexpr double Goal = 1.5;
// Subject and body feed both sides: install() writes them to the settings for the window, and
// bare() hands them to bareSend(), so a change here keeps the two messages alike.
const char *kSubject = "Factura del mes";
const char *kBody = "Estimado cliente:\r\n\r\nLe adjuntamos la factura del mes.\r\n\r\nUn saludo,\r\nAsesoría";

// Boxes answered at once (the result report has no template here, and says so).
class SinCajas final : public ui::MessageBoxService {
public:
    ui::MsgBoxResult show(const ui::MessageBoxRequest &) override { return ui::vbOK; }
};

QString email(int client) { return QStringLiteral("cliente%1@correo.es").arg(client); }

// The program folder: its settings, a billing database of `documents` clients with their
// addresses, and one pending invoice document for each in this month's folder.
QStringList install(const QTemporaryDir &dir, int documents, quint16 port)
{
    const QString ini = dir.filePath(QStringLiteral("ZVK.INI"));
    const QString database = dir.filePath(QStringLiteral("Datos/Tarvelo.mdb"));
    QDir().mkpath(dir.filePath(QStringLiteral("Datos")));
    GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), database);
    const QString s = QStringLiteral("servidor");
    GrabarIni(ini, s, QStringLiteral("Servidor"), QStringLiteral("127.0.0.1"));
    // The port comes from the running server, so the server has to start before this is written.
    GrabarIni(ini, s, QStringLiteral("Puerto"), QString::number(port));
    GrabarIni(ini, s, QStringLiteral("cuenta"), QString::fromUtf8(bench::kSmtpUser));
    GrabarIni(ini, s, QStringLiteral("Usuario"), QString::fromUtf8(bench::kSmtpUser));
    GrabarIni(ini, s, QStringLiteral("SSL"), QStringLiteral("0"));
    GrabarIni(ini, QStringLiteral("DocumentoPORemail"), QStringLiteral("Asunto"), QString::fromUtf8(kSubject));
    mailer::GrabarCuerpo(ini, QStringLiteral("DocumentoPORemail"), QStringLiteral("Mensaje"), QString::fromUtf8(kBody));

    db::Database bd = db::Database::create(database);
    bd.createTable(QStringLiteral("CLIENTES"), {{QStringLiteral("IdCliente"), QStringLiteral("COUNTER")},
                                                {QStringLiteral("nombre"), QStringLiteral("TEXT(50)")},
                                                {QStringLiteral("CIF"), QStringLiteral("TEXT(15)")},
                                                {QStringLiteral("Cese"), QStringLiteral("DATE")},
                                                {QStringLiteral("Grupo"), QStringLiteral("TEXT(255)")},
                                                {QStringLiteral("chkFacturaPorEmail"), QStringLiteral("LOGICAL")}});
    bd.createTable(QStringLiteral("CLITELEFONOS"), {{QStringLiteral("IdTelefono"), QStringLiteral("COUNTER")},
                                                    {QStringLiteral("IdEmpresa"), QStringLiteral("LONG")},
                                                    {QStringLiteral("Tipo"), QStringLiteral("TEXT(1)")},
                                                    {QStringLiteral("Numero"), QStringLiteral("TEXT(50)")},
                                                    {QStringLiteral("Prioridad"), QStringLiteral("INTEGER")}});
    const QDate today = QDate::currentDate();
    const QString folder = dir.filePath(QStringLiteral("Datos/FacturasPorEmail/%1").arg(today.year()));
    QDir().mkpath(folder);
    // The 9-byte header plus 61440 filler bytes make 61449 in all. The filler is a fixed pattern
    // with values 0 to 250, so every document and every execution sends the same bytes.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 60 * 1024; ++i)
        pdf += char(i * 31 % 251);
    QStringList paths;
    // One transaction covers the rows of all clients. Returning early because a file could not be
    // written skips the commit and gives an empty list, which main() takes as failure.
    db::Transaction t(bd);
    for (int c = 1; c <= documents; ++c) {
        // IdCliente is given explicitly although it is a COUNTER, because the same number goes
        // into the address row and the file name.
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, chkFacturaPorEmail) VALUES (?, ?, -1)"),
                   {c, QStringLiteral("Cliente de prueba %1, S.L.").arg(c)});
        bd.execute(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Numero, Prioridad) VALUES (?, 'E', ?, 1)"),
                   {c, email(c)});
        // For client 45 in January 2024 this gives 000045_20240118_000045_P.PDF: the day is 45 %
        // 28 + 1 = 18. Days stay within 1 to 28, so the date exists in any month.
        const QString path = folder
            + QStringLiteral("/%1_%2%3%4_%5_P.PDF")
                  .arg(c, 6, 10, QLatin1Char('0'))
                  .arg(today.year())
                  .arg(today.month(), 2, 10, QLatin1Char('0'))
                  .arg(c % 28 + 1, 2, 10, QLatin1Char('0'))
                  .arg(c, 6, 10, QLatin1Char('0'));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            return {};
        paths << path;
    }
    t.commit();
    return paths;
}

// The documents under their first names again, where a run renamed them.
bool restore(const QStringList &paths)
{
    for (const QString &p : paths) {
        // Dropping the last three letters keeps the dot: 000045_20240118_000045_P.PDF is looked
        // for as 000045_20240118_000045_P.ENVIADO.PDF. A document without such a file is left
        // alone, so calling this before the first run or twice in a row does no harm.
        const QString sent = p.chopped(3) + QStringLiteral("ENVIADO.PDF");
        if (QFile::exists(sent) && !QFile::rename(sent, p))
            return false;
    }
    return true;
}

// The documents pending again, listed and checked.
bool pending(frmPrincipal &w, const QStringList &paths)
{
    if (!restore(paths))
        return false;
    // The names must be back before the list is refreshed, and the rows are checked after it. Rows
    // count from 1.
    w.refrescar();
    for (int i = 1; i <= w.filas(); ++i)
        w.marcar(i, true);
    // A list longer or shorter than the documents would make the two sides do different work, so
    // the caller stops the program.
    return w.filas() == paths.size();
}

// Times one sending run. `sent` is overwritten each time, so it holds the count of the latest run
// only.
double run(frmPrincipal &w, const QStringList &paths, int &sent)
{
    if (!pending(w, paths))
        std::exit(1);
    // The clock starts after the renaming back, listing and checking, and stops before the icons
    // are counted; only MandarCorreos is timed.
    const auto start = std::chrono::steady_clock::now();
    mailer::MandarCorreos(w);
    const double s = bench::seconds(start);
    sent = 0;
    for (int i = 1; i <= w.filas(); ++i)
        sent += w.icono(i) == mailer::kIconoEnviado ? 1 : 0;
    return s;
}

double bare(quint16 port, const QStringList &paths)
{
    // When the window's run came just before, the files still bear their sent names and the paths
    // would not open. This too stays outside the timing.
    if (!restore(paths))
        std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    // Client c owns paths[c - 1], the order in which install() filled the list, so each document
    // goes to the same recipient as in the window's run.
    for (int c = 1; c <= paths.size(); ++c)
        if (!bench::bareSend(port, email(c).toUtf8(), kSubject, kBody, QFile::encodeName(paths[c - 1])))
            std::exit(1);
    return bench::seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int documents = bench::sizeArgument(argc, argv, 1, "documents", DefaultDocuments);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (documents < 0 || rounds < 0)
        return 2;
    // Qt picks its platform when QApplication is built, so this comes first; a platform already
    // chosen in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZVK_PROGRAM_DIR", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    // Installed before the window loads, since a real box would wait for an answer and stall the
    // run.
    ui::Service<ui::MessageBoxService>::install(std::make_unique<SinCajas>());
    curl_global_init(CURL_GLOBAL_DEFAULT);

    bench::LocalSmtp server(dir.filePath(QStringLiteral("recibidos")));
    if (!server.start())
        return 1;
    const QStringList paths = install(dir, documents, server.port());
    if (paths.isEmpty())
        return 1;
    // One window serves all rounds; pending() refreshes its list before each run.
    frmPrincipal w;
    if (!w.Form_Load())
        return 1;
    // The password as the settings would give it once read.
    mailer::Valores.Correo.CorreoPassword = QString::fromUtf8(bench::kSmtpPassword);

    bench::Rounds window, loop;
    int sent = 0;
    for (int round = 0; round < rounds; ++round)
        bench::alternate(
            round, [&] { window.add(run(w, paths, sent)); }, [&] { loop.add(bare(server.port(), paths)); });
    // A run that left documents unsent would look faster than it is, so no figures are printed
    // then.
    if (sent != documents) {
        std::fprintf(stderr, "the run sent %d of %d documents\n", sent, documents);
        return 1;
    }
    bench::printTitle("sending run of documents of 60 KB, one connection each", documents, "documents", rounds);
    bench::printSide("bare libcurl loop", loop);
    bench::printSide("MandarCorreos (rename, result row, list)", window);
    // The result is only printed: a missed goal still ends with exit code 0.
    bench::printRatio("run/bare", window, loop, Goal);
    return 0;
}
