// Workbooks of texts and numbers read back with openpyxl, and the mode of the file written.
#include "platform/sheet/workbook.h"

#include "platform/fs/paths.h"
#include "tests/support/libro.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using sheet::Cell;
using sheet::Workbook;

// Each string becomes a text cell whatever it looks like, so "000012" reaches the writer with its
// zeros. Rows keep their own length: a short one is not padded here.
std::vector<sheet::Row> textos(const std::vector<QStringList> &filas)
{
    std::vector<sheet::Row> r;
    for (const QStringList &f : filas) {
        sheet::Row fila;
        for (const QString &t : f)
            fila.push_back(Cell::text(t));
        r.push_back(fila);
    }
    return r;
}

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives 0,
// which no expected mode equals, so a missing file fails the comparison instead of passing unseen.
unsigned modo(const QString &ruta)
{
    // The word struct is needed: a function of the same name hides the type.
    struct stat st;
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Workbook, RowsOfStringsOnTheFirstSheetWithoutHeader)
{
    test::TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("asientos.xlsx"));
    ASSERT_TRUE(Workbook::write(path, textos({{"001", "430", "000012", "", "Factura nº 57 €", "118"},
                                              {"001", "700", "0", "", "", "", "100"}})));
    // The first line starts with the row count and the width of the widest row. The first row has
    // six cells and the second seven, so the first reads back with an empty seventh after its last
    // bar.
    EXPECT_EQ(test::leerLibro(path), QStringLiteral("2 7 True\n"
                                                    "001|430|000012||Factura nº 57 €|118|\n"
                                                    "001|700|0||||100\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"asientos.xlsx"})
        << "no temporary file left";
    ASSERT_TRUE(Workbook::write(path, textos({{"x"}})));
    EXPECT_TRUE(test::leerLibro(path).startsWith(QStringLiteral("1 1 True\nx\n"))) << "a second write replaces the file";
}

TEST(Workbook, NumbersShowTwoDecimalsAndSumTextsAreTextsWithBlanksForControlCharacters)
{
    test::TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("libro.xlsx"));
    // Each control character turns into one blank: CR and LF give the two blanks in "Fra.  57 "
    // and the vertical tab gives the last one.
    ASSERT_TRUE(Workbook::write(path, {{Cell::text("000123"), Cell::text("Fra.\r\n57\u000B"), Cell::number(85.5)},
                                       {Cell::text("0"), Cell::text("Nota\u0001"), Cell::number(-1180)},
                                       {Cell::text("1"), Cell::text(""), Cell::number(1094.5)}}));
    EXPECT_EQ(test::leerLibro(path), QStringLiteral("3 3 False\n"
                                                    "000123|Fra.  57 |85.5[#,##0.00]\n"
                                                    "0|Nota |-1180[#,##0.00]\n"
                                                    "1||1094.5[#,##0.00]\n"));
    // The numbers cancel out: 85.5 - 1180 + 1094.5 = 0.
    EXPECT_EQ(test::sumaLibro(path, QStringLiteral("C")), QStringLiteral("0.00"));
    EXPECT_EQ(test::sumaLibro(path, QStringLiteral("A")), QStringLiteral("0.00")) << "texts are not summed";
}

TEST(Workbook, ANewFileHasTheModeOfOtherFilesAndAReplacedOneKeepsItsOwn)
{
    test::TempProgramDir dir;
    // The umask belongs to the whole process, so it is fixed for the two writes only. With 022 a
    // file asked for as 0666 ends as 0644.
    const mode_t antes = ::umask(022);
    const QString libro = dir.file(QStringLiteral("asientos.xlsx"));
    const QString otro = dir.file(QStringLiteral("ASIENTOS.TXT"));
    // The result is kept and asserted after the umask is back, because a failed ASSERT leaves the
    // test at once and later tests would run with the changed mask.
    const bool escrito = Workbook::write(libro, textos({{"a"}}));
    fs::writeFileAtomically(otro, "x");
    ::umask(antes);
    ASSERT_TRUE(escrito);
    EXPECT_EQ(modo(libro), 0644u);
    EXPECT_EQ(modo(libro), modo(otro));
    // 0640 is not the mode a new file got above, so a replacement that took the mode of a new file
    // would show.
    ASSERT_EQ(::chmod(QFile::encodeName(libro).constData(), 0640), 0);
    ASSERT_TRUE(Workbook::write(libro, textos({{"b"}})));
    EXPECT_EQ(modo(libro), 0640u);
}

TEST(Workbook, AFailureLeavesTheEarlierFileAndSaysWhy)
{
    test::TempProgramDir dir;
    QString error;
    EXPECT_FALSE(Workbook::write(dir.file(QStringLiteral("falta/libro.xlsx")), textos({{"a"}}), &error));
    EXPECT_FALSE(error.isEmpty());
    QDir(dir.path()).mkdir(QStringLiteral("asientos.xlsx")); // a folder where the file would go
    error.clear();
    EXPECT_FALSE(Workbook::write(dir.file(QStringLiteral("asientos.xlsx")), textos({{"a"}}), &error));
    EXPECT_FALSE(error.isEmpty());
    // The folder made above is not listed, as only files are asked for; an empty list means that
    // neither failed write left one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file left";
}

} // namespace
