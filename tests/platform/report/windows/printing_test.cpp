// Printing a report: on a printer set up to write PDF, on the printer installed for direct
// printing, several prints into one job, and the failure of a printer that cannot write.
#include "platform/report/error.h"
#include "platform/report/report.h"
#include "platform/report/windows/printing.h"
#include "tests/platform/report/support.h"
#include "tests/support/scripted.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace rtest;

namespace {

TEST_F(ReportTest, PreviewPrinterPdfAndSavedReportBreakPagesAlike)
{
    const report::Document doc = grouped().run();
    const QStringList direct = pdf(doc);

    // Printed through a printer set to write PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file(QStringLiteral("printed.pdf")));
    report::print(doc, printer);
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("printed.pdf"))), direct);

    // Saved with its data, shown again later without the database.
    report::writeSaved(doc, dir.file(QStringLiteral("Fac000001.rpt")));
    ASSERT_TRUE(QFile::remove(database));
    test::clock().current = QDateTime(QDate(2027, 3, 1), QTime(9, 0));
    report::Report saved = report::Report::open(dir.file(QStringLiteral("FAC000001.RPT")));
    EXPECT_TRUE(saved.hasSavedData());
    EXPECT_EQ(saved.parameter(QStringLiteral("Usuario")), office);
    const report::Document again = saved.run();
    ASSERT_EQ(again.pageCount(), doc.pageCount());
    for (int p = 0; p < doc.pageCount(); ++p)
        EXPECT_EQ(texts(again.pages[size_t(p)]), texts(doc.pages[size_t(p)])) << p;
    EXPECT_EQ(pdf(again, QStringLiteral("again.pdf")), direct); // print date kept too

    // Direct printing (no dialog) goes to the printer installed for it.
    report::setDirectPrinter([&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(dir.file(QStringLiteral("direct.pdf")));
        return p;
    });
    report::printDirect(again);
    report::setDirectPrinter({});
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("direct.pdf"))), direct);

    // A saved report given a database again reads it anew.
    saved.setDatabase(database);
    try {
        saved.run();
        ADD_FAILURE() << "the removed database was not read";
    } catch (const report::Error &e) {
        EXPECT_EQ(e.kind(), report::Error::Data);
    }
}

// Several direct prints into one job of a printer that writes a file: one file, every print
// in order, none replacing the one before.
TEST_F(ReportTest, DirectPrintsIntoOneFileJobFollowEachOther)
{
    const report::Document doc = grouped().run();
    const QStringList una = pdf(doc);
    const QString fichero = dir.file(QStringLiteral("impreso.pdf"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fichero);
    report::PrintJob job(std::move(printer));
    EXPECT_EQ(report::setDirectJob(&job), nullptr);
    for (int i = 0; i < 3; ++i)
        report::printDirect(doc);
    EXPECT_EQ(report::setDirectJob(nullptr), &job);
    job.finish();
    EXPECT_EQ(pdfPages(fichero), una + una + una);
    // A job given nothing writes nothing.
    auto otra = std::make_unique<QPrinter>(QPrinter::HighResolution);
    otra->setOutputFormat(QPrinter::PdfFormat);
    otra->setOutputFileName(dir.file(QStringLiteral("nada.pdf")));
    report::PrintJob vacio(std::move(otra));
    vacio.finish();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("nada.pdf"))));
}

TEST_F(ReportTest, APrinterThatCannotWriteIsAPrintError)
{
    const report::Document doc = grouped().run();
    const QString nowhere = dir.file(QStringLiteral("no/hay/carpeta/informe.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nowhere);
    try {
        report::print(doc, printer);
        ADD_FAILURE() << "printing into a missing folder succeeded";
    } catch (const report::Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_EQ(e.kind(), report::Error::Print);
    }
}

} // namespace
