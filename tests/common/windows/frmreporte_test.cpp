// The report viewer driven through the report request: each output mode, the three texts,
// the missing template, templates from a folder and statements the engine refuses.
#include "common/windows/frmreporte.h"

#include "platform/db/database.h"
#include "platform/report/error.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/windows/previewwidget.h"
#include "platform/report/windows/printing.h"
#include "tests/platform/report/support.h"
#include "tests/support/dbtables.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each of these texts has a single quote, which would end a quoted literal early if it were pasted
// unescaped into a formula or a statement.
const QString kDespacho = QStringLiteral("Asesoría D'Alba");
const QString kTitulo = QStringLiteral("Plantilla de 'Ventas'");
const QString kDetalle = QStringLiteral("Sólo el departamento de O'Donnell");

// Before each test this builds a folder with the template, a small database and a complete PDF
// request in the Informe variables, so that a test changes only the fields it is about. Those
// variables are shared by the whole program and outlive the fixture, hence the full set of
// assignments in SetUp.
class Visor : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        QFile::copy(test::sourceDir() + QStringLiteral("/tests/common/windows/templates/lista.rpt"),
                    dir.file(QStringLiteral("lista.rpt")));
        db::Database d = db::Database::create(dir.file(QStringLiteral("Tarvelo.mdb")));
        test::createTable(d, QStringLiteral("EMPLEADOS"),
            QStringLiteral("IdEmpleado COUNTER, Departamento TEXT(50), Empleado TEXT(100), "
                           "Sueldo CURRENCY"));
        // Salaries are whole ten-thousandths, the unit of Money::fromUnits: 12345000 is 1234.5,
        // which the report prints as "1.234,50".
        struct Row {
            const char *department, *name;
            std::int64_t salary; // ten-thousandths
        };
        // Two rows in "Ventas" and one outside it, so the output tells whether the request's WHERE
        // was applied.
        for (const Row &r : {Row{"Ventas", "Ana Ruiz", 12345000}, Row{"Ventas", "Luis Gil", 9800000},
                             Row{"Nóminas", "Eva Sanz", 20000000}})
            d.execute(QStringLiteral("INSERT INTO EMPLEADOS (Departamento, Empleado, Sueldo) VALUES (?,?,?)"),
                      {r.department, r.name, db::Money::fromUnits(r.salary)});
        // Closed before any test runs, so that the viewer opens the database by itself.
        d.close();

        // The request of a billing screen, with texts that carry single quotes.
        InformeTitulo = kTitulo;
        InformeSubtitulo = kDetalle;
        // Written the way the requesters write it: "\" and another case.
        InformeBaseDatos = dir.path() + QStringLiteral("\\TARVELO.MDB");
        InformeSQL = QStringLiteral("SELECT * FROM EMPLEADOS WHERE Departamento = 'Ventas' ORDER BY Empleado");
        // The file on disk is lista.rpt; the request has to find it despite the capitals.
        InformeFichero = QStringLiteral("LISTA.rpt");
        // An empty folder means that the template is looked for in the program folder.
        InformeCarpeta.clear();
        InformeModo = ModoPdf;
        InformeFicheroExportacion = dir.file(QStringLiteral("lista.pdf"));
        InformeMantenerArea4 = false;
        // No wait before the viewer appears, which keeps the tests short; the one that measures
        // the wait sets it again.
        EsperaVisorMs = 0;
    }
    void TearDown() override
    {
        // An empty function drops the printer a test may have installed, so the next test does not
        // print into an old file.
        report::setDirectPrinter({});
        EsperaVisorMs = 2000;
        test::ScriptedTest::TearDown();
    }

    // Joins the pages so that one search covers the whole document.
    static QString pdfText(const QString &file) { return rtest::pdfPages(file).join(QLatin1Char('\n')); }

    // What the request above puts on paper.
    static void expectRequestPrinted(const QString &text)
    {
        // "1.234,50" is Ana's salary and checks the number format too. The last text is none of
        // those the request sets.
        for (const QString &s : {kDespacho, kTitulo, kDetalle, QStringLiteral("Ana Ruiz"), QStringLiteral("Luis Gil"),
                                 QStringLiteral("1.234,50"), QStringLiteral("MINUSCULAS SIN CAMBIAR")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " missing in\n" << text.toStdString();
        // Eva is in "Nóminas", so her name here would mean that the request's query had not been
        // used.
        EXPECT_FALSE(text.contains(QStringLiteral("Eva Sanz")));
        EXPECT_FALSE(text.contains(QStringLiteral("SIN TITULO")));
    }

    static void click(QWidget *window, const char *button)
    {
        // Buttons are found by object name. The assertion leaves only this helper, so the calling
        // test goes on after a missing button.
        auto *b = window->findChild<QToolButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    test::TempProgramDir dir;
};

TEST_F(Visor, ExportAndPrintModesFinishTheirOutputWithoutShowingTheWindow)
{
    struct Case {
        qint32 mode;
        const char *file;
    };
    // Each mode is paired with the file it should leave.
    for (const Case c : {Case{ModoPdf, "lista.pdf"}, Case{ModoFicheroInforme, "lista.rpt.copia"},
                         Case{ModoHojaCalculo, "lista.xls"}, Case{ModoImpresora, "impreso.pdf"}}) {
        SCOPED_TRACE(c.mode);
        const QString file = dir.file(QString::fromLatin1(c.file));
        InformeModo = c.mode;
        // Joined with a backslash, as the requesters do, so the viewer has to convert the path
        // before it writes.
        InformeFicheroExportacion = dir.path() + QStringLiteral("\\") + QString::fromLatin1(c.file);
        // In printer mode this function supplies a printer that writes a PDF, so paper output can
        // be read back like an export. It holds its own copy of the file name because it stays
        // installed after this pass of the loop.
        report::setDirectPrinter([file] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return printer;
        });

        frmReporte visor(OpcionesVisor::facturacion(kDespacho));
        // Called directly instead of through SolicitarInforme, so that the viewer is still there
        // to be examined after loading.
        visor.Cargar();
        EXPECT_TRUE(visor.CerradoAlCargar());
        EXPECT_FALSE(visor.isVisible());
        // No override cursor may remain, or the whole application would keep showing it after the
        // report.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_TRUE(QFile::exists(file));

        if (c.mode == ModoPdf || c.mode == ModoImpresora) {
            expectRequestPrinted(pdfText(file));
        } else if (c.mode == ModoFicheroInforme) {
            // The copy must carry its rows: it is run without being given a database, and still
            // has to show the request's texts and filtered rows.
            report::Report saved = report::Report::open(file);
            ASSERT_TRUE(saved.hasSavedData());
            expectRequestPrinted(rtest::texts(saved.run().pages.at(0)).join(QLatin1Char('\n')));
        } else {
            // The file is named .xls but holds a zipped workbook, so its cell texts are read from
            // the shared strings inside it.
            const rtest::Result cells = rtest::run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                                            QStringLiteral("xl/sharedStrings.xml")});
            EXPECT_TRUE(cells.out.contains(QStringLiteral("Luis Gil")));
            EXPECT_FALSE(cells.out.contains(QStringLiteral("Eva Sanz")));
        }
    }
    // The request keeps its values for the next one.
    EXPECT_EQ(InformeTitulo, kTitulo);
    EXPECT_EQ(InformeSQL.left(6), QStringLiteral("SELECT"));
    // Still the mode of the last pass, so producing a report does not reset the request.
    EXPECT_EQ(InformeModo, ModoImpresora);

    // Through the request call, which returns at once.
    InformeModo = ModoPdf;
    InformeFicheroExportacion = dir.file(QStringLiteral("otra.pdf"));
    SolicitarInforme(kDespacho);
    // The output is read straight after the call, so it has to be complete by the time
    // SolicitarInforme returns.
    expectRequestPrinted(pdfText(dir.file(QStringLiteral("otra.pdf"))));
}

TEST_F(Visor, ScreenModePreviewsAfterTheWaitThenPrintsAndExportsFromThePreview)
{
    // Puts back the wait that SetUp had set to zero, since this test measures it.
    EsperaVisorMs = 2000;
    InformeModo = ModoPantalla;
    InformeFicheroExportacion.clear();
    QElapsedTimer reloj;
    reloj.start();
    bool shown = false;
    // Registered before the request, because SolicitarInforme returns only once the modal window
    // is closed.
    test::whenModal([&](QWidget *w) {
        shown = true;
        EXPECT_GE(reloj.elapsed(), 2000);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Impresión de informes"));
        auto *visor = w->findChild<report::PreviewWidget *>(QStringLiteral("crViewer"));
        ASSERT_NE(visor, nullptr);
        EXPECT_EQ(visor->document().pageCount(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // The answers are queued before the click, because the button's action runs inside click()
        // and asks for them at once.
        test::dialogs().printSetups.push_back(true);
        test::dialogs().onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.file(QStringLiteral("impreso.pdf")));
        };
        click(w, "print");
        test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("exportado.pdf")));
        click(w, "export");
        // Ends the modal loop; without it the request below would not return.
        w->close();
    });
    SolicitarInforme(kDespacho);
    // The checks above run only if the window opened, so this keeps the test from passing without
    // them.
    EXPECT_TRUE(shown);
    expectRequestPrinted(pdfText(dir.file(QStringLiteral("impreso.pdf"))));
    expectRequestPrinted(pdfText(dir.file(QStringLiteral("exportado.pdf"))));
}

TEST_F(Visor, OwnQueryTextsByExactNameAndTheFourthAreaOnScreen)
{
    InformeModo = ModoPantalla;
    InformeSQL.clear(); // the template's own query: every department
    struct Case {
        OpcionesVisor options;
        bool keep;
        bool detailKeptTogether;
    };
    // Detail rows are kept together when the request asks for it, and with the e-mail options even
    // when it does not; billing without the request leaves them free to split.
    for (const Case &c : {Case{OpcionesVisor::facturacion(kDespacho), false, false},
                          Case{OpcionesVisor::facturacion(kDespacho), true, true},
                          Case{OpcionesVisor::correo(QStringLiteral("envios@despacho.es")), false, true}}) {
        InformeMantenerArea4 = c.keep;
        frmReporte visor(c.options);
        visor.Cargar();
        // In screen mode the viewer stays open after loading, so its document can be inspected
        // without showing the window.
        EXPECT_FALSE(visor.CerradoAlCargar());
        const report::Document &doc = visor.crViewer()->document();
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList texts = rtest::texts(doc.pages[0]);
        // The list is searched for whole strings, so a text that is cut or joined to another does
        // not count.
        EXPECT_TRUE(texts.contains(c.options.usuario));
        EXPECT_TRUE(texts.contains(kTitulo));
        EXPECT_TRUE(texts.contains(QStringLiteral("Eva Sanz")));
        EXPECT_TRUE(texts.contains(QStringLiteral("MINUSCULAS SIN CAMBIAR")));
        // With one group the fourth area is the detail.
        EXPECT_EQ(doc.source->detail.keepTogether, c.detailKeptTogether);
    }
}

TEST_F(Visor, MissingTemplateIsToldInAnEmptyViewerAndTheFolderForgotten)
{
    // This folder does not exist, so the template cannot be found even though the program folder
    // has one of that name.
    InformeCarpeta = dir.path() + QStringLiteral("\\Facturas2026");
    test::messageBoxes().expect(QStringLiteral("El informe que desea mostrar no tiene el reporter en el directorio"));
    bool shown = false;
    test::whenModal([&](QWidget *w) {
        shown = true;
        // The request is still for a PDF, yet the window opens, with nothing in it, because no
        // report was produced.
        EXPECT_FALSE(w->findChild<report::PreviewWidget *>()->hasDocument());
        w->close();
    });
    SolicitarInforme(kDespacho);
    EXPECT_TRUE(shown);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown()[0].icon, ui::vbInformation);
    // The folder is cleared even after a failure; otherwise the next request would look in the
    // missing folder again.
    EXPECT_TRUE(InformeCarpeta.isEmpty());
    EXPECT_FALSE(QFile::exists(InformeFicheroExportacion));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next request that names no folder finds the template in the program folder.
    SolicitarInforme(kDespacho);
    expectRequestPrinted(pdfText(InformeFicheroExportacion));

    // The e-mail sender's viewer has no message: the error reaches the requester.
    InformeFichero = QStringLiteral("9Fac0019.rpt");
    try {
        SolicitarInforme(OpcionesVisor::correo(QStringLiteral("envios")));
        // Reached only if nothing was thrown; without it a silent return would pass.
        ADD_FAILURE() << "no error";
    } catch (const report::Error &e) {
        EXPECT_EQ(e.kind(), report::Error::MissingTemplate);
    }
    // The cursor has to be restored on the way out of an exception as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Visor, ModeOutsideTheTableShowsAnEmptyViewerAndWritesNothing)
{
    // No output mode has this value, so neither an export nor a preview may start.
    InformeModo = 5;
    bool shown = false;
    test::whenModal([&](QWidget *w) {
        shown = true;
        EXPECT_FALSE(w->findChild<report::PreviewWidget *>()->hasDocument());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        w->close();
    });
    SolicitarInforme(kDespacho);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(InformeFicheroExportacion));
}

TEST_F(Visor, TemplateFromAFolderIsProducedWithTheDataItCarries)
{
    // An archived invoice image: a saved report with its rows and texts.
    report::Report original = report::Report::open(dir.file(QStringLiteral("lista.rpt")));
    original.setDatabase(dir.file(QStringLiteral("Tarvelo.mdb")));
    // Only the title is set, so the archived copy differs from the request's title and keeps the
    // template's own text for the office.
    original.setParameter(QStringLiteral("TituloInforme"), QStringLiteral("TITULO ARCHIVADO"));
    QDir(dir.path()).mkdir(QStringLiteral("Facturas2026"));
    report::writeSaved(original.run(), dir.file(QStringLiteral("Facturas2026/Fac000007.TMP")));
    // The rows go after the copy is saved, so any employee in the output can only come from the
    // data inside it.
    db::Database::open(dir.file(QStringLiteral("Tarvelo.mdb"))).execute(QStringLiteral("DELETE FROM EMPLEADOS"));

    // The folder and the file are spelled in another case than on disk, so both parts of the path
    // have to be matched without regard to it.
    InformeCarpeta = dir.path() + QStringLiteral("\\FACTURAS2026");
    InformeFichero = QStringLiteral("Fac000007.tmp");
    // With no such database, any attempt to query again would fail instead of quietly giving other
    // rows.
    InformeBaseDatos = dir.file(QStringLiteral("no-existe.mdb"));
    InformeFicheroExportacion = dir.file(QStringLiteral("Facturas2026/Fac000007.pdf"));
    SolicitarInforme(kDespacho);

    const QString text = pdfText(InformeFicheroExportacion);
    EXPECT_TRUE(text.contains(QStringLiteral("TITULO ARCHIVADO")));
    // Eva appears although the request still asks for "Ventas" alone: its query is not applied to
    // a report that carries its data.
    EXPECT_TRUE(text.contains(QStringLiteral("Eva Sanz")));
    EXPECT_TRUE(text.contains(QStringLiteral("SIN DESPACHO")));
    EXPECT_FALSE(text.contains(kTitulo));
    EXPECT_TRUE(InformeCarpeta.isEmpty());
}

TEST_F(Visor, StatementsOtherThanOneSelectReachTheRequesterAndChangeNothing)
{
    // The second text begins with a valid SELECT, so looking at the first word alone would let its
    // DELETE through.
    for (const QString &sql : {QStringLiteral("DELETE FROM EMPLEADOS"),
                               QStringLiteral("SELECT * FROM EMPLEADOS; DELETE FROM EMPLEADOS")}) {
        SCOPED_TRACE(sql.toStdString());
        InformeSQL = sql;
        try {
            SolicitarInforme(kDespacho);
            ADD_FAILURE() << "no error";
        } catch (const report::Error &e) {
            // The kind is checked so that another failure, such as a missing template, does not
            // pass for a refused statement.
            EXPECT_EQ(e.kind(), report::Error::Query);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(QFile::exists(InformeFicheroExportacion));
        // Counted through a fresh connection: all three rows must still be in the file after each
        // refused statement.
        EXPECT_EQ(db::Database::open(dir.file(QStringLiteral("Tarvelo.mdb")))
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM EMPLEADOS")).toInteger(), 3);
    }
}

} // namespace
