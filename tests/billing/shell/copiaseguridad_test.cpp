/*
 * Runs whole backups against real files and checks the folder they leave. Each test queues the
 * folder choices and the expected messages, calls Iniciar(), and then reads the compressed .LBF
 * files and the .lbk catalogues. A catalogue starts with the source folder and a slash, followed
 * by one relative name per line, with CRLF endings. Folder names come from the scripted clock, so
 * a test that makes a second backup moves the clock one second to get a new name.
 */
#include "billing/shell/copiaseguridad.h"
#include "tests/billing/shell/copiaseguridad_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace backuptest;

// The main connection stays open throughout, and the copy must still hold a consistent database
// that includes the change made through it.
TEST_F(BackupCopy, CopiesTemplatesSettingsAndDatabasesWithCataloguesWhileTheDatabaseIsOpen)
{
    test::dialogs().folders.push_back(destination.path());
    test::messageBoxes().expect(success());

    billing::CopiaSeguridad copia;
    EXPECT_EQ(copia.Iniciar(), backup);

    EXPECT_EQ(test::dialogs().asked.at(0).title, QStringLiteral("Indique dónde desea crear la copia:"));
    // Two templates, the settings, two databases and three catalogues. The files SetUp planted to
    // be passed over are missing from the list.
    EXPECT_EQ(backupFiles(), (QStringList{"9FREC.RPT.LBF", "9Fac0001.rpt.LBF", "TEMPORAL.MDB.LBF",
                                          "Tarvelo.mdb.LBF", kCarpeta + ".lbk", kCarpeta + "FACTURAS.lbk",
                                          kCarpeta + "MDB.lbk", "ZVK.INI.LBF"}));
    // Catalogue order is templates, settings, then the temporary database, unlike the alphabetical
    // order of the folder listing above.
    EXPECT_EQ(readFile(backup + kCarpeta + ".lbk"),
              (program.path() + "/\r\n9FREC.RPT\r\n9Fac0001.rpt\r\nZVK.INI\r\nTEMPORAL.MDB\r\n").toUtf8());
    EXPECT_EQ(readFile(backup + kCarpeta + "MDB.lbk"), (data.path() + "/\r\nTarvelo.mdb\r\n").toUtf8());

    for (const char *name : {"9FREC.RPT", "9Fac0001.rpt", "ZVK.INI"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(uncompressed(backup + name + ".LBF"), program.read(QString::fromLatin1(name)));
    }
    // The databases come back whole, with what was committed when they were copied.
    const QString restored = destination.filePath(QStringLiteral("restaurada.mdb"));
    // The decompressed bytes are written to a file because the sqlite3 tool needs a path to open.
    QFile out(restored);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(uncompressed(backup + "Tarvelo.mdb.LBF"));
    out.close();
    EXPECT_EQ(sqliteAnswer(restored, "PRAGMA integrity_check"), QStringLiteral("ok"));
    // "Actual" sorts before the "Cliente n" names, so MIN(Nombre) shows that the update reached
    // the copy.
    EXPECT_EQ(sqliteAnswer(restored, "SELECT COUNT(*), MIN(Nombre) FROM CLIENTES"), QStringLiteral("500|Actual"));

    ASSERT_TRUE(BdPrincipal.isOpen());
    EXPECT_EQ(BdPrincipal.path(), mainDb);
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInteger(), 500);
}

TEST_F(BackupCopy, TheInvoiceArchiveBesideTheDatabaseHasACatalogueOfItsOwn)
{
    // Creates the missing folders on the way, so a name may include subfolders.
    const auto put = [this](const QString &name, const QByteArray &content) {
        QDir().mkpath(QFileInfo(data.filePath(name)).absolutePath());
        QFile f(data.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    // Line endings, zero bytes and non-ASCII bytes would reveal any text conversion on the way.
    // Each archive file also gets its own name appended, so swapped contents would show.
    const QByteArray pdf = QByteArray("%PDF-1.4\r\n") + QByteArray(3000, '\0') + "\xe2\x82\xac\r\n%%EOF";
    // Copied: every ordinary file of the three kinds of folder, found without regard to case,
    // names holding ".EXE" too (a client's name is part of them).
    const QStringList archive{"E-FACTURAS2025/00000007.xml", "Facturas2026/2026 A 000001 Peña.EXE SL.pdf",
                              "Facturas2026/Fac000001.PDF", "FacturasPorEmail/2026/000001_31122026_000001.pdf",
                              "facturasporemail/2025/Enviado 000001.pdf"};
    for (const QString &name : archive)
        put(name, pdf + name.toUtf8());
    // Not copied: hidden files, other folders, a file named like a folder.
    for (const char *name : {"Facturas2026/.oculto.pdf", "Facturas/viejo.pdf", "FacturasViejas/f.pdf",
                             "Facturas20261/f.pdf", "Documentos/f.pdf", "Facturas2027"})
        put(QString::fromUtf8(name), "no");

    test::dialogs().folders.push_back(destination.path());
    test::messageBoxes().expect(success(QStringLiteral("Se han copiado 5 ficheros del archivo de facturas.")));
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), backup);

    // The catalogue is expected in character code order: capitals come first, so
    // "facturasporemail" is last.
    QStringList sorted = archive;
    sorted.sort();
    EXPECT_EQ(readFile(backup + kCarpeta + "FACTURAS.lbk"),
              ((QStringList{data.path() + "/"} + sorted).join("\r\n") + "\r\n").toUtf8());
    for (const QString &name : archive) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(uncompressed(backup + name + ".LBF"), pdf + name.toUtf8());
    }
    // Facturas has no year and Facturas20261 has one digit too many, so neither counts as an
    // archive folder.
    EXPECT_FALSE(QFileInfo::exists(backup + "Facturas2026/.oculto.pdf.LBF"));
    EXPECT_FALSE(QFileInfo::exists(backup + "Facturas"));
    EXPECT_FALSE(QFileInfo::exists(backup + "Facturas20261"));

    // A backup made inside the archive does not copy itself; one file reads as one.
    QDir(data.path()).removeRecursively();
    // Starts again with an empty data folder, so that a single archive file remains to be counted.
    QDir().mkpath(data.path());
    makeDatabase(mainDb, 1);
    put(QStringLiteral("Facturas2026/Fac000001.PDF"), pdf);
    test::clock().current = test::clock().current.addSecs(1);
    const QString inside = data.filePath(QStringLiteral("FacturasPorEmail"));
    QDir().mkpath(inside);
    // Assigned before success() is called below, which builds its text from it.
    backup = inside + QStringLiteral("/VUVODA_21122026_100001/");
    test::dialogs().folders.push_back(inside);
    test::messageBoxes().expect(success(QStringLiteral("Se ha copiado 1 fichero del archivo de facturas.")));
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), backup);
    // The destination lies in an archive folder, yet only the invoice is listed and nothing of the
    // backup itself.
    EXPECT_EQ(readFile(backup + "VUVODA_21122026_100001FACTURAS.lbk"),
              (data.path() + "/\r\nFacturas2026/Fac000001.PDF\r\n").toUtf8());
}

TEST_F(BackupCopy, MainDatabaseInTheProgramFolderIsListedTwiceAndTheRecoveryToolGoesAlong)
{
    // Closed before the file is copied, then the settings, the path variable and the connection
    // are all moved to the copy.
    BdPrincipal.close();
    const QString inProgram = program.file(QStringLiteral("Tarvelo.mdb"));
    QFile::copy(mainDb, inProgram);
    setDatabasePath(inProgram);
    billing::RutaBaseDatos = inProgram;
    billing::AbrirBaseDatos(inProgram);
    program.write(QStringLiteral("fenwaldo.EXE"), "recovery tool");

    test::dialogs().folders.push_back(destination.path() + "/"); // a trailing separator is kept single
    // The archive is looked for beside the database in use, so the message now names the program
    // folder.
    test::messageBoxes().expect(success(noArchive(program.path())));
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), backup);

    // The database closes the program folder's catalogue and is also listed in the one for the
    // main database.
    EXPECT_TRUE(readFile(backup + kCarpeta + ".lbk").endsWith("\r\nTEMPORAL.MDB\r\nTarvelo.mdb\r\n"));
    EXPECT_EQ(readFile(backup + kCarpeta + "MDB.lbk"), (program.path() + "/\r\nTarvelo.mdb\r\n").toUtf8());
    // The tool is stored uncompressed under another name, so it can be run without being unpacked
    // first.
    EXPECT_EQ(readFile(backup + "Restaurar.exe"), QByteArray("recovery tool"));
    EXPECT_FALSE(backupFiles().contains("fenwaldo.EXE.LBF"));
    EXPECT_TRUE(BdPrincipal.isOpen());
}

TEST_F(BackupCopy, TheDatabaseInUseIsCopiedWhenTheSettingsNameAnotherOne)
{
    // The settings dialog has named another file, which the program opens at its next start.
    QTemporaryDir other;
    const QString next = other.filePath(QStringLiteral("Nueva.mdb"));
    makeDatabase(next, 2);
    setDatabasePath(next);

    test::dialogs().folders.push_back(destination.path());
    test::messageBoxes().expect(success());
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), backup);
    // The catalogue names the folder of the open database, not the one now in the settings.
    EXPECT_EQ(readFile(backup + kCarpeta + "MDB.lbk"), (data.path() + "/\r\nTarvelo.mdb\r\n").toUtf8());
    ASSERT_TRUE(BdPrincipal.isOpen());
    EXPECT_EQ(BdPrincipal.path(), mainDb);
}

TEST_F(BackupCopy, WithoutDatabasePathTheSourceIsAskedForAndASkippedGroupIsNamed)
{
    setDatabasePath(QString());
    // Reads `backup` at the time of the call, so the same lambda serves the second backup below.
    const auto notCopied = [this](const QString &archive) {
        return QStringLiteral("Proceso finalizado sin copiar la base de datos principal.\nLa copia está ubicada "
                              "en la carpeta ") + backup + "\n" + archive + "\n" + kManual;
    };

    // The source choice is cancelled: the group is skipped, the rest goes on.
    test::dialogs().folders = {destination.path(), std::nullopt};
    test::messageBoxes().expect(
        QStringLiteral("No se ha localizado una ruta para inciar la copia, se aborta el proceso"));
    // Expected second, after the notice about the skipped group: one cancelled choice leads to two
    // messages.
    test::messageBoxes().expect(notCopied(QStringLiteral("No se ha copiado el archivo de facturas.")));
    // An empty result does not mean that nothing was written: the settings file checked below was
    // copied.
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), QString());
    EXPECT_EQ(test::dialogs().asked.at(1).title,
              QStringLiteral("Indique la ruta origen de los ficheros (carpeta Z):"));
    EXPECT_FALSE(QFile::exists(backup + kCarpeta + "MDB.lbk"));
    EXPECT_TRUE(QFile::exists(backup + "ZVK.INI.LBF"));
    EXPECT_TRUE(BdPrincipal.isOpen());

    // The chosen folder is the key folder of the service passwords: its key never leaves it.
    ASSERT_TRUE(credentials::storeServicePassword(QStringLiteral("secreto")).has_value());
    test::clock().current = test::clock().current.addSecs(1);
    backup = destination.path() + QStringLiteral("/VUVODA_21122026_100001/");
    test::dialogs().folders = {destination.path(), credentials::keyFolder()};
    test::messageBoxes().expect(notCopied(noArchive(credentials::keyFolder())));
    billing::CopiaSeguridad().Iniciar();
    // The catalogue has its folder line and no files, so the key was not copied.
    EXPECT_EQ(readFile(backup + "VUVODA_21122026_100001MDB.lbk"), (credentials::keyFolder() + "/\r\n").toUtf8());
    // The four are the two templates, the settings and the temporary database.
    EXPECT_EQ(backupFiles().filter(".LBF").size(), 4);

    // Any other folder: every ordinary file except programs.
    test::clock().current = test::clock().current.addSecs(1);
    backup = destination.path() + QStringLiteral("/VUVODA_21122026_100002/");
    test::dialogs().folders = {destination.path(), data.path()};
    // The unnamed QFile creates an empty file and closes it at the end of the statement. Even
    // empty, "x" must be listed, while "tool.exe" is left out.
    QFile(data.filePath("x")).open(QIODevice::WriteOnly);
    QFile(data.filePath("tool.exe")).open(QIODevice::WriteOnly);
    test::messageBoxes().expect(success());
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), backup);
    EXPECT_EQ(readFile(backup + "VUVODA_21122026_100002MDB.lbk"),
              (data.path() + "/\r\nTarvelo.mdb\r\nx\r\n").toUtf8());
}

// Removes the backup folder when the main database is about to be written, as when the
// destination disk goes away in the middle of a copy.
class LoseDestination final : public billing::ProgresoCopia {
public:
    QString folder;
    std::vector<int> groups;
    void grupoIniciado(int files) override { groups.push_back(files); }
    void ficheroIniciado(const QString &target) override
    {
        // The notice arrives before the target is written, so the folder is gone when the copy
        // tries to write there.
        if (target.endsWith(QLatin1String("Tarvelo.mdb.LBF")))
            QDir(folder).removeRecursively();
    }
    void grupoTerminado() override {}
};

TEST_F(BackupCopy, AFailureIsReportedAndTheMainDatabaseIsOpenAgain)
{
    LoseDestination lose;
    lose.folder = backup;
    test::dialogs().folders.push_back(destination.path());
    // Answers whatever box appears instead of expecting an exact text, because the cause in the
    // middle is not fixed; its beginning and end are checked below.
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_EQ(billing::CopiaSeguridad(nullptr, &lose).Iniciar(), QString());

    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &box = test::messageBoxes().shown().front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("No se ha podido completar la copia de seguridad.\n")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("La carpeta ") + backup + " no contiene una copia completa."));
    EXPECT_EQ(box.icon, ui::vbCritical);
    // Files per group: two templates, one settings file, the temporary database and the main one.
    // The failure in the fourth group keeps the invoice archive from starting.
    EXPECT_EQ(lose.groups, (std::vector<int>{2, 1, 1, 1}));
    ASSERT_TRUE(BdPrincipal.isOpen());
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInteger(), 500);

    // A backup folder of the same second already there is not mixed with.
    test::dialogs().folders.push_back(destination.path());
    // The failed run deleted this folder and the clock has not moved, so the next backup would
    // take the same name.
    QDir().mkpath(backup);
    test::messageBoxes().expect(QStringLiteral("No se ha podido completar la copia de seguridad.\nYa existe la carpeta ")
                                + backup + "\nLa carpeta " + backup + " no contiene una copia completa.");
    billing::CopiaSeguridad().Iniciar();
    // The folder that was already there stays as it was, empty.
    EXPECT_TRUE(backupFiles().isEmpty());
}

TEST_F(BackupCopy, CancelledDestinationCreatesNothing)
{
    // A null choice stands for the user cancelling the folder dialog. No message is queued, as
    // none is expected.
    test::dialogs().folders.push_back(std::nullopt);
    EXPECT_EQ(billing::CopiaSeguridad().Iniciar(), QString());
    EXPECT_TRUE(QDir(destination.path()).isEmpty());
    EXPECT_TRUE(BdPrincipal.isOpen());
}

} // namespace
