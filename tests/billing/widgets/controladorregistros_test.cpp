// The record-window frame's pieces on their own: the action labels' hover mark and clicks,
// and the list/detail controller in its toolbar and find-box form (the client window's
// pages), over records the test keeps in memory.
#include "billing/widgets/controladorregistros.h"

#include "billing/data/programvalues.h"
#include "billing/widgets/panelacciones.h"
#include "tests/support/scripted.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using billing::AccionRegistro;
using billing::ControladorRegistros;
using billing::FilaRegistro;

// The hover mark is bold and underline together; a label with just one of them does not count as
// marked.
bool marcada(const QLabel *l) { return l->font().bold() && l->font().underline(); }

TEST(PanelAcciones, TheHoverMarkMovesWithThePointerAndStaysWhenItLeaves)
{
    QWidget ventana;
    ventana.resize(400, 300);
    auto *panel = new billing::PanelAcciones(&ventana);
    QSignalSpy clics(&panel->Acciones(), &billing::AccionesPrograma::accion);
    // Label 2 stays disabled for the whole test, so that both the hover and the click checks can
    // use it.
    panel->LblMenu(2)->setEnabled(false);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(panel->Icono(i)->pixmap().isNull()) << "an icon beside every label";

    // Without a position, mouseMove goes to the centre of the label.
    QTest::mouseMove(panel->LblMenu(1));
    EXPECT_TRUE(marcada(panel->LblMenu(1)));
    QTest::mouseMove(panel->LblMenu(3));
    EXPECT_TRUE(marcada(panel->LblMenu(3)));
    EXPECT_FALSE(marcada(panel->LblMenu(1))) << "taken from the label that had it";
    EXPECT_EQ(panel->Acciones().Resaltada(), 3);
    QTest::mouseMove(panel->LblMenu(2));
    EXPECT_EQ(panel->Acciones().Resaltada(), 3) << "a disabled label takes no mark";
    // A point near the bottom right corner of the 400 by 300 window, away from the labels.
    QTest::mouseMove(&ventana, QPoint(390, 290));
    EXPECT_EQ(panel->Acciones().Resaltada(), 3) << "leaving removes nothing";

    QTest::mouseClick(panel->LblMenu(2), Qt::LeftButton);
    EXPECT_EQ(clics.count(), 0) << "a disabled label ignores clicks";
    QTest::mouseClick(panel->LblMenu(4), Qt::LeftButton);
    ASSERT_EQ(clics.count(), 1);
    // The signal's argument is the index of the label, the same number LblMenu takes.
    EXPECT_EQ(clics.at(0).at(0).toInt(), 4);
}

// A page of the client window: toolbar, find box, heading and the host's status label.
class Pagina : public test::ScriptedTest {
protected:
    // Builds the page from the inside out: widgets first, then the toolbar wrapper, then the hooks
    // that join the controller to datos, and the controller last, since it takes all of them. The
    // signals are connected after that, and the window must be active at the end because the tests
    // send keys and check focus.
    void SetUp() override
    {
        auto *l = new QVBoxLayout(&ventana);
        barra = new QToolBar(&ventana);
        // The key text goes into the action's data as well as its caption. OTRA is an extra button
        // outside the five record actions, there to show that it is left alone.
        for (const char *clave : {"AÑADIR", "MODIFICAR", "ELIMINAR", "GRABAR", "SALIR", "OTRA"})
            barra->addAction(QString::fromUtf8(clave))->setData(QString::fromUtf8(clave));
        cabecera = new QLabel(&ventana);
        estado = new QLabel(&ventana);
        pestanas = new QTabWidget(&ventana);
        auto *pagina = new QWidget;
        auto *pl = new QVBoxLayout(pagina);
        lista = new billing::ListView(pagina);
        lista->addColumn(QStringLiteral("Obligación"));
        lista->addColumn(QStringLiteral("Vencimiento"));
        busqueda = new QLineEdit(pagina);
        pl->addWidget(lista);
        pl->addWidget(busqueda);
        pestanas->addTab(pagina, QStringLiteral("  Lista "));
        detalle = new QLineEdit;
        pestanas->addTab(detalle, QStringLiteral("  Detalle "));
        for (QWidget *w : {static_cast<QWidget *>(barra), static_cast<QWidget *>(cabecera),
                           static_cast<QWidget *>(pestanas), static_cast<QWidget *>(estado)})
            l->addWidget(w);
        mandos = std::make_unique<billing::BarraRegistro>(barra);

        billing::GanchosRegistros g;
        // The map is ordered by id, so with the starting records row 1 holds id 1, row 2 id 2 and
        // so on. The id travels as the row's key and comes back in the hooks below.
        g.registros = [this] {
            std::vector<FilaRegistro> f;
            for (const auto &[id, texto] : datos)
                f.push_back({texto, {QStringLiteral("Mensual")}, id, {}});
            return f;
        };
        // Removes the record from datos too, so the next fill of the list has one row less;
        // eliminadas keeps the order of the deletions.
        g.eliminar = [this](const QVariant &clave) {
            eliminadas << clave.toInt();
            datos.erase(clave.toInt());
        };
        g.vaciarDetalle = [this] { detalle->clear(); };
        g.llenarDetalle = [this](const QVariant &clave) {
            detalle->setText(datos[clave.toInt()]);
            // Must come after setText: a changed text fires textChanged, which reaches
            // CampoCambiado and enables saving. Without this line a record just loaded would look
            // edited.
            controlador->HabilitarGrabar(false);
        };
        g.guardarDetalle = [this](bool nuevo, const QVariant &clave) -> std::optional<QVariant> {
            // A new record gets an id clear of the starting ones: with four records stored it is
            // 14. An existing one is written back under its own key.
            const int id = nuevo ? int(datos.size()) + 10 : clave.toInt();
            datos[id] = detalle->text();
            return id;
        };
        g.preguntaGuardar = [](const QVariant &) { return QStringLiteral("¿Guardar?"); };
        g.primerCampo = [this] { return detalle; };
        // Stands for the host window's own save button, which has to follow GRABAR.
        g.grabarHabilitado = [this](bool si) { botonPrincipal = si; };
        ControladorRegistros::Controles c;
        c.ventana = &ventana;
        c.lista = lista;
        c.busqueda = busqueda;
        c.pestanas = pestanas;
        c.mandos = mandos.get();
        c.lblCuenta = cabecera;
        c.lblcadena = estado;
        // The window is the controller's parent and deletes it, so the fixture keeps a plain
        // pointer.
        controlador = new ControladorRegistros(billing::ConfiguracionDe(billing::MarcoRegistros::ObligacionesCliente),
                                               c, std::move(g), &ventana);
        QObject::connect(mandos.get(), &billing::BarraRegistro::accion, controlador, &ControladorRegistros::Ejecutar);
        // Connected for every change of the text, including those made by the hooks and not just
        // by typing.
        QObject::connect(detalle, &QLineEdit::textChanged, controlador, &ControladorRegistros::CampoCambiado);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // One digit for each record action, in the order of AccionRegistro, 1 when it is enabled; a
    // single string comparison then checks all five.
    QString disponibles() const
    {
        QString s;
        for (int i = 0; i < 5; ++i)
            s += mandos->habilitada(AccionRegistro(i)) ? u'1' : u'0';
        return s;
    }

    QWidget ventana;
    QToolBar *barra;
    QLabel *cabecera, *estado;
    QTabWidget *pestanas;
    billing::ListView *lista;
    QLineEdit *busqueda, *detalle;
    std::unique_ptr<billing::BarraRegistro> mandos;
    ControladorRegistros *controlador;
    std::map<int, QString> datos{{1, QStringLiteral("Renta")}, {2, QStringLiteral("IVA trimestral")},
                                 {3, QStringLiteral("Nóminas")}, {4, QStringLiteral("Retenciones IVA")}};
    QList<int> eliminadas;
    // Starts as true so that a false seen later must have come through the grabarHabilitado hook.
    bool botonPrincipal = true;
};

TEST_F(Pagina, TheHeadingCountsTheRowsAndTheToolbarFollowsTheStoredRecords)
{
    controlador->LlenarLista();
    EXPECT_EQ(cabecera->text(), QStringLiteral(" Relación de obligaciones (4)"));
    // The single 0 is GRABAR: nothing has been edited after a fill.
    EXPECT_EQ(disponibles(), QStringLiteral("11101"));
    EXPECT_FALSE(botonPrincipal) << "the host's save button follows GRABAR";
    EXPECT_TRUE(barra->actions().at(5)->isEnabled()) << "other buttons are not touched";
    datos.clear();
    controlador->LlenarLista();
    // With no rows the heading drops the count altogether instead of showing (0).
    EXPECT_EQ(cabecera->text(), QStringLiteral(" Relación de obligaciones"));
    EXPECT_EQ(disponibles(), QStringLiteral("10000")) << "only AÑADIR without rows";
    // Tab 1 is the detail, which has no record to show.
    EXPECT_FALSE(pestanas->isTabEnabled(1));
}

TEST_F(Pagina, EnterFindsFromTheFirstRowAndNothingFilters)
{
    controlador->LlenarLista();
    // Row 3 is selected to tell the two kinds of search apart: IVA is in rows 2 and 4, so a search
    // going on below the selection would stop at 4, while Enter has to stop at 2.
    lista->selectRow(3);
    busqueda->setFocus();
    QTest::keyClicks(busqueda, QStringLiteral("iva"));
    EXPECT_EQ(lista->rows(), 4) << "typing does not filter";
    QTest::keyClick(busqueda, Qt::Key_Return);
    EXPECT_EQ(busqueda->text(), QString());
    // The box is emptied, so the text in capitals is kept here for F3 to go on with.
    EXPECT_EQ(billing::TextoBuscado, QStringLiteral("IVA"));
    EXPECT_EQ(lista->selectedRow(), 2);
    EXPECT_TRUE(lista->hasFocus());
    EXPECT_EQ(estado->text(), QStringLiteral("Pulse F3 para siguiente resultado"));
    QTest::keyClick(lista, Qt::Key_F3);
    EXPECT_EQ(lista->selectedRow(), 4);
    // Queued before the key press, because the box opens while that key is being handled. Row 4 is
    // the last one, so nothing is left below it.
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de IVA."));
    QTest::keyClick(lista, Qt::Key_F3);
    // The end of the search leaves no row selected and takes the F3 hint away.
    EXPECT_EQ(lista->selectedRow(), 0);
    EXPECT_EQ(estado->text(), QString());
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(pestanas->currentIndex(), 0) << "Enter in the list does nothing here";
}

TEST_F(Pagina, DeleteKeyAndButtonsActOnTheSelectedRowsAndASaveKeepsTheDetail)
{
    controlador->LlenarLista();
    lista->selectRow(2);
    test::messageBoxes().expect(QStringLiteral("¿Desea eliminar los registros seleccionados?"), ui::vbYes);
    QTest::keyClick(lista, Qt::Key_Delete);
    // Row 2 carries id 2, and the count in the heading shows that the list was filled again after
    // the deletion.
    EXPECT_EQ(eliminadas, QList<int>{2});
    EXPECT_EQ(cabecera->text(), QStringLiteral(" Relación de obligaciones (3)"));
    lista->selectRow(0);
    barra->actions().at(2)->trigger();
    // The one box counted is the question from the Delete key above.
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u) << "no selection, no question";

    // Id 1 is still in the first row after id 2 has gone.
    lista->selectRow(1);
    barra->actions().at(1)->trigger(); // MODIFICAR
    ASSERT_EQ(pestanas->currentIndex(), 1);
    EXPECT_EQ(detalle->text(), QStringLiteral("Renta"));
    EXPECT_FALSE(mandos->habilitada(AccionRegistro::Grabar));
    detalle->setText(QStringLiteral("Renta anual"));
    // The new text went through textChanged and CampoCambiado to the hook. GRABAR has to be
    // enabled by now, since triggering a disabled action does nothing.
    EXPECT_TRUE(botonPrincipal);
    barra->actions().at(3)->trigger(); // GRABAR
    EXPECT_EQ(datos[1], QStringLiteral("Renta anual"));
    EXPECT_EQ(pestanas->currentIndex(), 1) << "the detail stays shown";
    EXPECT_FALSE(mandos->habilitada(AccionRegistro::Grabar));
    QTest::keyClick(detalle, Qt::Key_Escape);
    EXPECT_TRUE(ventana.isVisible()) << "Esc is the host window's";
}

} // namespace
