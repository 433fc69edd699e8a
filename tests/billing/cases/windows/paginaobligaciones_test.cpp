// The client window's obligations page driven with keys and clicks over a SQLite fixture, the
// pickers scripted: headings and toolbar, the joins, the note rule, saving, the page's keys and
// the refusals.
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include "tests/support/scriptedpickers.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::ControladorRegistros;

// The pickers are replaced by scripted ones, so a test names the choice in advance and no dialog
// has to be driven. The catalogue texts end in a space on purpose of the checks, which compare
// list and detail texts with that space kept.
class PaginaObligaciones : public test::ClientesExpedientes {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base one must be called here, before
        // the statements that need its database.
        ClientesExpedientes::SetUp();
        pickers = test::installScriptedPickers();
        clientes(2);
        datos(QStringLiteral("INSERT INTO OBLIGACIONES (IdObligacion, Descripcion) VALUES "
                             "(7, 'IVA trimestral '), (8, 'Renta '), (9, 'Sociedades ');"));
    }
    void obligaciones(int cliente, const QString &filas)
    {
        // The rows go in first and then each # becomes the client's id: for client 1, "(#, 7, 'T',
        // 'a ')" turns into "(1, 7, 'T', 'a ')". A note given here therefore cannot contain a # of
        // its own.
        datos(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) VALUES %1;")
                  .replace(QStringLiteral("%1"), filas)
                  .replace(QStringLiteral("#"), QString::number(cliente)));
    }
    void abrirEn(int filaCliente)
    {
        // The order matters: the client is loaded before the page is shown. Rows for the list must
        // be stored before this call, as later ones show only after another load.
        abrir();
        clic(filaCliente);
        pagina(pc::Obligaciones);
    }
    // Picks an obligation and an accrual code with the pickers.
    void elegir(const char *codigo, const char *descripcion, const char *clave, const char *texto)
    {
        // Each choice is scripted before the click that opens its picker, obligation first and
        // accrual code second. The pending events are then processed, so focus and toolbar have
        // settled when the test looks at them.
        pickers->choose(QString::fromUtf8(codigo), QString::fromUtf8(descripcion));
        QTest::mouseClick(po().cmdBuscarObligacion, Qt::LeftButton);
        pickers->choose(QString::fromUtf8(clave), QString::fromUtf8(texto));
        QTest::mouseClick(po().cmdBuscarDevengo, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString guardadas()
    {
        // The brackets make the space at the end of a note visible in the comparison.
        return sqlite(QStringLiteral(
            "SELECT IdCliente, IdObligacion, Devengo, '[' || Nota || ']' FROM CLIOBLIGACIONES ORDER BY IdCliObligacion"));
    }
    test::ScriptedPickers *pickers = nullptr;
};

TEST_F(PaginaObligaciones, HeadingsToolbarAndTheJoinedList)
{
    // Four rows are stored but three are listed: 'ZZ' matches no accrual code, so the join leaves
    // that row out. The others show the text of their code, T as "Trimestral", A as "Anual" and 3
    // as "En marzo".
    obligaciones(1, QStringLiteral("(#, 7, 'T', 'a '), (#, 8, 'A', 'b '), (#, 9, '3', 'c '), (#, 7, 'ZZ', 'd ')"));
    abrirEn(1);
    EXPECT_EQ(po().Label10->text(), QStringLiteral(" Relación de obligaciones (3)"));
    EXPECT_EQ(filasDe(po().LvObliga),
              (QStringList{"IVA trimestral |Trimestral", "Renta |Anual", "Sociedades |En marzo"}));
    for (const char *k : {"AÑADIR", "MODIFICAR", "ELIMINAR", "SALIR"})
        EXPECT_TRUE(toolObliga(k)->isEnabled()) << k;
    EXPECT_FALSE(toolObliga("GRABAR")->isEnabled());
    EXPECT_TRUE(po().ToolObliga->isVisible());

    // A catalogue deletion hides the rows that use it.
    datos(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = 8"));
    clic(1);
    pagina(pc::Obligaciones);
    EXPECT_EQ(po().Label10->text(), QStringLiteral(" Relación de obligaciones (2)"));

    clic(2); // no obligations
    pagina(pc::Obligaciones);
    EXPECT_EQ(po().Label10->text(), QStringLiteral(" Relación de obligaciones"));
    EXPECT_TRUE(toolObliga("AÑADIR")->isEnabled());
    // SALIR is disabled too when the list is empty, unlike on the case-file page, where it stays
    // enabled.
    for (const char *k : {"MODIFICAR", "ELIMINAR", "GRABAR", "SALIR"})
        EXPECT_FALSE(toolObliga(k)->isEnabled()) << k;
    EXPECT_FALSE(po().StabObliga->isTabEnabled(1));
    // The rows missing from the list are only hidden: all four are still stored after the
    // catalogue deletion.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIOBLIGACIONES")), QStringLiteral("4"));
}

TEST_F(PaginaObligaciones, ANewObligationSavedTwiceIsOneRow)
{
    abrirEn(1);
    toolObliga("AÑADIR")->trigger();
    EXPECT_EQ(po().StabObliga->currentIndex(), ControladorRegistros::kPestanaDetalle);
    EXPECT_EQ(po().lbldetalle->text(), QStringLiteral("Detalle de la obligación"));
    // Both code fields are disabled for typing, so the pickers are the way to fill them.
    EXPECT_FALSE(po().Velnod1obli[0]->isEnabled());
    EXPECT_FALSE(po().Velnod1obli[1]->isEnabled());
    EXPECT_FALSE(toolObliga("GRABAR")->isEnabled());
    elegir("7", "IVA trimestral ", "T", "Trimestral");
    EXPECT_TRUE(toolObliga("GRABAR")->isEnabled()) << "picking is an edit";
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(po().Velnod1obli[0]->infoText(), QStringLiteral("IVA trimestral "));
    EXPECT_EQ(po().Velnod1obli[1]->infoText(), QStringLiteral("Trimestral"));
    EXPECT_EQ(QApplication::focusWidget(), po().txtobli2);
    escribir(QString(80, u'n'));
    tecla(Qt::Key_F9);
    // Of the 80 characters typed 59 are kept and a space is added, 60 in all. The second save
    // below gives the same text, so saving again neither adds another space nor cuts off one more
    // character.
    EXPECT_EQ(guardadas(), QStringLiteral("1|7|T|[") + QString(59, u'n') + QStringLiteral(" ]"));
    EXPECT_FALSE(toolObliga("GRABAR")->isEnabled());
    EXPECT_EQ(po().StabObliga->currentIndex(), ControladorRegistros::kPestanaDetalle) << "the detail stays";
    // The key is read from the table because the heading shows it after the save; until then the
    // heading has no number.
    const QString clave = sqlite(QStringLiteral("SELECT IdCliObligacion FROM CLIOBLIGACIONES"));
    EXPECT_EQ(po().lbldetalle->text(), QStringLiteral("Detalle de obligación ") + clave);
    // Saved again: the same row, edited.
    elegir("9", "Sociedades ", "A", "Anual");
    toolObliga("GRABAR")->trigger();
    EXPECT_EQ(guardadas(), QStringLiteral("1|9|A|[") + QString(59, u'n') + QStringLiteral(" ]"));

    // Back to the list: the row is listed; opening it loads it without an edit.
    pestana(po().StabObliga, 0);
    EXPECT_EQ(filasDe(po().LvObliga), QStringList{"Sociedades |Anual"});
    dobleClic(po().LvObliga, 1);
    EXPECT_EQ(po().Velnod1obli[0]->infoText(), QStringLiteral("Sociedades "));
    EXPECT_FALSE(toolObliga("GRABAR")->isEnabled());
    EXPECT_FALSE(grabarActivo());
}

TEST_F(PaginaObligaciones, ASaveWithoutObligationOrAccrualCodeIsRefused)
{
    abrirEn(1);
    // The Insert key starts a new obligation on this page.
    enfocar(po().LvObliga);
    tecla(Qt::Key_Insert);
    ASSERT_EQ(po().StabObliga->currentIndex(), ControladorRegistros::kPestanaDetalle);
    enfocar(po().txtobli2);
    // The note makes this an edit, without which F9 would save nothing and no refusal would
    // appear. Obligation and accrual code are both missing, so the message names both; once the
    // obligation is picked, it names just the accrual code.
    escribir(QStringLiteral("nota"));
    test::messageBoxes().expect(QStringLiteral("Seleccione la obligación y el vencimiento antes de grabar."));
    tecla(Qt::Key_F9);
    pickers->choose(QStringLiteral("7"), QStringLiteral("IVA trimestral "));
    QTest::mouseClick(po().cmdBuscarObligacion, Qt::LeftButton);
    test::messageBoxes().expect(QStringLiteral("Seleccione el vencimiento antes de grabar."));
    toolObliga("GRABAR")->trigger();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Aviso"));
    // A code beyond the 16-bit column is refused, not wrapped.
    elegir("40000", "Lejana", "T", "Trimestral");
    test::messageBoxes().expect(
        QStringLiteral("El código de obligación 40000 es mayor que 32767: no puede asignarse a un cliente."));
    toolObliga("GRABAR")->trigger();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIOBLIGACIONES")), QStringLiteral("0"));
    EXPECT_TRUE(toolObliga("GRABAR")->isEnabled()) << "the edits stay to be completed";
}

TEST_F(PaginaObligaciones, EveryClientLoadShowsTheListAndDropsTheDetail)
{
    obligaciones(1, QStringLiteral("(#, 7, 'T', 'del uno ')"));
    obligaciones(2, QStringLiteral("(#, 8, 'A', 'del dos ')"));
    abrirEn(1);
    dobleClic(po().LvObliga, 1);
    enfocar(po().txtobli2);
    escribir(QStringLiteral(" cambiada"));
    // Leaving page 5 asks nothing; the client load shows the list of the new client.
    pagina(pc::Ficha);
    // The edited note is given up without a question, unlike on the case-file page. The stored
    // "del uno " at the end shows that it was not saved silently either.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    clic(2);
    pagina(pc::Obligaciones);
    EXPECT_EQ(po().StabObliga->currentIndex(), ControladorRegistros::kPestanaLista);
    EXPECT_EQ(filasDe(po().LvObliga), QStringList{"Renta |Anual"});
    EXPECT_FALSE(toolObliga("GRABAR")->isEnabled());
    EXPECT_EQ(guardadas(), QStringLiteral("1|7|T|[del uno ]\n2|8|A|[del dos ]"));
}

TEST_F(PaginaObligaciones, SavingARowDeletedMeanwhileWritesNothing)
{
    obligaciones(1, QStringLiteral("(#, 7, 'T', 'a '), (#, 8, 'A', 'b ')"));
    abrirEn(1);
    dobleClic(po().LvObliga, 1);
    elegir("9", "Sociedades ", "A", "Anual");
    // Obligation 7 is the row open in the detail. The new picks are not stored as a fresh row;
    // after the message the page goes back to the list, which holds just the remaining obligation.
    datos(QStringLiteral("DELETE FROM CLIOBLIGACIONES WHERE IdObligacion = 7"));
    test::messageBoxes().expect(QStringLiteral("El registro seleccionado no existe"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(guardadas(), QStringLiteral("1|8|A|[b ]"));
    EXPECT_EQ(po().StabObliga->currentIndex(), ControladorRegistros::kPestanaLista);
    EXPECT_EQ(filasDe(po().LvObliga), QStringList{"Renta |Anual"});
}

TEST_F(PaginaObligaciones, EnterSearchesDescriptionsAndAccrualTexts)
{
    datos(QStringLiteral("INSERT INTO OBLIGACIONES (IdObligacion, Descripcion) VALUES (10, 'Retenciones IVA ');"));
    // Listed in this order, row 1 has no "iva" in it, row 2 begins with it and row 3 ends with it,
    // so a match may stand anywhere in the description and in either case.
    obligaciones(1, QStringLiteral("(#, 8, 'A', ''), (#, 7, 'T', ''), (#, 10, 'M', '')"));
    abrirEn(1);
    enfocar(po().TxtBusquedaObliga);
    escribir(QStringLiteral("iva"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(po().LvObliga->selectedRow(), 2);
    EXPECT_EQ(po().lblcadena->text(), QStringLiteral("Pulse F3 para siguiente resultado"));
    tecla(Qt::Key_F3);
    EXPECT_EQ(po().LvObliga->selectedRow(), 3);
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de IVA."));
    tecla(Qt::Key_F3);
    EXPECT_EQ(po().LvObliga->selectedRow(), 0);
    EXPECT_TRUE(po().lblcadena->text().isEmpty());
    // The accrual text is searched too.
    enfocar(po().TxtBusquedaObliga);
    escribir(QStringLiteral("anual"));
    tecla(Qt::Key_Return);
    // "anual" is not in the description "Renta " but in the accrual text beside it, so this match
    // can come only from the second column.
    EXPECT_EQ(po().LvObliga->selectedRow(), 1);
}

} // namespace

namespace {

TEST_F(PaginaObligaciones, ThePagesKeysDeleteAndClose)
{
    obligaciones(1, QStringLiteral("(#, 7, 'T', ''), (#, 8, 'A', '')"));
    abrirEn(1);
    fila(po().LvObliga, 2);
    test::messageBoxes().expect(QStringLiteral("¿Desea eliminar los registros seleccionados?"), ui::vbYes);
    tecla(Qt::Key_Delete);
    // The same question carries the information icon on the case-file page; here it has the
    // question icon.
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbQuestion);
    EXPECT_EQ(filasDe(po().LvObliga), QStringList{"IVA trimestral |Trimestral"});
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdObligacion FROM CLIOBLIGACIONES")), QStringLiteral("7"));
    // F9 with nothing changed saves nothing; Esc closes the client window.
    tecla(Qt::Key_F9);
    // As on the case-file page, the pointer clears itself when the window is destroyed, and the
    // deferred deletion is delivered by hand before the check.
    QPointer<billing::FrmClientes> ventana(v);
    tecla(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
}

} // namespace
