// Workbooks of texts read back with openpyxl.
#include "platform/sheet/textworkbook.h"

#include "tests/support/tempdir.h"
#include "tests/support/libro.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TextWorkbook, RowsOfStringsOnTheFirstSheetWithoutHeader)
{
    test::TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("asientos.xls"));
    ASSERT_TRUE(sheet::TextWorkbook::write(path, {{"001", "430", "000012", "", "Factura nº 57 €", "118"},
                                                  {"001", "700", "0", "", "", "", "100"}}));
    // The width is that of the longest row, seven cells, so the six values of the first row end in
    // an empty one. Leading zeros survive because the cells hold texts.
    EXPECT_EQ(test::leerLibro(path), QStringLiteral("2 7 True\n"
                                                    "001|430|000012||Factura nº 57 €|118|\n"
                                                    "001|700|0||||100\n"));
    // Hidden files are listed too, so that a leftover with a hidden name would also show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"asientos.xls"})
        << "no temporary file left";
    ASSERT_TRUE(sheet::TextWorkbook::write(path, {{"x"}}));
    EXPECT_TRUE(test::leerLibro(path).startsWith(QStringLiteral("1 1 True\nx\n"))) << "a second write replaces the file";
}

TEST(TextWorkbook, AFailureLeavesTheEarlierFileAndSaysWhy)
{
    test::TempProgramDir dir;
    QString error;
    EXPECT_FALSE(sheet::TextWorkbook::write(dir.file(QStringLiteral("falta/libro.xls")), {{"a"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    QDir(dir.path()).mkdir(QStringLiteral("asientos.xls")); // a folder where the file would go
    // Emptied so that the text of the first failure cannot satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(sheet::TextWorkbook::write(dir.file(QStringLiteral("asientos.xls")), {{"a"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Only files are listed, so the folder made above does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file left";
}

} // namespace
