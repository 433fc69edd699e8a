// The fee conversion and the mass fee window as the program runs them: opened modally from
// the main window's menu over the real database with the client window open on its fees page,
// whose grid shows at once what they changed; the division stored at ten-thousandths and
// shown with two decimals, its question naming the factor as typed.
#include "billing/fees/windows/frmconvertirhonorarios.h"
#include "billing/fees/windows/frmhonorariomasivo.h"
#include "billing/fees/windows/paginahonorarios.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "control/windows/velnod.h"
#include "tests/billing/clients/windows/ventanaclientes.h"
#include "tests/support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

// Runs both fee windows from the main menu against one client holding a single monthly fee of 100.
// A test calls abrir() first and then selects the fees page, since rejilla() reads that page's
// live grid. Whatever happens in a modal window is scripted with whenModal before the menu entry
// is triggered, because the trigger does not return until that window closes.
class ConvertirDesdeMenu : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        clientes(1);
        // Concept 3 starts with a fee and concept 8 without one, so the mass creation can add 8
        // and the deletion can then remove 3 and leave 8 as the single row.
        datos(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas'), (8, 'Contabilidad');"
                             "INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido) "
                             "VALUES (1, 3, 'M', 100, 0);"));
    }
    const billing::PaginaHonorarios &pag() const
    {
        // Needs the client window open. The page is looked up through v at each call, so no
        // reference to it is kept while the window is reopened.
        return *dynamic_cast<billing::PaginaHonorarios *>(v->pagina(pc::Honorarios));
    }
    // The grid's concept and amount columns.
    QStringList rejilla() const
    {
        // Cells are read as displayed, not as stored: the fee of 100 gives "Nóminas|100,00".
        QStringList r;
        for (int i = 0; i < pag().Flex->rowCount(); ++i)
            r << pag().Flex->item(i, 1)->text() + u'|' + pag().Flex->item(i, 3)->text();
        return r;
    }
    static void menu(const char *entrada)
    {
        // A failed assertion here leaves this helper but not the test that called it, so callers
        // still have to check that their window was shown.
        QAction *a = billing::MDIForm1::actual()->entrada(QString::fromUtf8(entrada));
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
    }
};

TEST_F(ConvertirDesdeMenu, TheFeesPageShowsAMassCreationAndDeletionAtOnce)
{
    abrir();
    v->SeleccionarPagina(pc::Honorarios);
    ASSERT_EQ(rejilla(), QStringList({"Nóminas|100,00"}));
    // The expectations inside the callback would be skipped unnoticed if the window never opened;
    // this flag proves that they ran.
    bool mostrada = false;
    test::whenModal(QStringLiteral("FrmHonorarioMasivo"), [&](QWidget *w) {
        mostrada = true;
        auto *m = static_cast<billing::FrmHonorarioMasivo *>(w);
        m->TxtConcepto->setFocus();
        QTest::keyClicks(m->TxtConcepto, QStringLiteral("8"));
        m->txtImporte->setFocus();
        QTest::keyClicks(m->txtImporte, QStringLiteral("25,50"));
        m->lvClientes->setChecked(1, true);
        // Both boxes are queued before the click, since the question and the closing notice appear
        // while click() is still running.
        test::messageBoxes().expect(
            QStringLiteral("¿Desea crear el honorario indicado en todas las empresas seleccionadas?"), ui::vbYes);
        test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
        m->cmdAceptar->click();
        // Checked before cmdCancelar, so it is accepting that refreshes the grid behind, not
        // closing the window.
        EXPECT_EQ(rejilla(), QStringList({"Nóminas|100,00", "Contabilidad|25,50"})) << "while the window is open";
        m->cmdCancelar->click();
    });
    menu("mnu_honorarios_masivo");
    ASSERT_TRUE(mostrada);
    EXPECT_EQ(pag().Label4->text(), QStringLiteral(" Relación de honorarios (2)"));

    // No flag is needed this time: if the window failed to open, the grid would still hold two
    // rows and the comparison after the menu call would fail.
    test::whenModal(QStringLiteral("FrmHonorarioMasivo"), [&](QWidget *w) {
        auto *m = static_cast<billing::FrmHonorarioMasivo *>(w);
        // The deletion tab has its own concept box, client list and button: Text1, ListView1 and
        // Command2.
        m->SSTab1->setCurrentIndex(billing::FrmHonorarioMasivo::kEliminar);
        m->Text1->setFocus();
        QTest::keyClicks(m->Text1, QStringLiteral("3"));
        m->ListView1->setChecked(1, true);
        test::messageBoxes().expect(
            QStringLiteral("¿Desea eliminar el honorario indicado en todas las empresas seleccionadas?"), ui::vbYes);
        test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
        m->Command2->click();
        m->cmdCancelar->click();
    });
    menu("mnu_honorarios_masivo");
    EXPECT_EQ(rejilla(), QStringList({"Contabilidad|25,50"}));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdConcepto || '|' || Importe FROM HONORARIOS")), QStringLiteral("8|25.5"));
}

TEST_F(ConvertirDesdeMenu, DividingByThreeStoresTenThousandthsAndTheGridShowsCents)
{
    abrir();
    v->SeleccionarPagina(pc::Honorarios);
    bool mostrada = false;
    test::whenModal(QStringLiteral("frmConvertirHonorarios"), [&](QWidget *w) {
        mostrada = true;
        // This v hides the fixture's v, the client window, until the end of the callback.
        auto *v = static_cast<billing::frmConvertirHonorarios *>(w);
        // The second option selects division, which the question below confirms with "dividirá".
        v->Option2[1]->click();
        v->Velnod1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(v->Velnod1, QStringLiteral("3"));
        test::messageBoxes().expect(QStringLiteral("Va a proceder a la actualización de la tabla de honorarios para "
                                                   "los clientes seleccionados\nEl proceso que afectará a varios "
                                                   "registros dividirá los honorarios actuales por 3"),
                                    ui::vbOK);
        test::messageBoxes().expect(QStringLiteral("Proceso finalizado"));
        v->cmdAceptar->click();
        v->cmdCancelar->click();
    });
    QAction *entrada = billing::MDIForm1::actual()->entrada(QStringLiteral("mnuConvertir"));
    ASSERT_TRUE(entrada && entrada->isEnabled());
    entrada->trigger();
    EXPECT_TRUE(mostrada);
    // 100 / 3 is kept to four decimals, 33.3333, while the grid rounds the same value to 33,33.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM HONORARIOS")), QStringLiteral("33.3333"));
    EXPECT_EQ(rejilla(), QStringList({"Nóminas|33,33"})) << "the open window shows it";
    // A reopened window has to load its grid again, so the two decimals are shown to come from the
    // stored 33.3333.
    reabrir();
    v->SeleccionarPagina(pc::Honorarios);
    const auto *pagina = dynamic_cast<billing::PaginaHonorarios *>(v->pagina(pc::Honorarios));
    ASSERT_TRUE(pagina && pagina->Flex->item(0, 3));
    EXPECT_EQ(pagina->Flex->item(0, 3)->text(), QStringLiteral("33,33"));
}

} // namespace
