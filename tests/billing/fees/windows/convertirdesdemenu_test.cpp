// The fee conversion as the program runs it: opened modally from the main window's menu over
// the real database, its division stored at ten-thousandths and shown by the fee page's grid
// with two decimals.
#include "billing/fees/windows/frmconvertirhonorarios.h"
#include "billing/fees/windows/paginahonorarios.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "control/windows/velnod.h"
#include "tests/billing/clients/windows/ventanaclientes.h"
#include "tests/support/modal.h"

#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

class ConvertirDesdeMenu : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        clientes(1);
        datos(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas');"
                             "INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido) "
                             "VALUES (1, 3, 'M', 100, 0);"));
    }
};

TEST_F(ConvertirDesdeMenu, DividingByThreeStoresTenThousandthsAndTheGridShowsCents)
{
    abrir();
    bool mostrada = false;
    test::whenModal(QStringLiteral("frmConvertirHonorarios"), [&](QWidget *w) {
        mostrada = true;
        auto *v = static_cast<billing::frmConvertirHonorarios *>(w);
        v->Option2[1]->click();
        v->Velnod1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(v->Velnod1, QStringLiteral("3"));
        test::messageBoxes().answer(ui::vbOK);
        test::messageBoxes().expect(QStringLiteral("Proceso finalizado"));
        v->cmdAceptar->click();
        v->cmdCancelar->click();
    });
    QAction *entrada = billing::MDIForm1::actual()->entrada(QStringLiteral("mnuConvertir"));
    ASSERT_TRUE(entrada && entrada->isEnabled());
    entrada->trigger();
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM HONORARIOS")), QStringLiteral("33.3333"));
    reabrir();
    v->SeleccionarPagina(pc::Honorarios);
    const auto *pagina = dynamic_cast<billing::PaginaHonorarios *>(v->pagina(pc::Honorarios));
    ASSERT_TRUE(pagina && pagina->Flex->item(0, 3));
    EXPECT_EQ(pagina->Flex->item(0, 3)->text(), QStringLiteral("33,33"));
}

} // namespace
