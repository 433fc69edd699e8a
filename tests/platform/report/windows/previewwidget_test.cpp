/*
 * Drives the preview widget as a user would, with keys, clicks and scripted dialog answers, and
 * checks what it shows and writes. The fixture runs one report on a fresh database for each test,
 * and the tests hand that document to a widget of their own. Answers to dialogs are queued before
 * the click that opens them, and printed or exported files are read back from the temporary
 * directory.
 */
#include "platform/report/error.h"
#include "platform/report/windows/previewwidget.h"
#include "platform/report/report.h"
#include "tests/platform/report/support.h"
#include "tests/support/scripted.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace rtest;

namespace {

class PreviewTest : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    QString database = makeDatabase(dir);
    // Runs while the fixture is built, so it must follow database, which in turn must follow dir.
    report::Document doc = [this] {
        report::Report r = report::Report::open(templateFile(QStringLiteral("grouped.rpt")));
        r.setDatabase(database);
        return r.run();
    }();

    // Label and buttons are found by object name, so renaming one in the widget breaks these
    // tests.
    QString pageLabel(report::PreviewWidget &w) { return w.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(); }
    void click(report::PreviewWidget &w, const char *name)
    {
        QTest::mouseClick(w.findChild<QToolButton *>(QLatin1String(name)), Qt::LeftButton);
    }
};

TEST_F(PreviewTest, ADocumentSetBeforeTheWindowShowsIsFittedToThePageWidthItShowsAt)
{
    // As the viewer does: the document set while the window is hidden and small, the window
    // then shown large. The page fills the width, the vertical bar beside it, and no
    // horizontal bar appears.
    QWidget ventana;
    // The parent window owns the widget and deletes it when ventana goes out of scope.
    auto *w = new report::PreviewWidget(&ventana);
    w->setDocument(doc);
    ventana.resize(1400, 900);
    // No layout manages the child, so it has to be given the window's size by hand.
    w->resize(ventana.size());
    ventana.show();
    // Lets pending resize and layout events run before anything is measured.
    QCoreApplication::processEvents();
    auto *area = w->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(w->fit(), report::PreviewWidget::FitWidth);
    // Page width goes from millimetres to inches to pixels: 210 mm at 96 dpi and zoom 1 is about
    // 794 pixels.
    const double anchoPagina = doc.page.width / 25.4 * w->logicalDpiX() * w->zoom();
    EXPECT_GT(anchoPagina, area->viewport()->width() - 40);
    EXPECT_LE(anchoPagina, area->viewport()->width());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
}

TEST_F(PreviewTest, KeysAndButtonsTurnThePages)
{
    report::PreviewWidget w;
    w.resize(800, 900);
    w.setDocument(doc);
    w.show();
    const int n = doc.pageCount();
    // With three pages or more, the page before the last is not the first, so the Home key below
    // has a real move to make.
    ASSERT_GE(n, 3);
    EXPECT_EQ(pageLabel(w), QStringLiteral("Página 1 de %1").arg(n));
    QTest::keyClick(&w, Qt::Key_PageDown);
    // currentPage counts from 0 and the label from 1: this is the page labelled 2.
    EXPECT_EQ(w.currentPage(), 1);
    QTest::keyClick(&w, Qt::Key_End);
    EXPECT_EQ(pageLabel(w), QStringLiteral("Página %1 de %1").arg(n));
    QTest::keyClick(&w, Qt::Key_PageDown); // stays on the last page
    EXPECT_EQ(w.currentPage(), n - 1);
    EXPECT_FALSE(w.findChild<QToolButton *>(QStringLiteral("nextPage"))->isEnabled());
    click(w, "previousPage");
    EXPECT_EQ(w.currentPage(), n - 2);
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.currentPage(), 0);
    click(w, "lastPage");
    EXPECT_EQ(w.currentPage(), n - 1);

    // The page is drawn: dark text on the white sheet at the chosen zoom.
    w.setZoom(1.0);
    w.firstPage();
    const QImage shot = w.grab().toImage();
    // Every second pixel in both directions is sampled, a quarter of the image.
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);
}

TEST_F(PreviewTest, PrintsThroughTheDialogAndExportsByExtension)
{
    report::PreviewWidget w;
    w.setDocument(doc);
    w.show();

    test::dialogs().printSetups.push_back(true);
    test::dialogs().onPrint = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(QStringLiteral("impreso.pdf")));
    };
    click(w, "print");
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("impreso.pdf"))).size(), doc.pageCount());

    test::dialogs().printSetups.push_back(false); // cancelled: nothing printed
    // The file of the first print has to go, or its presence would hide whether the cancelled one
    // wrote anything.
    QFile::remove(dir.file(QStringLiteral("impreso.pdf")));
    click(w, "print");
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("impreso.pdf"))));

    test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("lista.XLSX")));
    click(w, "export");
    QFile xlsx(dir.file(QStringLiteral("lista.XLSX")));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An XLSX file is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(xlsx.read(2), QByteArray("PK"));

    test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("copia.rpt")));
    click(w, "export");
    EXPECT_TRUE(report::Report::open(dir.file(QStringLiteral("copia.rpt"))).hasSavedData());

    // A name without extension is exported as PDF, with .pdf added.
    test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("informe")));
    click(w, "export");
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("informe.pdf"))).size(), doc.pageCount());

    test::dialogs().saveFiles.push_back(std::nullopt); // cancelled
    click(w, "export");

    test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("no/existe/informe.pdf")));
    // The answer is queued first because the failing export shows its message during the click.
    test::messageBoxes().answer(ui::vbOK);
    click(w, "export");
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_TRUE(test::messageBoxes().texts().first().startsWith(QStringLiteral("No se puede escribir el fichero")));
}

} // namespace
