// The invoice images of a year's archive folder: the listings without regard to case, the
// temporary files, and the names the conversion to PDF uses.
#include "billing/invoices/imagenesfacturas.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using billing::ImagenesFacturas;

TEST(ImagenesFacturas, ListsPlainFilesOfEachKindWithoutRegardToCase)
{
    test::TempProgramDir dir;
    for (const char *f : {"A.rpt", "b.RPT", "C.RPT.ZLB", "d.rpt.zlb", "x.PDF", "y.pdf", "z.Pdf", "t1.TMP", "t2.tmp",
                          "nota.txt"})
        dir.write(QStringLiteral("Facturas2024/") + QString::fromLatin1(f), "x");
    // A folder whose name ends in .pdf must not be taken for a document.
    QDir(dir.path()).mkpath(QStringLiteral("Facturas2024/carpeta.pdf"));
    const QString carpeta = dir.file(QStringLiteral("Facturas2024"));
    // The ending is matched in capitals or small letters, but the order does tell them apart:
    // capitals come first, so "C" precedes "b". Compressed images are listed with the plain ones.
    EXPECT_EQ(ImagenesFacturas::Rpt(carpeta), QStringList({"A.rpt", "C.RPT.ZLB", "b.RPT", "d.rpt.zlb"}));
    EXPECT_EQ(ImagenesFacturas::Pdf(carpeta), QStringList({"x.PDF", "y.pdf", "z.Pdf"}));
    ImagenesFacturas::BorrarTemporales(carpeta);
    // Ten files were written and the two temporary ones are gone, whatever the case of their
    // ending; the folder is not counted.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name).size(), 8);
    // A year without a folder gives an empty list, and deleting its temporary files does nothing.
    EXPECT_TRUE(ImagenesFacturas::Rpt(dir.file(QStringLiteral("Facturas2019"))).isEmpty());
    ImagenesFacturas::BorrarTemporales(dir.file(QStringLiteral("Facturas2019")));
    EXPECT_EQ(ImagenesFacturas::Informacion(4, 3),
              QStringLiteral("Documentos en lista\r  -En formato RPT: 4\r  -En formato PDF: 3"));
}

TEST(ImagenesFacturas, NamesTheConversionInAnyCase)
{
    // Base keeps the name's own case and drops both endings of a compressed image, so "b.rpt.zlb"
    // gives "b". The PDF name then adds ".PDF" in capitals. "nota.txt" still has a base but no PDF
    // name.
    const struct {
        const char *entrada;
        bool comprimida;
        const char *base;
        std::optional<const char *> pdf;
    } casos[] = {
        {"B.RPT", false, "B", "B.PDF"},
        {"b.rpt", false, "b", "b.PDF"},
        {"B.RPT.ZLB", true, "B", "B.PDF"},
        {"b.rpt.zlb", true, "b", "b.PDF"},
        {"A_000015_20240203_X.RPT", false, "A_000015_20240203_X", "A_000015_20240203_X.PDF"},
        {"B.TMP", false, "B", "B.PDF"},
        {"b.tmp", false, "b", "b.PDF"},
        {"nota.txt", false, "nota", std::nullopt},
    };
    for (const auto &c : casos) {
        const QString e = QString::fromLatin1(c.entrada);
        EXPECT_EQ(ImagenesFacturas::Comprimida(e), c.comprimida) << c.entrada;
        EXPECT_EQ(ImagenesFacturas::Base(e), QString::fromLatin1(c.base)) << c.entrada;
        const auto pdf = ImagenesFacturas::NombrePdf(e);
        // Both sides must agree on whether there is a name before either value is read.
        ASSERT_EQ(pdf.has_value(), c.pdf.has_value()) << c.entrada;
        if (pdf)
            EXPECT_EQ(*pdf, QString::fromLatin1(*c.pdf));
    }
}

} // namespace
