// The invoice images window over a mixed-case archive folder: its lists and counts, the
// temporary files, marking, "Ver", "Eliminar", the year tabs; and "Pasar a PDF" on saved
// reports written by the report engine, plain and compressed, read back with pdftotext.
#include "billing/invoices/windows/frmimprimirfacturas.h"

#include "tests/billing/invoices/windows/ventanafacturas.h"

#include "billing/data/programvalues.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/etiquetaboton.h"
#include "common/settingsfile.h"
#include "common/windows/frmreporte.h"
#include "platform/db/database.h"
#include "platform/zip/zip.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using billing::frmImprimirFacturas;
using I = billing::frmImprimirFacturas;

// A template of one invoice and the database it reads.
const QByteArray kPlantilla = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="Factura" font="Arial" fontSize="10">
  <page size="A4" marginLeft="15" marginTop="12" marginRight="15" marginBottom="12"/>
  <query>SELECT IdFactura, Cliente, Base FROM FACTURA</query>
  <detail height="8">
    <text value="Factura" x="0" y="0" width="30" height="6"/>
    <field name="IdFactura" x="30" y="0" width="30" height="6"/>
    <field name="Cliente" x="60" y="0" width="80" height="6"/>
    <field name="Base" x="140" y="0" width="40" height="6" align="right"/>
  </detail>
</report>
)";

// Returns the texts in the order shown, so a comparison checks the sorting as well.
QStringList elementos(const QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// The window inside the main window's frame (test::Ventana: working year 2024, the data folder
// the program folder) over a mixed-case archive folder of 2024 and one PDF of 2022.
class Imagenes : public test::Ventana {
protected:
    void SetUp() override
    {
        test::Ventana::SetUp();
        // The endings mix capitals and small letters, and so do the folder names, facturas2024 and
        // Facturas2022. The window has to find them all, also on a file system that tells case
        // apart.
        for (const char *f : {"A.rpt", "b.RPT", "C.RPT.ZLB", "x.PDF", "y.pdf", "z.Pdf", "t1.TMP", "t2.tmp", "nota.txt"})
            dir.write(QStringLiteral("facturas2024/") + QString::fromLatin1(f), "x");
        dir.write(QStringLiteral("Facturas2022/viejo.pdf"), "x");
    }
    // Opens the window through the main window's command. The check is an EXPECT because ASSERT
    // cannot stand in a function that returns a value. The result is null if no such window is
    // open.
    frmImprimirFacturas *abrirImagenes()
    {
        principal->ActualizarComandos();
        QAction *comando = principal->entrada(QStringLiteral("FicherosImprimirFacturas"));
        EXPECT_TRUE(comando->isEnabled());
        comando->trigger();
        return qobject_cast<frmImprimirFacturas *>(billing::VentanaCargada(QStringLiteral("frmImprimirFacturas")));
    }
    // A click toggles the mark, so a second call with the same text removes it. The text must
    // match exactly one entry; on failure ASSERT leaves only this helper, not the test that called
    // it.
    static void marcar(QListWidget *l, const QString &texto)
    {
        const auto items = l->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << texto.toStdString();
        l->setFocus();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
    }
    // Reads the disk, not the window. The names are sorted with capitals before small letters:
    // A.rpt, C.RPT.ZLB, b.RPT.
    QStringList ficheros(const QString &carpeta = QStringLiteral("facturas2024")) const
    {
        return QDir(dir.file(carpeta)).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(Imagenes, ListsTheYearsFolderAndRemovesTheTemporaryFiles)
{
    frmImprimirFacturas *w = abrirImagenes();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Imágenes de facturas"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->TabStrip1->tabText(i), QStringLiteral("  %1  ").arg(2024 - i));
    // Plain and compressed reports share the first list, whatever the case of their endings;
    // nota.txt appears in neither list.
    EXPECT_EQ(elementos(w->List1), QStringList({"A.rpt", "C.RPT.ZLB", "b.RPT"}));
    EXPECT_EQ(elementos(w->List2), QStringList({"x.PDF", "y.pdf", "z.Pdf"}));
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Documentos en lista\n  -En formato RPT: 3\n  -En formato PDF: 3"));
    EXPECT_FALSE(ficheros().contains(QStringLiteral("t1.TMP")));
    EXPECT_FALSE(ficheros().contains(QStringLiteral("t2.tmp")));
    // With nothing marked two of the actions are off, but deleting stays on and answers with a box
    // instead.
    EXPECT_FALSE(w->opcMenu[I::PasarPdf]->isEnabled());
    EXPECT_FALSE(w->opcMenu[I::Ver]->isEnabled());
    EXPECT_TRUE(w->opcMenu[I::EliminarDocumentos]->isEnabled());
    EXPECT_EQ(w->ListaActiva, QStringLiteral("1"));
    // Top to bottom: Ver, Eliminar, Pasar a PDF, Salir; no label for index 2.
    EXPECT_LT(w->opcMenu[I::Ver]->y(), w->opcMenu[I::EliminarDocumentos]->y());
    EXPECT_LT(w->opcMenu[I::EliminarDocumentos]->y(), w->opcMenu[I::PasarPdf]->y());
    EXPECT_LT(w->opcMenu[I::PasarPdf]->y(), w->opcMenu[I::Salir]->y());
    // count() asks without adding an entry, which the index operator would do.
    EXPECT_EQ(w->opcMenu.count(I::EnviarCorreo), 0u);

    // Tab 2 is 2024 - 2 = 2022, the folder whose name begins with a capital.
    w->TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(elementos(w->List2), QStringList({"viejo.pdf"}));
    w->TabStrip1->setCurrentIndex(4); // 2020: no folder
    EXPECT_EQ(w->List1->count() + w->List2->count(), 0);
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Documentos en lista\n  -En formato RPT: 0\n  -En formato PDF: 0"));

    // Every close removes them again.
    w->TabStrip1->setCurrentIndex(0);
    // Written after the tab has been filled, so that its removal can only come from the closing.
    dir.write(QStringLiteral("facturas2024/otro.TMP"), "x");
    QPointer<QWidget> vigilada = w;
    QTest::mouseClick(w->opcMenu[I::Salir], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_FALSE(ficheros().contains(QStringLiteral("otro.TMP")));
}

TEST_F(Imagenes, AChangedWorkingYearShowsItsTabsAndItsFolder)
{
    frmImprimirFacturas *w = abrirImagenes();
    ASSERT_NE(w, nullptr);
    // Leaving tab 0 first makes the return to it visible.
    w->TabStrip1->setCurrentIndex(1);
    ASSERT_TRUE(GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                          QStringLiteral("Ejercicio"), QStringLiteral("2022")));
    billing::EjercicioActual = QStringLiteral("2022");
    principal->AvisarCambioDeEjercicio();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->TabStrip1->tabText(i), QStringLiteral("  %1  ").arg(2022 - i));
    EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(elementos(w->List1), QStringList());
    // Tab 0 now stands for 2022, whose folder holds a single PDF and no reports.
    EXPECT_EQ(elementos(w->List2), QStringList({"viejo.pdf"}));
}

TEST_F(Imagenes, MarkingEnablesTheActionsAndTheOtherListLosesItsMarks)
{
    frmImprimirFacturas *w = abrirImagenes();
    marcar(w->List1, QStringLiteral("b.RPT"));
    EXPECT_TRUE(w->opcMenu[I::PasarPdf]->isEnabled());
    EXPECT_EQ(w->ListaActiva, QStringLiteral("1"));
    marcar(w->List2, QStringLiteral("y.pdf"));
    // A mark in one list clears those of the other, so the marked entries belong to the active
    // list.
    EXPECT_EQ(w->ListaActiva, QStringLiteral("2"));
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_TRUE(w->opcMenu[I::Ver]->isEnabled());
    // The label keeps what the last click in its own list left.
    EXPECT_TRUE(w->opcMenu[I::PasarPdf]->isEnabled());
    // The second click on the same entry takes its mark away, and with no PDF marked "Ver" goes
    // off.
    marcar(w->List2, QStringLiteral("y.pdf"));
    EXPECT_FALSE(w->opcMenu[I::Ver]->isEnabled());
    // The hover mark only underlines.
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->opcMenu[I::Salir], &e);
    EXPECT_TRUE(w->opcMenu[I::Salir]->font().underline());
    // The labels of the issued-invoices window turn bold as well; these do not.
    EXPECT_FALSE(w->opcMenu[I::Salir]->font().bold());
}

TEST_F(Imagenes, VerOpensTheMarkedPdfsThroughTheShell)
{
    frmImprimirFacturas *w = abrirImagenes();
    marcar(w->List1, QStringLiteral("A.rpt"));
    // The method is called directly because "Ver" is disabled while no PDF is marked.
    w->ImprimirPDF(); // report images marked: nothing at all
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    // With no mark in either list the same call does show a box.
    w->List1->clearSelection();
    test::messageBoxes().expect(QStringLiteral("No ha marcado ninguna factura"));
    w->ImprimirPDF();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Imprimir facturas"));
    marcar(w->List2, QStringLiteral("x.PDF"));
    marcar(w->List2, QStringLiteral("z.Pdf"));
    test::messageBoxes().expect(
        QStringLiteral("La orden de impresión ha finalizado con éxito\nNúmero de documentos procesados: 2"));
    QTest::mouseClick(w->opcMenu[I::Ver], Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Impresión PDF"));
    // The test's shell records what would be opened. The paths keep the letter case of the names,
    // and the order is that of the list.
    ASSERT_EQ(test::shell().opened.size(), 2u);
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), dir.file(QStringLiteral("facturas2024/x.PDF")));
    EXPECT_EQ(test::shell().opened[1].toLocalFile(), dir.file(QStringLiteral("facturas2024/z.Pdf")));
}

TEST_F(Imagenes, EliminarDeletesTheMarkedEntriesOfTheActiveList)
{
    frmImprimirFacturas *w = abrirImagenes();
    test::messageBoxes().expect(QStringLiteral("No ha marcado ningún documento"));
    QTest::mouseClick(w->opcMenu[I::EliminarDocumentos], Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Eliminar documentos"));

    marcar(w->List2, QStringLiteral("y.pdf"));
    // The second argument is the answer given to the box. After a No the file must stay, although
    // the lists are filled again and lose their marks.
    test::messageBoxes().expect(QStringLiteral("¿Confirma la eliminación de los ficheros PDF seleccionados?"), ui::vbNo);
    QTest::mouseClick(w->opcMenu[I::EliminarDocumentos], Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
    EXPECT_TRUE(ficheros().contains(QStringLiteral("y.pdf")));
    EXPECT_TRUE(w->List2->selectedItems().isEmpty()); // the lists were filled again

    marcar(w->List2, QStringLiteral("y.pdf"));
    marcar(w->List2, QStringLiteral("z.Pdf"));
    test::messageBoxes().expect(QStringLiteral("¿Confirma la eliminación de los ficheros PDF seleccionados?"), ui::vbYes);
    QTest::mouseClick(w->opcMenu[I::EliminarDocumentos], Qt::LeftButton);
    // Of the nine files the two temporary ones went on opening and the two marked PDFs now, which
    // leaves five. nota.txt is not touched.
    EXPECT_EQ(ficheros(), QStringList({"A.rpt", "C.RPT.ZLB", "b.RPT", "nota.txt", "x.PDF"}));
    EXPECT_EQ(elementos(w->List2), QStringList({"x.PDF"}));

    marcar(w->List1, QStringLiteral("A.rpt"));
    // The kind named in the question follows the active list, which the click in List1 has
    // switched.
    test::messageBoxes().expect(QStringLiteral("¿Confirma la eliminación de los ficheros RPT seleccionados?"), ui::vbYes);
    QTest::mouseClick(w->opcMenu[I::EliminarDocumentos], Qt::LeftButton);
    EXPECT_EQ(elementos(w->List1), QStringList({"C.RPT.ZLB", "b.RPT"}));
}

// In a child whose archive folder is mounted read-only: the window's deletion of two marked
// PDF files. Prints the boxes shown and the PDF list afterwards.
ZVK_TEST_CHILD(eliminarSoloLectura)
{
    // The child is a separate process, so the data folder of the parent test reaches it as its
    // first argument.
    billing::CarpetaDatos = args.value(0);
    frmImprimirFacturas w;
    w.show();
    // There are no clicks here, so the marks and the active list are set by hand. Entries 0 and 1
    // are x.PDF and y.pdf.
    w.List2->item(0)->setSelected(true);
    w.List2->item(1)->setSelected(true);
    w.ListaActiva = QStringLiteral("2");
    // The first answer confirms the deletion and the second closes the error box.
    test::messageBoxes().answer(ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    w.Eliminar();
    // A line with "--" ends each text, so the parent can tell where a box ends and whether another
    // one followed.
    for (const QString &t : test::messageBoxes().texts())
        std::printf("%s\n--\n", qPrintable(t));
    std::printf("lista=%d\n", w.List2->count());
    return 0;
}

TEST_F(Imagenes, EliminarStopsAtTheFirstFileThatCannotBeDeleted)
{
    QByteArray salida;
    QString motivo;
    std::optional<int> fin;
    // Root is not held back by permission bits, so it needs a folder mounted read-only. For other
    // users it is enough to take away the folder's write permission, which deleting a file in it
    // requires.
    if (::geteuid() == 0) {
        fin = test::runChildWithReadOnlyFolder(dir.file(QStringLiteral("facturas2024")), QStringLiteral("eliminarSoloLectura"),
                                               {dir.path()}, &salida, &motivo);
    } else {
        QFile::setPermissions(dir.file(QStringLiteral("facturas2024")), QFile::ReadOwner | QFile::ExeOwner);
        fin = test::runChild(QStringLiteral("eliminarSoloLectura"), {dir.path()}, &salida);
        // The write permission is given back before the checks, so that a failing check cannot
        // leave behind a folder that resists being cleaned up.
        QFile::setPermissions(dir.file(QStringLiteral("facturas2024")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An empty result means that there is no exit code to judge, so the test is skipped with the
    // reason instead of failing.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    EXPECT_EQ(*fin, 0) << salida.constData();
    const QString texto = QString::fromUtf8(salida);
    // The error text for x.PDF is followed at once by the list count, so no second box came up for
    // y.pdf: the deletion ends at the first failure. All three PDFs are still listed.
    EXPECT_TRUE(texto.contains(QStringLiteral("Error al eliminar el fichero\n") + dir.file(QStringLiteral("facturas2024/x.PDF"))
                               + QStringLiteral("\n--\nlista=3")))
        << salida.constData();
    EXPECT_EQ(ficheros().size(), 9); // nothing went, the temporary files neither
}

// "Pasar a PDF" on saved reports of the engine.
class Conversion : public Imagenes {
protected:
    QString carpeta;

    // Starts from an emptied archive folder. The template goes one level up, into the folder that
    // serves as program folder.
    void SetUp() override
    {
        Imagenes::SetUp();
        carpeta = dir.file(QStringLiteral("facturas2024"));
        for (const QString &f : ficheros())
            QFile::remove(carpeta + QLatin1Char('/') + f);
        dir.write(QStringLiteral("factura.rpt"), kPlantilla);
    }
    // The engine's saved report of invoice `numero` of `cliente`, as the viewer's mode 0
    // writes it, in the archive folder under `nombre`.
    void guardada(const QString &nombre, int numero, const QString &cliente)
    {
        // The file name carries the invoice number, so reports saved with different numbers do not
        // share a database.
        const QString bd = dir.file(QStringLiteral("datos%1.mdb").arg(numero));
        {
            // The inner block ends the life of the database object before the report engine reads
            // the file.
            db::Database d = db::Database::create(bd);
            d.execute(QStringLiteral("CREATE TABLE FACTURA (IdFactura LONG, Cliente TEXT(50), Base CURRENCY)"));
            d.execute(QStringLiteral("INSERT INTO FACTURA VALUES (?, ?, 1234.5)"), {numero, cliente});
        }
        // The request travels in global variables. What an earlier request left in these is
        // overwritten or emptied before the engine is called.
        InformeFichero = QStringLiteral("factura.rpt");
        InformeCarpeta.clear();
        InformeBaseDatos = bd;
        InformeSQL.clear();
        InformeModo = ModoFicheroInforme;
        InformeFicheroExportacion = carpeta + QLatin1Char('/') + nombre;
        SolicitarInforme(QStringLiteral("Despacho"), nullptr);
        ASSERT_TRUE(QFile::exists(InformeFicheroExportacion));
    }
    void comprimida(const QString &origen, const QString &nombre)
    {
        ASSERT_TRUE(zip::compressFile(carpeta + QLatin1Char('/') + origen, carpeta + QLatin1Char('/') + nombre));
    }
    QString pdftotext(const QString &nombre) const
    {
        QProcess p;
        // The "-" sends the text to standard output. simplified() then turns line breaks and runs
        // of blanks into single blanks, so the whole page can be compared as one line.
        p.start(QStringLiteral("pdftotext"), {carpeta + QLatin1Char('/') + nombre, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
};

TEST_F(Conversion, PlainAndCompressedSavedReportsBecomePdf)
{
    guardada(QStringLiteral("B.RPT"), 57, QStringLiteral("Zapatería Ñandú"));
    comprimida(QStringLiteral("B.RPT"), QStringLiteral("c.rpt.zlb"));
    // The compressed image is one zlib stream that any tool reads back.
    QProcess p;
    p.setStandardInputFile(carpeta + QStringLiteral("/c.rpt.zlb"));
    p.start(QStringLiteral("zlib-flate"), {QStringLiteral("-uncompress")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.readAllStandardOutput(), dir.read(QStringLiteral("facturas2024/B.RPT")));
    // An older PDF with the same base name in another letter case. The conversion has to replace
    // it: afterwards B.PDF is there and b.pdf is gone.
    dir.write(QStringLiteral("facturas2024/b.pdf"), "viejo");

    frmImprimirFacturas *w = abrirImagenes();
    ASSERT_EQ(elementos(w->List1), QStringList({"B.RPT", "c.rpt.zlb"}));
    marcar(w->List1, QStringLiteral("B.RPT"));
    marcar(w->List1, QStringLiteral("c.rpt.zlb"));
    // Leftovers of another report request. They must not show in the PDFs, and the query is empty
    // once the conversion is over.
    InformeSQL = QStringLiteral("SELECT 1");
    InformeTitulo = QStringLiteral("otro");
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    QTest::mouseClick(w->opcMenu[I::PasarPdf], Qt::LeftButton);
    // The PDF keeps the base name and gets the ending .PDF; from c.rpt.zlb both endings are taken
    // off.
    EXPECT_EQ(ficheros(), QStringList({"B.PDF", "B.RPT", "c.PDF", "c.rpt.zlb"}));
    // The compressed entry has to give the same text as the plain one. The stored 1234.5 is
    // printed as 1.234,50.
    for (const char *pdf : {"B.PDF", "c.PDF"})
        EXPECT_EQ(pdftotext(QString::fromLatin1(pdf)), QStringLiteral("Factura 57 Zapatería Ñandú 1.234,50")) << pdf;
    EXPECT_EQ(elementos(w->List2), QStringList({"B.PDF", "c.PDF"}));
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    EXPECT_TRUE(InformeSQL.isEmpty());
}

TEST_F(Conversion, OfTwoEntriesWithOneBaseTheLaterWinsAndDamagedOnesAreNamed)
{
    // Invoice 1 stays plain and invoice 2 is compressed under the same base name, so both lead to
    // B.PDF. The source otra.rpt is removed afterwards to keep it out of the list.
    guardada(QStringLiteral("B.RPT"), 1, QStringLiteral("PRIMERA"));
    guardada(QStringLiteral("otra.rpt"), 2, QStringLiteral("SEGUNDA"));
    comprimida(QStringLiteral("otra.rpt"), QStringLiteral("B.RPT.ZLB"));
    QFile::remove(carpeta + QStringLiteral("/otra.rpt"));
    // An entry that cannot be decompressed, with an older PDF beside it that has to survive the
    // attempt.
    dir.write(QStringLiteral("facturas2024/E.RPT.ZLB"), "no es zlib");
    dir.write(QStringLiteral("facturas2024/E.pdf"), "el anterior");
    frmImprimirFacturas *w = abrirImagenes();
    ASSERT_EQ(elementos(w->List1), QStringList({"B.RPT", "B.RPT.ZLB", "E.RPT.ZLB"}));
    for (const QString &e : elementos(w->List1))
        marcar(w->List1, e);
    // The message ends with a reason whose wording is not fixed here, so only the answer is queued
    // and the text is checked by its beginning.
    test::messageBoxes().answer(ui::vbOK);
    QTest::mouseClick(w->opcMenu[I::PasarPdf], Qt::LeftButton);
    // One box closes the whole run; the failed entry is reported inside it and not in a box of its
    // own.
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const QString cierre = test::messageBoxes().shown()[0].text;
    EXPECT_TRUE(cierre.startsWith(QStringLiteral("Proceso concluido\nNo se ha obtenido el PDF de:\n  E.RPT.ZLB: no se ha "
                                                 "podido descomprimir ("))) << cierre.toStdString();
    // B.RPT comes before B.RPT.ZLB in the list, so invoice 2 is written last and replaces invoice
    // 1.
    EXPECT_EQ(pdftotext(QStringLiteral("B.PDF")), QStringLiteral("Factura 2 SEGUNDA 1.234,50"));
    // No temporary file stays; a refused entry keeps the older PDF.
    EXPECT_EQ(ficheros(), QStringList({"B.PDF", "B.RPT", "B.RPT.ZLB", "E.RPT.ZLB", "E.pdf"}));
    EXPECT_EQ(dir.read(QStringLiteral("facturas2024/E.pdf")), QByteArray("el anterior"));

    test::messageBoxes().expect(QStringLiteral("No ha seleccionado ningún documento seleccionado"));
    // The conversion has filled the lists again, so no entry is marked any more.
    w->PasarAPDF();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Generar PDF"));
    test::messageBoxes().expect(QStringLiteral("Formato no admitido"));
    // A name that ends neither in .rpt nor in .rpt.zlb is refused: the method shows a critical box
    // and returns false.
    EXPECT_FALSE(w->ConvertirAPDF(QStringLiteral("nota.txt"), w->CarpetaAnio()));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Error en conversión a PDF"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
}

} // namespace
