/*
 * Checks a module's digest against digests made by outside tools, so the expected values do not
 * come from the code under test. Each test writes files to a temporary folder, has md5sum hash
 * either the whole content or three 1024-byte records cut by dd, and compares that with what
 * DigestoModulo gives for the path. RegistrosMuestreados is checked next to it, because it decides
 * which records a large file contributes.
 */
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"
#include "tests/updater/productoprueba.h"
#include "updater/digestomodulo.h"

#include <gtest/gtest.h>

using namespace updater;

namespace {

// md5sum prints the digest followed by a file name; the first 32 characters are the hex digits.
QString md5sum(const QByteArray &datos) { return QString::fromLatin1(test::runTool(QStringLiteral("md5sum"), {}, datos).left(32)); }

// Record r (from 1) of the file, cut by dd.
QByteArray registro(const QString &ruta, qint64 r)
{
    // dd's skip counts blocks already passed, so record 1 needs skip=0.
    return test::runTool(QStringLiteral("dd"), {QStringLiteral("if=") + ruta, QStringLiteral("bs=1024"),
                                                QStringLiteral("skip=%1").arg(r - 1), QStringLiteral("count=1"),
                                                QStringLiteral("status=none")});
}

TEST(DigestoModulo, UpTo10000BytesTheWholeFile)
{
    test::TempProgramDir dir;
    // 10000 is the last size hashed whole. The size also serves as seed, so a failing case repeats
    // with the same bytes.
    for (const qsizetype n : {0, 1, 1024, 9999, 10000}) {
        const QByteArray datos = test::bytesAleatorios(n, static_cast<quint32>(n));
        const QString ruta = dir.write(QStringLiteral("m%1").arg(n), datos);
        EXPECT_EQ(DigestoModulo(ruta), md5sum(datos)) << n;
    }
}

TEST(DigestoModulo, LargerFilesOnThreeRecords)
{
    test::TempProgramDir dir;
    struct Caso {
        qint64 bytes;
        std::array<qint64, 3> registros;
    };
    const Caso casos[] = {
        {10001, {2, 4, 9}},     // 9 KB: 4.5 goes to 4
        {11 * 1024, {2, 6, 11}}, // 5.5 goes to 6
        {10 * 1024 + 5, {2, 5, 10}},
        {13 * 1024 + 1023, {2, 6, 13}}, // 6.5 goes to 6
        {15 * 1024, {2, 8, 15}},        // 7.5 goes to 8
        {5 * 1024 * 1024 + 77, {2, 2560, 5120}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bytes);
        // The middle record is half the whole kilobytes, ties going to the even number: 10001
        // bytes hold 9 whole KB, giving records 2, 4 and 9.
        EXPECT_EQ(RegistrosMuestreados(c.bytes), c.registros);
        const QString ruta = dir.write(QStringLiteral("grande%1").arg(c.bytes), test::bytesAleatorios(c.bytes, 7));
        QByteArray muestra;
        for (const qint64 r : c.registros)
            muestra += registro(ruta, r);
        // Proves that dd delivered three full records, so a failed cut cannot pass as a matching
        // digest.
        EXPECT_EQ(muestra.size(), 3072);
        EXPECT_EQ(DigestoModulo(ruta), md5sum(muestra));
    }
    EXPECT_FALSE(RegistrosMuestreados(10000));
}

TEST(DigestoModulo, AFileThatCannotBeReadGivesTheSystemsError)
{
    test::TempProgramDir dir;
    QString error;
    EXPECT_FALSE(DigestoModulo(dir.file(QStringLiteral("no-existe.dll")), &error));
    // The text begins with the system's error number; 2 means no such file.
    EXPECT_TRUE(error.startsWith(QStringLiteral("2 "))) << error.toStdString();
    EXPECT_FALSE(DigestoModulo(dir.path(), &error)) << "a folder is no module";
}

} // namespace
