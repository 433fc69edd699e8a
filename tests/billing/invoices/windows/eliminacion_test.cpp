// Deleting invoices from the issued-invoices window over a real database and real folders:
// the question, the rows and files that go and those that stay (the PDF copy of a number
// goes with its last invoice), what a run still owed for it, the refused twin, another
// year, cancel and no selection, a failure in the middle of an invoice, the payments on
// account; and the PDF copy of the detail page.
#include "tests/billing/invoices/windows/ventanafacturas.h"

#include "billing/invoices/nombrespdffacturas.h"
#include "platform/fs/paths.h"
#include "platform/ui/messagebox.h"
#include "tests/billing/invoices/nombrespdfprueba.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace {

using test::F;
using test::FrmFacturasEmitidas;

// Compared with the message box as a whole, so a change of wording or of the line break in the
// window has to be made here too.
const QString kPregunta = QStringLiteral("Va a eliminar las facturas seleccionadas. Los albaranes facturados "
                                         "figurarán de nuevo como pendientes de facturar\n¿Confirma la acción?");

// Every test starts from five invoices of February 2024 with their delivery notes, archive images
// and e-mail copies. They are chosen so that a number, a client or a series alone is not enough to
// tell what belongs to an invoice.
class Eliminacion : public test::Ventana {
protected:
    void SetUp() override
    {
        // Comes first because the statements below already use the main database.
        test::Ventana::SetUp();
        auto &bd = billing::BdPrincipal;
        test::Cliente(bd, 42, QStringLiteral("Cliente 42"));
        test::Cliente(bd, 43, QStringLiteral("Cliente 43"));
        test::Cliente(bd, 99, QStringLiteral("Cliente 99"));
        // Number 15 belongs to two different clients, 42 and 99, so their notes can be told apart.
        // Number 20 belongs twice to client 42, in two series, and there they cannot.
        const test::DatosFactura facturas[] = {
            {15, QStringLiteral("A "), {2024, 2, 3}, 42, QStringLiteral("100")},
            {16, QStringLiteral("B "), {2024, 2, 4}, 43, QStringLiteral("200")},
            {15, QStringLiteral(" "), {2024, 2, 3}, 99, QStringLiteral("300")},
            {20, QStringLiteral(" "), {2024, 2, 10}, 42, QStringLiteral("400")},
            {20, QStringLiteral("A "), {2024, 2, 11}, 42, QStringLiteral("500")},
        };
        for (const auto &f : facturas)
            test::Factura(bd, 2024, f);
        // Gives 15 of series A a payment on account of 20, which leads to the second message when
        // it is deleted.
        bd.execute(QStringLiteral("UPDATE Facturas2024 SET ACuenta = 20 WHERE IdFactura = 15 AND Serie = 'A '"));
        // A note holds the client and the number of its invoice but no series. Those of type "H"
        // are deleted with the invoice, and the others become pending again.
        const struct {
            qint32 cliente, factura;
            const char *tipo;
        } notas[] = {{42, 15, ""}, {42, 15, "H"}, {99, 15, ""}, {43, 16, ""}, {43, 16, "H"}, {42, 20, ""}};
        for (const auto &n : notas)
            bd.execute(QStringLiteral("INSERT INTO Albaranes2024 (IdCliente, Fecha, Texto, Importe, Facturado, "
                                      "IdFactura, Tipo) VALUES (?, '2024-02-01', 'nota', 10, -1, ?, ?)"),
                       {n.cliente, n.factura, QString::fromLatin1(n.tipo)});
        // Besides the plain images there are some special names: one of series "a" with another
        // date, which still belongs to 15 of series A; the Fac files, which carry a number and no
        // series; and an .rpt, which is not a PDF and must stay.
        for (const QString &f : {test::NombreImagen("A", 15, {2024, 2, 3}), test::NombreImagen("a", 15, {2024, 1, 10}),
                                 test::NombreImagen({}, 15, {2024, 2, 3}, QStringLiteral("C99 CLIENTE 99")),
                                 test::NombreImagen("B", 16, {2024, 2, 4}), test::NombreImagen("A", 20, {2024, 2, 11}),
                                 QStringLiteral("Fac000015.PDF"), QStringLiteral("Fac000016.PDF"),
                                 QStringLiteral("A_000015_20240203_x.rpt")})
            dir.write(QStringLiteral("Facturas2024/") + f, "%PDF");
        // The copies are named by client, date and number. Invoice 15 of client 42 has two, one of
        // them marked as sent, and both must go with it.
        for (const QString &f : {test::NombreCopiaCorreo(42, {2024, 2, 3}, 15), test::NombreCopiaCorreo(42, {2024, 2, 3}, 15, true),
                                 test::NombreCopiaCorreo(99, {2024, 2, 3}, 15), test::NombreCopiaCorreo(43, {2024, 2, 4}, 16)})
            dir.write(QStringLiteral("FacturasPorEmail/2024/") + f, "%PDF");
    }
    void TearDown() override
    {
        // The reader of the names is shared by the whole program and one test removes it, so it is
        // put back here for the tests that follow.
        billing::InstalarNombresPdf(std::make_unique<billing::NombresPdfFacturacion>());
        test::Ventana::TearDown();
    }

    FrmFacturasEmitidas *abrirFebrero()
    {
        FrmFacturasEmitidas *w = abrir();
        // The five invoices are dated in February, so the tab of that month lists them all.
        w->SSTab2->setCurrentIndex(1);
        return w;
    }
    // Selects the rows with these tags, as clicks with Ctrl held do.
    static void seleccionar(FrmFacturasEmitidas *w, const QStringList &etiquetas)
    {
        // Rows are counted from 1. Only the first match is made the current row, because making a
        // later one current could drop those already selected; the rest are just marked.
        w->ListView1->clearSelection();
        bool primera = true;
        for (int i = 1; i <= w->ListView1->rows(); ++i) {
            if (!etiquetas.contains(w->ListView1->tag(i).toString()))
                continue;
            if (primera)
                w->ListView1->setCurrentItem(w->ListView1->row(i));
            w->ListView1->row(i)->setSelected(true);
            primera = false;
        }
    }
    // Plain files sorted by name, so that lists can be compared directly. A folder that does not
    // exist gives an empty list, the same as an emptied one.
    QStringList ficheros(const QString &carpeta) const
    {
        return QDir(dir.file(carpeta)).entryList(QDir::Files, QDir::Name);
    }
    // One line for each note in the order they were inserted. A NULL number is written as the word
    // null, since it would otherwise look like an empty text.
    QString notas() const
    {
        return sqlite3(QStringLiteral("SELECT IdCliente, Facturado, IFNULL(IdFactura, 'null'), Tipo FROM Albaranes2024 "
                                      "ORDER BY IdAlbaran"));
    }
};

TEST_F(Eliminacion, TwoSelectedInvoicesGoWithTheirNotesAndFilesAfterOneQuestion)
{
    FrmFacturasEmitidas *w = abrirFebrero();
    // Checked before selecting: a tag missing from the list would be passed over in silence by
    // seleccionar.
    ASSERT_EQ(etiquetas(w), QStringList({"15#", "20#", "15#A", "20#A", "16#B"}));
    seleccionar(w, {"15#A", "16#B"});
    // The answers have to be prepared before the click, because the boxes open while it is being
    // handled. They are expected in this order.
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Las entregas a cuenta que descontaban las facturas eliminadas siguen "
                                               "marcadas como facturadas:\n  000015 de la serie A: 20,00"));
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown()[0].icon, ui::vbExclamation);
    EXPECT_EQ(test::messageBoxes().shown()[0].buttons, ui::vbOKCancel);
    // One question for both invoices and one notice about the payment, nothing more.
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u);

    // The brackets make the stored blanks of the series visible. Number 15 without series stays,
    // since only the one of series A was selected.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura || '[' || Serie || ']' FROM Facturas2024 ORDER BY IdFactura, Serie")),
              QStringLiteral("15[ ]\n20[ ]\n20[A ]"));
    // The fee lines go, the other notes of the client and number are pending again.
    EXPECT_EQ(notas(), QStringLiteral("42|0|null|\n99|-1|15|\n43|0|null|\n42|-1|20|"));
    // Both images of 15 in series A are gone, the one named with a small letter included.
    // Fac000016.PDF went with the only invoice 16, while Fac000015.PDF stays because 15 without
    // series still exists.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2024")),
              QStringList({"000015_20240203_C99 CLIENTE 99.PDF", "A_000015_20240203_x.rpt", "A_000020_20240211_B1 CLIENTE.PDF",
                           "Fac000015.PDF"}));
    // Of the two copies for number 15 of client 42 neither is left, and the one of client 99
    // remains although its number and date are the same.
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2024")), QStringList({"000099_20240203_000015_P.PDF"}));
    // One refill, without the deleted invoices.
    EXPECT_EQ(etiquetas(w), QStringList({"15#", "20#", "20#A"}));
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("3 registros"));
}

// A run killed after its commit still owed files of the invoice: they are struck off with
// it, and the copy it had not put in place goes too.
TEST_F(Eliminacion, WhatARunStillOwesForTheInvoiceGoesWithIt)
{
    // Two entries are for invoice 16, one of them with the series in small letters, and both must
    // be struck off. The third, of invoice 20, shows that the others are left alone.
    for (const auto &[clase, fichero, numero, serie] :
         {std::tuple{"IMAGEN", "Facturas2024/B_000016_20240204_B1 CLIENTE.PDF", 16, "B"},
          std::tuple{"COPIA", "Facturas2024/Fac000016.PDF", 16, "b"},
          std::tuple{"IMAGEN", "Facturas2024/A_000020_20240211_B1 CLIENTE.PDF", 20, "A"}})
        billing::BdPrincipal.execute(QStringLiteral("INSERT INTO FICHEROSPENDIENTES (Proceso, Clase, Fichero, "
                                                    "TablaFacturas, IdFactura, Serie) VALUES (1, ?, ?, 'Facturas2024', "
                                                    "?, ?)"),
                                     {QString::fromUtf8(clase), QString::fromUtf8(fichero), numero, QString::fromUtf8(serie)});
    // The copy under its temporary name, as it stands before it is put in place.
    dir.write(QStringLiteral("Facturas2024/Fac000016.PDF.TMP"), "%PDF");
    FrmFacturasEmitidas *w = abrirFebrero();
    seleccionar(w, {"16#B"});
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    // The entry of series "b" went as well, so the series is matched without regard to case here
    // too.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura || Serie FROM FICHEROSPENDIENTES")), QStringLiteral("20A"));
    EXPECT_FALSE(ficheros(QStringLiteral("Facturas2024")).contains(QStringLiteral("Fac000016.PDF.TMP")));
    // Removed together with the temporary file, while the copy of number 15 checked below is not
    // touched.
    EXPECT_FALSE(ficheros(QStringLiteral("Facturas2024")).contains(QStringLiteral("Fac000016.PDF")));
    EXPECT_TRUE(ficheros(QStringLiteral("Facturas2024")).contains(QStringLiteral("Fac000015.PDF")));
}

TEST_F(Eliminacion, AnInvoiceSharingNumberAndClientWithAnotherSeriesIsRefused)
{
    FrmFacturasEmitidas *w = abrirFebrero();
    // The refused invoice stands before 16 in the list, so the test also shows that a refusal does
    // not stop the ones after it.
    seleccionar(w, {"20#", "16#B"});
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    // Client 42 has a single note for number 20, and nothing in it says whether it belongs to the
    // invoice without series or to that of series A. The message names the twin that prevents the
    // deletion.
    test::messageBoxes().expect(QStringLiteral("La factura 000020 sin serie no se ha eliminado: la factura 000020 de la "
                                               "serie A del mismo cliente tiene el mismo número y sus albaranes no se "
                                               "distinguen de los suyos."));
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura || '[' || Serie || ']' FROM Facturas2024 ORDER BY IdFactura, Serie")),
              QStringLiteral("15[ ]\n15[A ]\n20[ ]\n20[A ]"));
    // The note of number 20 is still invoiced, and those of 16 were handled as usual: one pending
    // again, the "H" one deleted.
    EXPECT_EQ(notas(), QStringLiteral("42|-1|15|\n42|-1|15|H\n99|-1|15|\n43|0|null|\n42|-1|20|"));
    EXPECT_TRUE(ficheros(QStringLiteral("Facturas2024")).contains(QStringLiteral("A_000020_20240211_B1 CLIENTE.PDF")));
}

TEST_F(Eliminacion, CancelAndNoSelectionDeleteNothing)
{
    FrmFacturasEmitidas *w = abrirFebrero();
    // The dump holds the whole content of the database, so a change in any table would show in the
    // comparison below.
    const QString antes = sqlite3(QStringLiteral(".dump"));
    const QStringList archivo = ficheros(QStringLiteral("Facturas2024"));
    seleccionar(w, {"15#A"});
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    w->ListView1->clearSelection();
    // Clearing the selection leaves the current row as it was, so that has to be dropped too for
    // nothing at all to be chosen.
    w->ListView1->setCurrentItem(nullptr);
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    // Only the cancelled click asked. Without a selection the window does not even put the
    // question.
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(sqlite3(QStringLiteral(".dump")), antes);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2024")), archivo);
    EXPECT_EQ(w->ListView1->rows(), 5);
}

TEST_F(Eliminacion, AFailureInTheMiddleOfAnInvoiceRollsItBackAndStops)
{
    // Makes the deletion of just this row fail inside the database, with a text that can be
    // recognised in the message shown to the user.
    billing::BdPrincipal.execute(QStringLiteral("CREATE TRIGGER fallo BEFORE DELETE ON Facturas2024 WHEN "
                                                "OLD.IdFactura = 15 AND OLD.Serie = 'A ' "
                                                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    // Moves 15 without series to a client that has no notes, so deleting it changes none of them
    // and the full list below can be compared with the starting one.
    billing::BdPrincipal.execute(QStringLiteral("UPDATE Facturas2024 SET IdCliente = 98 WHERE IdFactura = 15 AND Serie = ' '"));
    FrmFacturasEmitidas *w = abrirFebrero();
    // The invoices are handled in list order, 15 without series, then 15 of series A, then 16,
    // whatever the order written here.
    seleccionar(w, {"15#", "16#B", "15#A"});
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    // The wording of the second box is not fixed beforehand, only its answer; the text is examined
    // afterwards.
    test::messageBoxes().answer(ui::vbOK);
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    // Stops the test if there was no second box, since the next line reads it by its index.
    ASSERT_EQ(test::messageBoxes().shown().size(), 2u);
    const QString error = test::messageBoxes().shown()[1].text;
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido eliminar la factura 000015 de la serie A"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("disco lleno")));
    // 15 without series went before the failure; 15 of series A is whole; 16 was not reached.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura || '[' || Serie || ']' FROM Facturas2024 ORDER BY IdFactura, Serie")),
              QStringLiteral("15[A ]\n16[B ]\n20[ ]\n20[A ]"));
    // The "H" note of client 42 is here again and the other is still invoiced, so whatever had
    // been done for 15 of series A was undone as a whole.
    EXPECT_EQ(notas(), QStringLiteral("42|-1|15|\n42|-1|15|H\n99|-1|15|\n43|-1|16|\n43|-1|16|H\n42|-1|20|"));
    EXPECT_TRUE(ficheros(QStringLiteral("FacturasPorEmail/2024")).contains(test::NombreCopiaCorreo(43, {2024, 2, 4}, 16)));
    // The list was filled again in spite of the failure and no longer shows the invoice that did
    // go.
    EXPECT_EQ(w->ListView1->rows(), 4);
}

TEST_F(Eliminacion, AnEarlierYearsTabWorksOnThatYear)
{
    auto &bd = billing::BdPrincipal;
    test::Factura(bd, 2023, {15, QStringLiteral("A "), {2023, 2, 3}, 42, QStringLiteral("100")});
    bd.execute(QStringLiteral("INSERT INTO Albaranes2023 (IdCliente, Facturado, IdFactura) VALUES (42, -1, 15)"));
    // The folder is written in small letters here and with a capital elsewhere; the window has to
    // find it either way.
    dir.write(QStringLiteral("facturas2023/") + test::NombreImagen("A", 15, {2023, 2, 3}), "%PDF");
    dir.write(QStringLiteral("FacturasPorEmail/2023/") + test::NombreCopiaCorreo(42, {2023, 2, 3}, 15), "%PDF");
    FrmFacturasEmitidas *w = abrirFebrero();
    // The second tab is the earlier year. The month stays on February, which is also the date of
    // this invoice.
    w->SSTab1->setCurrentIndex(1);
    // Number, series, client, day and month are the same as for an invoice of 2024, so only the
    // year keeps the two apart.
    ASSERT_EQ(etiquetas(w), QStringList({"15#A"}));
    seleccionar(w, {"15#A"});
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    QTest::mouseClick(w->LblMenu[F::Eliminar], Qt::LeftButton);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM Facturas2023")), QStringLiteral("0"));
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Facturado, IFNULL(IdFactura, 'null') FROM Albaranes2023")),
              QStringLiteral("0|null"));
    // An empty list shows that the image was found in the folder with the small letter and
    // deleted.
    EXPECT_EQ(ficheros(QStringLiteral("facturas2023")), QStringList());
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2023")), QStringList());
    // The 2024 invoice of the same number and series stays, with its files.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM Facturas2024 WHERE IdFactura = 15")), QStringLiteral("2"));
    // All four copies of 2024 are left, including the two whose names differ from the deleted one
    // only in the year and the sent mark.
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2024")).size(), 4);
}

TEST_F(Eliminacion, WithoutAReaderOfTheNamesNothingIsDeletedOrOffered)
{
    // Without a reader the program cannot tell which files belong to an invoice, so deleting is
    // switched off while editing stays available.
    billing::InstalarNombresPdf(nullptr);
    FrmFacturasEmitidas *w = abrirFebrero();
    EXPECT_FALSE(w->LblMenu[F::Eliminar]->isEnabled());
    EXPECT_TRUE(w->LblMenu[F::Modificar]->isEnabled());
    seleccionar(w, {"15#A"});
    w->MostrarPestana(F::PestanaDetalle);
    // The label is hidden although 15 of series A has an image in the folder, because its name
    // cannot be read.
    EXPECT_TRUE(w->LblMenu[F::VerCopia]->isHidden());
}

// The copy of the detail page.
class Copia : public Eliminacion {
protected:
    FrmFacturasEmitidas *w = nullptr;
    void SetUp() override
    {
        // Takes the clients and the window from the other fixture, then replaces its invoices and
        // archive images with a set of its own.
        Eliminacion::SetUp();
        auto &bd = billing::BdPrincipal;
        bd.execute(QStringLiteral("DELETE FROM Facturas2024"));
        // The whole folder goes, not just its files, because it is created again below in
        // capitals. Where case matters, the two would otherwise exist side by side.
        QDir(dir.file(QStringLiteral("Facturas2024"))).removeRecursively();
        const test::DatosFactura facturas[] = {
            {7, QStringLiteral(" "), {2024, 3, 5}, 42, QStringLiteral("1")},
            {7, QStringLiteral("B "), {2024, 3, 5}, 43, QStringLiteral("2")},
            {8, QStringLiteral("*"), {2024, 3, 6}, 42, QStringLiteral("3")},
            {9, QStringLiteral("A "), {2024, 3, 7}, 42, QStringLiteral("4")},
        };
        for (const auto &f : facturas)
            test::Factura(bd, 2024, f);
        // Number 7 has one image for each of its two invoices. Number 8 has images of series X and
        // of none, but not of its own series. Number 9 has two, written in reverse order so that
        // the first by name is not the first created.
        for (const QString &f : {test::NombreImagen({}, 7, {2024, 3, 5}, QStringLiteral("X SIN SERIE")),
                                 test::NombreImagen("B", 7, {2024, 3, 5}, QStringLiteral("Y DE LA B")),
                                 test::NombreImagen("X", 8, {2024, 3, 6}), test::NombreImagen({}, 8, {2024, 3, 6}),
                                 test::NombreImagen("A", 9, {2024, 3, 7}, QStringLiteral("2 SEGUNDA")),
                                 test::NombreImagen("A", 9, {2024, 3, 7}, QStringLiteral("1 PRIMERA"))})
            dir.write(QStringLiteral("FACTURAS2024/") + f, "%PDF");
        // Opened last, when the invoices and files are already in place.
        w = abrir();
    }
    // Shows the invoice with the tag in the detail page and follows "Ver copia de factura"
    // when it is offered; the path opened, or "" when the label is hidden.
    QString ver(const QString &etiqueta)
    {
        // The detail page shows the invoice selected in the list, so each call goes back there
        // first; this also makes the page look for the copy again.
        w->MostrarPestana(F::PestanaLista);
        seleccionar(w, {etiqueta});
        w->MostrarPestana(F::PestanaDetalle);
        if (w->LblMenu[F::VerCopia]->isHidden())
            return {};
        // Counted before the click, so that an earlier call of ver in the same test is not taken
        // for this one.
        const size_t antes = test::shell().opened.size();
        QTest::mouseClick(w->LblMenu[F::VerCopia], Qt::LeftButton);
        EXPECT_EQ(test::shell().opened.size(), antes + 1);
        return QFileInfo(test::shell().opened.back().toLocalFile()).fileName();
    }
};

TEST_F(Copia, OpensTheInvoicesOwnArchivedImage)
{
    EXPECT_EQ(ver(QStringLiteral("7#")), QStringLiteral("000007_20240305_X SIN SERIE.PDF"));
    EXPECT_EQ(ver(QStringLiteral("7#B")), QStringLiteral("B_000007_20240305_Y DE LA B.PDF"));
    EXPECT_TRUE(QFileInfo(test::shell().opened.back().toLocalFile()).isAbsolute());
    // The copy is handed to the system to open as a document; no program is started for it.
    EXPECT_EQ(test::shell().started.size(), 0u);
    // A stored "*" is a series, not a wildcard: neither the X image nor the one without series.
    EXPECT_EQ(ver(QStringLiteral("8#*")), QString());
    // An image whose name really begins with an asterisk, which is then the one that matches.
    dir.write(QStringLiteral("FACTURAS2024/*_000008_20240306_MIA.PDF"), "%PDF");
    EXPECT_EQ(ver(QStringLiteral("8#*")), QStringLiteral("*_000008_20240306_MIA.PDF"));
    // Of two matches, the first name in sorted order.
    EXPECT_EQ(ver(QStringLiteral("9#A")), QStringLiteral("A_000009_20240307_1 PRIMERA.PDF"));
}

TEST_F(Copia, TheLabelShowsOnlyWhileACopyExists)
{
    EXPECT_FALSE(ver(QStringLiteral("7#")).isEmpty());
    // Removed behind the window's back. The next call shows the detail page again, and the label
    // has to follow what is in the folder at that moment.
    QFile::remove(dir.file(QStringLiteral("FACTURAS2024/") + test::NombreImagen({}, 7, {2024, 3, 5}, QStringLiteral("X SIN SERIE"))));
    EXPECT_EQ(ver(QStringLiteral("7#")), QString());
}

} // namespace
