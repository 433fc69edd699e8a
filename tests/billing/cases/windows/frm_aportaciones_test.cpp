// The payments on account of a case file, opened from the case-file detail of the client
// window and driven with keys over a SQLite fixture.
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include "billing/cases/windows/frm_aportaciones.h"
#include "billing/data/versionfila.h"
#include "tests/support/modal.h"

#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using billing::ControladorRegistros;
using billing::frm_aportaciones;

// Opens the payments window from a case file's detail and works it with keys and toolbar buttons
// while it is modal. The steps are handed over before the click that opens it, run inside that
// click, and must close the window so that the test can go on. What was stored is then read from
// the database, past the window's own list. A message box has to be announced before the action
// that raises it.
class Aportaciones : public test::ClientesExpedientes {
protected:
    void SetUp() override
    {
        ClientesExpedientes::SetUp();
        clientes(2);
        // The two payments of client 1 in case file 1 go in with the later date first, so the list
        // shows that it sorts. The other two differ in the client or in the case file alone, and
        // neither may appear.
        datos(QStringLiteral(
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie, Descripcion) VALUES (1, 1, 1, '2024', 'Renta');"
            "INSERT INTO APORTACIONES (idCliente, idExpediente, Fecha, Motivo, Importe) VALUES "
            "(1, 1, '2024-03-05', 'Segunda ', 1234.5), (1, 1, '2024-03-01', 'primera ', 0.5), "
            "(2, 1, '2024-03-02', 'De otro ', 7), (1, 2, '2024-03-02', 'Otro expediente ', 9);"));
    }
    // Leaves the detail of client 1's first case file open, which pagos() needs for its button.
    void abrirDetalle()
    {
        abrir();
        expedientesDe(1);
        dobleClic(px().LvEx, 1);
        ASSERT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaDetalle);
    }
    // Opens the payments window; `pasos` drives it (the window must be closed by them).
    void pagos(std::function<void(frm_aportaciones &)> pasos)
    {
        // Without this flag a window that never opened would leave the checks in `pasos` unrun and
        // the test green.
        bool visto = false;
        test::whenModal(QStringLiteral("frm_aportaciones"), [&](QWidget *w) {
            visto = true;
            pasos(*static_cast<frm_aportaciones *>(w));
        });
        QTest::mouseClick(detalle().cmdAportaciones, Qt::LeftButton);
        EXPECT_TRUE(visto);
    }
    static void pulsar(frm_aportaciones &p, const char *clave) { p.boton(QString::fromUtf8(clave))->trigger(); }
    // The key goes to the widget that has the focus, as a user's would, because hiding the fields
    // can move the focus elsewhere. `w` serves only when nothing has it.
    static void teclas(QWidget *w, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    }
    // Rows come in the order they were entered, not by date as in the list. The brackets make the
    // closing blank of the reason visible.
    QString guardadas()
    {
        return sqlite(QStringLiteral("SELECT group_concat(Fecha || '|[' || Motivo || ']|' || Importe, ' / ') FROM "
                                     "(SELECT * FROM APORTACIONES WHERE idCliente = 1 AND idExpediente = 1 ORDER BY Idaportacion)"));
    }
};

TEST_F(Aportaciones, TheListEditingAndTheKeys)
{
    abrirDetalle();
    pagos([this](frm_aportaciones &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Pagos a cuenta"));
        // The later date was entered first, yet it is listed second. The other client's 7 and the
        // other case file's 9 are missing.
        EXPECT_EQ(filasDe(p.ListView1), (QStringList{"01/03/2024|primera |0,50", "05/03/2024|Segunda |1.234,50"}));
        EXPECT_EQ(p.ListView1->columnAlignment(3), Qt::AlignRight);
        EXPECT_FALSE(p.PanelVisible());
        test::messageBoxes().expect(QStringLiteral("Primero debe seleccionar un registro"));
        pulsar(p, "EDITAR");
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("aviso"));

        fila(p.ListView1, 2);
        pulsar(p, "EDITAR");
        ASSERT_TRUE(p.PanelVisible());
        // For editing, the date loses its separators and century, and the reason comes in capitals
        // without its closing blank.
        EXPECT_EQ(billing::ValorCampo(p.Velnod1[0]), QStringLiteral("050324"));
        EXPECT_EQ(billing::ValorCampo(p.Velnod1[1]), QStringLiteral("SEGUNDA"));
        // Compared as a number, so zeros in front of the text make no difference.
        EXPECT_EQ(p.Velnod1[2]->value().toString().toDouble(), 1234.5);
        EXPECT_FALSE(p.boton(QStringLiteral("GRABAR"))->isEnabled());
        QTest::keyClick(p.Velnod1[0], Qt::Key_F9);
        EXPECT_TRUE(p.PanelVisible()) << "F9 without a change does nothing";
        // Saved unchanged but for a new amount: the reason is kept in capitals.
        teclear(p.Velnod1[2], QStringLiteral("1300"));
        QTest::keyClick(p.Velnod1[2], Qt::Key_F9);
        EXPECT_FALSE(p.PanelVisible());
        // This payment is opened and left with Esc. Its reason stays in small letters in the
        // database, which shows that opening it for editing writes nothing.
        fila(p.ListView1, 1);
        pulsar(p, "EDITAR");
        EXPECT_EQ(p.Velnod1[2]->value().toString().toDouble(), 0.5);
        teclas(&p, Qt::Key_Escape);
        EXPECT_FALSE(p.PanelVisible()) << "Esc hides the fields";
        teclas(&p, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible()) << "and closes the window next";
    });
    EXPECT_EQ(guardadas(), QStringLiteral("2024-03-05|[SEGUNDA ]|1300 / 2024-03-01|[primera ]|0.5"));
    // The detail's total is 1300 + 0.50, without the payments of the other client and the other
    // case file.
    EXPECT_EQ(campo(4)->visualText().trimmed(), QStringLiteral("1.300,50")) << "the detail refreshed";
}

TEST_F(Aportaciones, NewPaymentsTheirChecksAndDeletion)
{
    // Only this client's payments in this case file go; the two foreign rows stay in the table.
    datos(QStringLiteral("DELETE FROM APORTACIONES WHERE idCliente = 1 AND idExpediente = 1;"));
    abrirDetalle();
    pagos([this](frm_aportaciones &p) {
        pulsar(p, "NUEVO");
        ASSERT_TRUE(p.PanelVisible());
        pulsar(p, "ELIMINAR"); // right after NUEVO: nothing
        teclear(p.Velnod1[1], QStringLiteral("Sin fecha ni importe"));
        // Date and amount are still empty. The refusal leaves the fields open, so the steps below
        // fill them in and save the same payment.
        test::messageBoxes().expect(QStringLiteral("Ha de cumplimentar todos los campos"));
        QTest::keyClick(p.Velnod1[1], Qt::Key_F9);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
        teclear(p.Velnod1[0], QStringLiteral("150324"));
        // The reason is held to 20 characters, so "Provisión para notar" is stored with no room
        // for the closing blank that "Tasas " gets.
        teclear(p.Velnod1[1], QStringLiteral("Provisión para notaría y registro"));
        teclear(p.Velnod1[2], QStringLiteral("150.5"));
        QTest::keyClick(p.Velnod1[2], Qt::Key_F9);
        EXPECT_FALSE(p.PanelVisible());
        pulsar(p, "NUEVO");
        teclear(p.Velnod1[0], QStringLiteral("160324"));
        teclear(p.Velnod1[1], QStringLiteral("Tasas"));
        teclear(p.Velnod1[2], QStringLiteral("20"));
        pulsar(p, "GRABAR");
        EXPECT_EQ(filasDe(p.ListView1),
                  (QStringList{"15/03/2024|Provisión para notar|150,50", "16/03/2024|Tasas |20,00"}));
        fila(p.ListView1, 2);
        pulsar(p, "ELIMINAR"); // no question
        EXPECT_EQ(p.ListView1->rows(), 1);
        pulsar(p, "SALIR");
    });
    EXPECT_EQ(guardadas(), QStringLiteral("2024-03-15|[Provisión para notar]|150.5"));
}

TEST_F(Aportaciones, ANewCaseFileIsStoredBeforeItsPaymentsAndANegativeAmountReadsBack)
{
    abrir();
    expedientesDe(1);
    toolEx("AÑADIR")->trigger();
    teclear(campo(1), QStringLiteral("Nuevo con pagos"));
    // The case file has been typed but not saved. Opening its payments has to store it first,
    // since each payment carries the key of its case file.
    pagos([this](frm_aportaciones &p) {
        pulsar(p, "NUEVO");
        teclear(p.Velnod1[0], QStringLiteral("010324"));
        teclear(p.Velnod1[1], QStringLiteral("Devolución"));
        teclear(p.Velnod1[2], QStringLiteral("-150.5"));
        pulsar(p, "GRABAR");
        // The new case file gets key 2, and the fixture already holds a payment of 2 March for
        // that key. The one just entered is dated 1 March, so it is row 1.
        fila(p.ListView1, 1);
        pulsar(p, "EDITAR");
        EXPECT_EQ(p.Velnod1[2]->value().toString().toDouble(), -150.5) << "read back exactly";
        // Saving again with only the reason changed shows that -150.5 survives being read into the
        // field and written back.
        teclear(p.Velnod1[1], QStringLiteral("Devolución parcial"));
        pulsar(p, "GRABAR");
        pulsar(p, "SALIR");
    });
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Id, Numero, Descripcion FROM EXPEDIENTES WHERE Id <> 1")),
              QStringLiteral("2|2|Nuevo con pagos"));
    // The condition on the amount leaves out the fixture's own payment of 9 under the same client
    // and case file.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT idCliente, idExpediente, Motivo, Importe FROM APORTACIONES WHERE Importe < 0")),
              QStringLiteral("1|2|Devolución parcial |-150.5"));
    EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente 2/2024"));
    EXPECT_EQ(px().LvEx->rows(), 2) << "listed on the page";
}

TEST_F(Aportaciones, ChangesOfTheCaseFileAreSavedWhenThePaymentsClose)
{
    abrirDetalle();
    teclear(campo(1), QStringLiteral("Renta cambiada"));
    // The window is opened and closed with no payment touched, so whatever gets stored comes from
    // the case file's own pending change.
    pagos([](frm_aportaciones &p) { pulsar(p, "SALIR"); });
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM EXPEDIENTES")), QStringLiteral("Renta cambiada"));
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(billing::IdClienteActual, 1);
}

} // namespace

namespace {

TEST_F(Aportaciones, APaymentAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    abrirDetalle();
    pagos([this](frm_aportaciones &p) {
        fila(p.ListView1, 2);
        pulsar(p, "EDITAR");
        ASSERT_TRUE(p.PanelVisible());
        teclear(p.Velnod1[2], QStringLiteral("1300"));
        // Runs while the fields are open, after the window has read the row. The row is found by
        // its stored amount, as the 1300 typed is not saved yet.
        sqlite(QStringLiteral("UPDATE APORTACIONES SET Motivo = 'Cambiado ' WHERE Importe = 1234.5"));
        // No: nothing written, the fields keep what was typed and the mark.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        QTest::keyClick(p.Velnod1[2], Qt::Key_F9);
        EXPECT_TRUE(p.PanelVisible());
        EXPECT_TRUE(p.boton(QStringLiteral("GRABAR"))->isEnabled());
        EXPECT_EQ(p.Velnod1[2]->value().toString().toDouble(), 1300);
        // Yes: the stored payment is shown again.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
        QTest::keyClick(p.Velnod1[2], Qt::Key_F9);
        EXPECT_TRUE(p.PanelVisible());
        // The typed 1300 is dropped, and the other seat's reason shows in capitals like any reason
        // being edited.
        EXPECT_EQ(billing::ValorCampo(p.Velnod1[1]), QStringLiteral("CAMBIADO"));
        EXPECT_EQ(p.Velnod1[2]->value().toString().toDouble(), 1234.5);
        // The first Esc hides the fields and the second closes the window, which lets pagos()
        // return.
        teclas(&p, Qt::Key_Escape);
        teclas(&p, Qt::Key_Escape);
    });
    EXPECT_EQ(guardadas(), QStringLiteral("2024-03-05|[Cambiado ]|1234.5 / 2024-03-01|[primera ]|0.5"));
}

} // namespace
