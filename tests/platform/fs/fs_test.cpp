/*
 * Checks the file helpers that let Windows-style names work on a file system that tells upper from
 * lower case. The tests build small trees in a temporary program folder and compare how names,
 * links and wildcards are resolved there. The rest covers writing a file as a whole or not at all,
 * and the Spanish wording of system errors. The two meet in the full disk test, where a child
 * process does the writing and prints what its parent then compares.
 */
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/fs/systemerror.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

namespace {

TEST(ProgramDir, EnvironmentOverridesExecutableFolder)
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    {
        // The object makes its own folder the program folder through the environment for as long
        // as it lives; after the block the executable's folder must be back.
        test::TempProgramDir dir;
        EXPECT_EQ(fs::programDir(), QDir(dir.path()).absolutePath());
    }
    EXPECT_EQ(fs::programDir(), exeDir);
}

TEST(ResolvePath, FindsNamesWithoutRegardToCase)
{
    test::TempProgramDir dir;
    dir.write(QStringLiteral("temporal.mdb"), "x");
    dir.write(QStringLiteral("Facturas2026/9FacRec01.RPT"), "x");

    EXPECT_EQ(fs::programFile(QStringLiteral("TEMPORAL.MDB")), dir.file(QStringLiteral("temporal.mdb")));
    EXPECT_EQ(fs::resolvePath(dir.file(QStringLiteral("facturas2026/9FacRec01.rpt"))),
              dir.file(QStringLiteral("Facturas2026/9FacRec01.RPT")));
    // A name that does not exist keeps its spelling, under the existing folder's.
    EXPECT_EQ(fs::resolvePath(dir.file(QStringLiteral("FACTURAS2026/Nuevo.pdf"))),
              dir.file(QStringLiteral("Facturas2026/Nuevo.pdf")));
    EXPECT_EQ(fs::findEntry(dir.path(), QStringLiteral("none")), QString());

    // Hidden names, accented ones and links that lead nowhere are entries too.
    dir.write(QStringLiteral(".Oculto"), "x");
    dir.write(QStringLiteral("Facturas2026/Dirección.pdf"), "x");
    // The link's target does not exist. A lookup that tested existence through the link would miss
    // it, so the entry has to be found by its own name in the folder.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("no-existe")), dir.file(QStringLiteral("Enlace"))));
    EXPECT_EQ(fs::findEntry(dir.path(), QStringLiteral(".OCULTO")), QStringLiteral(".Oculto"));
    EXPECT_EQ(fs::findEntry(dir.file(QStringLiteral("Facturas2026")), QStringLiteral("DIRECCIÓN.PDF")),
              QStringLiteral("Dirección.pdf"));
    EXPECT_EQ(fs::findEntry(dir.path(), QStringLiteral("enlace")), QStringLiteral("Enlace"));
    EXPECT_EQ(fs::findEntry(dir.file(QStringLiteral("no-hay")), QStringLiteral("x")), QString());
}

TEST(RealFilePath, FollowsLinksToTheRealFileOrItsRealFolder)
{
    test::TempProgramDir dir;
    // Expected paths are made canonical because the temporary folder may itself lie behind a link,
    // and realFilePath resolves links in the folders too.
    const QString real = QFileInfo(dir.write(QStringLiteral("datos/ZVK.INI"), "x")).canonicalFilePath();
    const QString realFolder = QFileInfo(dir.file(QStringLiteral("datos"))).canonicalFilePath();
    const QString programFolder = QFileInfo(dir.path()).canonicalFilePath();
    const struct {
        const char *link;
        const char *target; // relative targets are taken from the link's folder
    } links[] = {
        {"enlace.ini", "datos/ZVK.INI"},
        {"enlace2.ini", "enlace.ini"},
        {"carpeta", "datos"},
        {"pendiente.ini", "datos/NUEVO.INI"},
        {"pendiente2.ini", "pendiente.ini"},
    };
    for (const auto &l : links)
        ASSERT_TRUE(QFile::link(QString::fromUtf8(l.target), dir.file(QString::fromUtf8(l.link)))) << l.link;

    // A file that does not exist yet resolves to the place where writing it would create it:
    // pendiente2.ini leads to pendiente.ini, that one to datos/NUEVO.INI, and the answer is the
    // real datos folder plus NUEVO.INI.
    const struct {
        const char *path;
        QString real;
    } cases[] = {
        {"datos/ZVK.INI", real},
        {"enlace.ini", real},
        {"enlace2.ini", real},
        {"carpeta/ZVK.INI", real},
        {"carpeta/NUEVO.INI", realFolder + QStringLiteral("/NUEVO.INI")},
        {"pendiente.ini", realFolder + QStringLiteral("/NUEVO.INI")},
        {"pendiente2.ini", realFolder + QStringLiteral("/NUEVO.INI")},
        {"nuevo.ini", programFolder + QStringLiteral("/nuevo.ini")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fs::realFilePath(dir.file(QString::fromUtf8(c.path))), c.real) << c.path;
}

struct WildcardCase {
    const char *pattern;
    const char *name;
    bool matches;
};

TEST(Wildcard, MatchesWithoutRegardToCase)
{
    // An asterisk may stand for nothing, while a question mark takes exactly one character. In the
    // second case the six marks use up 00042_, so the underscore of the pattern meets a 2 and the
    // match fails.
    const WildcardCase cases[] = {
        {"??????_2026*.pdf", "000042_20260131_000007_P.PDF", true},
        {"??????_2026*.pdf", "00042_20260131.pdf", false},
        {"flex*.tmp", "FLEX1234.TMP", true},
        {"flex*.tmp", "flex.tmp", true},
        {"flex*.tmp", "aflex1.tmp", false},
        {"*.rpt", "9Fac0001.RPT", true},
        {"*.rpt", "9Fac0001.rpt.bak", false},
        {"9Fac????.rpt", "9FAC0021.RPT", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*", "", true},
        {"?", "", false},
        {"Facturación*", "FACTURACIÓN 2026.pdf", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fs::wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches)
            << c.pattern << " vs " << c.name;
    }
}

TEST(Wildcard, FindFilesInAFolder)
{
    test::TempProgramDir dir;
    dir.write(QStringLiteral("flex1.tmp"), "");
    dir.write(QStringLiteral("FLEX2.TMP"), "");
    dir.write(QStringLiteral("other.tmp"), "");
    dir.write(QStringLiteral(".flex3.tmp"), "");
    // The expected order is by character code, with the dot before F and F before f. Passing false
    // as the third argument drops the name that begins with a dot.
    EXPECT_EQ(fs::findFiles(dir.path(), QStringLiteral("*flex*.tmp")),
              (QStringList{QStringLiteral(".flex3.tmp"), QStringLiteral("FLEX2.TMP"), QStringLiteral("flex1.tmp")}));
    EXPECT_EQ(fs::findFiles(dir.path(), QStringLiteral("*flex*.tmp"), false),
              (QStringList{QStringLiteral("FLEX2.TMP"), QStringLiteral("flex1.tmp")}));
}

TEST(Paths, WindowsSeparatorsAndPlainNames)
{
    EXPECT_EQ(fs::fromWindowsPath(QStringLiteral("C:\\ZVK\\Datos\\Tarvelo.mdb")),
              QStringLiteral("C:/ZVK/Datos/Tarvelo.mdb"));
    EXPECT_TRUE(fs::isPlainFileName(QStringLiteral("B12345678_A.pdf")));
    // A plain name must stay inside its folder, so both kinds of slash, the two dot entries and
    // the empty name are refused.
    for (const char *bad : {"", ".", "..", "a/b", "..\\x", "../etc"})
        EXPECT_FALSE(fs::isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(AtomicWrite, ReplacesWholeFileAndKeepsOldOnFailure)
{
    test::TempProgramDir dir;
    const QString p = dir.write(QStringLiteral("ZVK.INI"), "old");
    ASSERT_TRUE(fs::writeFileAtomically(p, "new content"));
    EXPECT_EQ(dir.read(QStringLiteral("ZVK.INI")), QByteArray("new content"));
    QString error;
    // A missing folder is not created for the caller; the write fails and fills in the reason.
    EXPECT_FALSE(fs::writeFileAtomically(dir.file(QStringLiteral("missing/ZVK.INI")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZVK.INI")});
}

// Writes 200 kB into the folder of its first argument, on a disk of 64 kB, and prints the
// reason of the failure.
ZVK_TEST_CHILD(escribirEnDiscoLleno)
{
    QString motivo;
    const QString fichero = QDir(args.value(0)).filePath(QStringLiteral("factura.pdf"));
    const bool escrito = fs::writeFileAtomically(fichero, QByteArray(200 * 1024, 'x'), &motivo);
    // The parent compares this line whole: outcome, reason and the files listed in the folder, so
    // an empty last field means that none was listed.
    std::printf("%s|%s|%s\n", escrito ? "escrito" : "no escrito", qPrintable(motivo),
                QDir(args.value(0)).entryList(QDir::Files).join(u',').toUtf8().constData());
    return 0;
}

TEST(AtomicWrite, AFullDiskIsReportedAsSuchInSpanishAndLeavesNothing)
{
    test::TempProgramDir dir;
    const QString carpeta = dir.file(QStringLiteral("archivo"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QByteArray salida;
    QString razon;
    const auto fin = test::runChildWithSmallDisk(carpeta, 64, QStringLiteral("escribirEnDiscoLleno"), {carpeta},
                                                 &salida, &razon);
    // No result means the child could not be run on a small disk here; the test is then skipped
    // with the reason, not failed.
    if (!fin)
        GTEST_SKIP() << razon.toStdString();
    EXPECT_EQ(*fin, 0);
    EXPECT_EQ(QString::fromUtf8(salida).trimmed(), QStringLiteral("no escrito|No queda espacio en el disco|"));
}

TEST(SystemError, CommonReasonsReadInSpanish)
{
    const struct {
        int codigo;
        const char *texto;
    } casos[] = {{ENOSPC, "No queda espacio en el disco"}, {EACCES, "Permiso denegado"},
                 {EROFS, "El disco es de solo lectura"}, {ENOENT, "No se encuentra el fichero o la carpeta"}};
    for (const auto &c : casos)
        EXPECT_EQ(fs::systemErrorText(c.codigo), QString::fromUtf8(c.texto));
    // A code without a wording of its own falls back to a Spanish prefix with its number. Only
    // that prefix is compared, so the text after it is free to vary.
    EXPECT_TRUE(fs::systemErrorText(EHOSTDOWN).startsWith(QStringLiteral("Error del sistema %1: ").arg(EHOSTDOWN)));
}

} // namespace
