// The issued-invoices window driven with keys and clicks over a real database, inside the
// main window's frame: the load on the clock's month, year and month changes, the search
// box, reselection by position, column sorting, the selection filter of the main window's
// popup menu, the enabled states and the hand-offs to the chart and the grouped view.
#include "tests/billing/invoices/windows/ventanafacturas.h"

namespace {

using test::F;
using test::FrmFacturasEmitidas;
using test::Ventana;
using test::gConsultas;
using test::gGraficos;

TEST_F(Ventana, OpensOnTheWorkingYearAndTheClocksMonth)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Facturas emitidas"));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(w->SSTab1->tabText(k), QStringLiteral("   %1   ").arg(2024 - k));
    EXPECT_EQ(w->SSTab2->count(), 13);
    EXPECT_EQ(w->SSTab2->tabText(2), QStringLiteral("  MAR  "));
    EXPECT_EQ(w->SSTab2->tabText(12), QStringLiteral("TODOS"));
    EXPECT_EQ(w->SSTab2->currentIndex(), 2);
    // Each entry is number#series. The rows come by series and then by number, and invoice 5,
    // whose series is blank, comes first.
    EXPECT_EQ(etiquetas(w), QStringList({"5#", "1#A", "2#A", "1#B", "8#B", "7#x"}));
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("6 registros"));
    // The series lines cover the whole year, while the sum covers the rows listed. Invoice 3 of
    // April (40,00) counts in series A, 100,00 + 250,50 + 40,00 = 390,50, and invoice 6 of May
    // (-20,00) in the rest, 60,00 - 20,00 = 40,00. So the lines add up to 1.445,75 and the six
    // March rows to 1.425,75.
    EXPECT_EQ(w->lblcadena->text(),
              QStringLiteral("Total serie x : 10,00\nTotal serie B : 1.005,25\nTotal serie A : 390,50\nTotal resto: 40,00\n\n"
                             "Suma total: 1.425,75     "));
    EXPECT_EQ(w->lblFiltro->text(), QString());
    // Rows of this list count from 1, so 0 means that no row is selected after opening.
    EXPECT_EQ(w->ListView1->selectedRow(), 0);
    EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
    EXPECT_TRUE(w->LblMenu[F::Nuevo]->isHidden());
    EXPECT_FALSE(habilitada(w, F::Nuevo));
    EXPECT_TRUE(habilitada(w, F::Salir));
    // The load's width is raised to the minimum.
    EXPECT_EQ(w->width(), ui::twipsToPixelsX(11490));
    // The global table name follows the working year, not the year tab: the next test still finds
    // Facturas2024 with the 2023 tab chosen.
    EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas2024"));
}

TEST_F(Ventana, AYearChangeOnTheDetailPageReturnsToTheListAndDropsTheFilter)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    // Row 2 is invoice 1 of series A. The right click picks the cell whose value the menu entry
    // then filters by.
    clicEnCelda(w, 2, billing::ColCliente, Qt::RightButton);
    elegir("mnu_filtro_por_seleccion");
    ASSERT_EQ(w->ValorFiltro, QStringLiteral("García López, Ana"));
    // A month change refills the list and keeps the filter.
    w->SSTab2->setCurrentIndex(3);
    // Invoice 3 has no existing client, which is why the grouped view leaves it out, and still it
    // is listed. The refill loads April without applying the filter; only the stored value
    // survives.
    EXPECT_EQ(etiquetas(w), QStringList({"3#A"}));
    EXPECT_EQ(w->ValorFiltro, QStringLiteral("García López, Ana"));
    w->SSTab2->setCurrentIndex(2);

    clicEnCelda(w, 1, 1, Qt::LeftButton);
    QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {},
                       w->ListView1->visualItemRect(w->ListView1->row(1)).center());
    ASSERT_EQ(w->sTab->currentIndex(), F::PestanaDetalle);
    // The year is changed while the detail page is showing, so the return to the list has to come
    // from the change itself.
    w->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
    EXPECT_EQ(etiquetas(w), QStringList({"1#A"}));
    // The 2023 invoice is García's too, so the list would look the same with the filter applied.
    // The emptied value is what shows that the filter was dropped.
    EXPECT_EQ(w->ValorFiltro, QString());
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("1 registros"));
    EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas2024"));
}

TEST_F(Ventana, AYearChangeEmptiesTheSearchBox)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    // The match ignores case, and the label shows the search text in capitals.
    QTest::keyClicks(w->TxtBusqueda, QStringLiteral("garc"));
    EXPECT_EQ(etiquetas(w), QStringList({"5#", "1#A"}));
    EXPECT_EQ(w->lblFiltro->text(), QStringLiteral("Filtrado por:\nGARC"));
    w->SSTab1->setCurrentIndex(1);
    // Invoice 1 of 2023 would match "garc" as well, so the proof lies in the empty box and the
    // empty label, not in the rows.
    EXPECT_EQ(w->TxtBusqueda->text(), QString());
    EXPECT_EQ(etiquetas(w), QStringList({"1#A"}));
    EXPECT_EQ(w->lblFiltro->text(), QString());
}

TEST_F(Ventana, TheSearchBoxRefillsAtEveryKeystroke)
{
    facturasDeMuestra();
    // "Agrupar" can only be enabled with a grouped view registered, which a check further down
    // depends on.
    registrar("FrmFlex3");
    FrmFacturasEmitidas *w = abrir();
    // A character typed into the list goes to the search box.
    w->ListView1->setFocus();
    QTest::keyClick(w->ListView1, 'b');
    EXPECT_TRUE(w->TxtBusqueda->hasFocus());
    EXPECT_EQ(w->TxtBusqueda->text(), QStringLiteral("b"));
    // The cursor stands behind the forwarded letter, so the next key is appended and the box goes
    // from "b" to "bz".
    EXPECT_EQ(w->TxtBusqueda->cursorPosition(), 1);
    // The search covers more than the client: 2, 8 and 7 are Bea Ruiz's, while 1#B belongs to
    // zapatería ñandú and matches by its series.
    EXPECT_EQ(etiquetas(w), QStringList({"2#A", "1#B", "8#B", "7#x"}));
    QTest::keyClick(w->TxtBusqueda, 'z');
    EXPECT_EQ(etiquetas(w), QStringList());
    // Nothing matches, but the period has invoices: labels enabled, totals written.
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("0 registros"));
    // Only the end is compared, since series lines can stand before the sum.
    EXPECT_TRUE(w->lblcadena->text().endsWith(QStringLiteral("\n\nSuma total: 0,00     ")));
    EXPECT_TRUE(habilitada(w, F::Agrupar));
    EXPECT_TRUE(habilitada(w, F::Salir));
    EXPECT_TRUE(w->detalleHabilitado());
    QTest::keyClick(w->TxtBusqueda, Qt::Key_Backspace);
    EXPECT_EQ(w->ListView1->rows(), 4);
    // "+" empties the box and shows the whole period.
    w->TxtBusqueda->selectAll();
    QTest::keyClick(w->TxtBusqueda, '+');
    EXPECT_EQ(w->TxtBusqueda->text(), QString());
    EXPECT_EQ(w->ListView1->rows(), 6);
    // Down moves to the list.
    QTest::keyClick(w->TxtBusqueda, Qt::Key_Down);
    EXPECT_TRUE(w->ListView1->hasFocus());
}

TEST_F(Ventana, F3NarrowsTheListFromItsCopy)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    // With its signals blocked the box takes the text without the refill of a keystroke, so what
    // follows is the work of F3 alone.
    w->TxtBusqueda->blockSignals(true);
    w->TxtBusqueda->setText(QStringLiteral("bea"));
    w->TxtBusqueda->blockSignals(false);
    w->ListView1->setFocus();
    QTest::keyClick(w->ListView1, Qt::Key_F3);
    EXPECT_EQ(etiquetas(w), QStringList({"2#A", "8#B", "7#x"}));
    // 250,50 + 5,25 + 10,00 = 265,75. Narrowing writes the sum without any series lines and leaves
    // the counter at the six rows of the last fill.
    EXPECT_EQ(w->lblcadena->text(), QStringLiteral("Suma total: 265,75     "));
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("6 registros"));
    EXPECT_TRUE(w->TxtBusqueda->hasFocus());
    w->TxtBusqueda->blockSignals(true);
    w->TxtBusqueda->clear();
    w->TxtBusqueda->blockSignals(false);
    // F3 works from the search box as well, and an empty text brings all six rows back.
    QTest::keyClick(w->TxtBusqueda, Qt::Key_F3);
    EXPECT_EQ(w->ListView1->rows(), 6);
}

TEST_F(Ventana, ARefillSelectsTheRowAtTheSamePosition)
{
    test::Cliente(billing::BdPrincipal, 1, QStringLiteral("Cliente"));
    int numero = 0;
    // The numbers run on across the months: January has 1 to 30, February 31 to 40 and April 41 to
    // 80. March, the opening month, stays empty.
    for (auto [mes, filas] : {std::pair{1, 30}, std::pair{2, 10}, std::pair{4, 40}})
        for (int i = 0; i < filas; ++i)
            test::Factura(billing::BdPrincipal, 2024, {++numero, QStringLiteral("A "), {2024, mes, 1}, 1, QStringLiteral("1")});
    FrmFacturasEmitidas *w = abrir();
    w->SSTab2->setCurrentIndex(0);
    ASSERT_EQ(w->ListView1->rows(), 30);
    w->ListView1->selectRow(25);
    w->SSTab2->setCurrentIndex(1);
    EXPECT_EQ(w->ListView1->rows(), 10);
    // The selection is kept by position, and ten rows have no row 25, so nothing is selected.
    EXPECT_EQ(w->ListView1->selectedRow(), 0);
    w->SSTab2->setCurrentIndex(0);
    w->ListView1->selectRow(25);
    w->SSTab2->setCurrentIndex(3);
    EXPECT_EQ(w->ListView1->rows(), 40);
    EXPECT_EQ(w->ListView1->selectedRow(), 25);
    // Row 25 of April is invoice 40 + 25 = 65, shown with six digits.
    EXPECT_EQ(w->ListView1->rowText(25), QStringLiteral("000065"));
}

TEST_F(Ventana, SortsByTheKeyColumnsAndTogglesTheDirection)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    w->SSTab2->setCurrentIndex(12); // TODOS
    clicEnCabecera(w, billing::ColImporte);
    // The first click sorts downwards and by value: as text, "1.000,00" would come after "250,50".
    EXPECT_EQ(columna(w, billing::ColImporte),
              QStringList({"1.000,00", "250,50", "100,00", "60,00", "40,00", "10,00", "5,25", "-20,00"}));
    clicEnCabecera(w, billing::ColImporte);
    EXPECT_EQ(columna(w, billing::ColImporte),
              QStringList({"-20,00", "5,25", "10,00", "40,00", "60,00", "100,00", "250,50", "1.000,00"}));
    // The direction switches at every click, also on another column; dates by year, month, day.
    clicEnCabecera(w, billing::ColFecha);
    // The third click goes downwards again. As text "28/03/2024" would come before "01/05/2024";
    // here May precedes April and March.
    EXPECT_EQ(columna(w, billing::ColFecha),
              QStringList({"01/05/2024", "02/04/2024", "28/03/2024", "20/03/2024", "15/03/2024", "10/03/2024",
                           "07/03/2024", "05/03/2024"}));
    // Later fills come out in that order.
    w->SSTab2->setCurrentIndex(2);
    EXPECT_EQ(columna(w, billing::ColFecha),
              QStringList({"28/03/2024", "20/03/2024", "15/03/2024", "10/03/2024", "07/03/2024", "05/03/2024"}));
    clicEnCabecera(w, billing::ColCliente);
    EXPECT_EQ(columna(w, billing::ColCliente),
              QStringList({"Bea Ruiz", "Bea Ruiz", "Bea Ruiz", "García López, Ana", "García López, Ana",
                           "zapatería ñandú"}));
}

TEST_F(Ventana, TheSelectionFilterOfThePopupMenu)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    // The action stays the same object; a right click on a cell rewrites its text with that cell's
    // value.
    QAction *filtro = principal->entrada(QStringLiteral("mnu_filtro_por_seleccion"));
    clicEnCelda(w, 3, billing::ColCliente, Qt::RightButton);
    EXPECT_EQ(w->ListView1->selectedRow(), 3);
    EXPECT_EQ(filtro->text(), QStringLiteral("Filtrar por Bea Ruiz"));
    EXPECT_TRUE(principal->menu(QStringLiteral("mnu_opciones"))->isVisible());
    elegir("mnu_filtro_por_seleccion");
    EXPECT_EQ(etiquetas(w), QStringList({"2#A", "8#B", "7#x"}));
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("Filtrado por Bea Ruiz  "));
    EXPECT_EQ(w->lblcadena->text(), QStringLiteral("Suma total: 265,75     "));
    // The pending box is locked while the filter is set and is released when the filter is removed
    // at the end.
    EXPECT_FALSE(w->chkPendientes->isEnabled());
    EXPECT_EQ(w->ValorFiltro, QStringLiteral("Bea Ruiz"));

    // Filters stack: the series cell carries its blank.
    clicEnCelda(w, 2, billing::ColSerie, Qt::RightButton);
    EXPECT_EQ(filtro->text(), QStringLiteral("Filtrar por B "));
    elegir("mnu_filtro_por_seleccion");
    // The second filter works on the rows left by the first: 1#B is of series B too, but it does
    // not come back.
    EXPECT_EQ(etiquetas(w), QStringList({"8#B"}));
    EXPECT_EQ(w->ValorFiltro, QStringLiteral("B "));

    // Back from the detail page the filtered rows stay.
    w->MostrarPestana(F::PestanaDetalle);
    // Changing pages must not refill the list, or the rows taken out by the filters would return.
    w->MostrarPestana(F::PestanaLista);
    EXPECT_EQ(etiquetas(w), QStringList({"8#B"}));

    // F3 brings back what the filter removed; the filter stays set.
    QTest::keyClick(w->ListView1, Qt::Key_F3);
    EXPECT_EQ(w->ListView1->rows(), 6);
    // Of the three blanks at the end, one belongs to the series "B " and two close the message.
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("Filtrado por B   "));
    EXPECT_EQ(w->ValorFiltro, QStringLiteral("B "));

    clicEnCelda(w, 1, 1, Qt::RightButton);
    // Unlike F3, this entry also clears the stored value and rewrites the counter.
    elegir("mnu_quitar_filtro");
    EXPECT_EQ(w->ValorFiltro, QString());
    EXPECT_EQ(w->ListView1->rows(), 6);
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("6 registros"));
    EXPECT_TRUE(w->chkPendientes->isEnabled());
}

TEST_F(Ventana, FilteringWithoutARowOrAColumnHasNothingToFilterBy)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    QAction *filtro = principal->entrada(QStringLiteral("mnu_filtro_por_seleccion"));
    // Right of the last column.
    w->ListView1->selectRow(1);
    // The point lies two pixels inside the right edge, at the height of row 1. Once the client
    // column is narrowed to 300 twips it hits a row but no column.
    const QPoint fuera(w->ListView1->viewport()->width() - 2,
                       w->ListView1->visualItemRect(w->ListView1->row(1)).center().y());
    w->ListView1->setColumnWidthTwips(billing::ColCliente, 300);
    QTest::mouseClick(w->ListView1->viewport(), Qt::RightButton, {}, fuera);
    EXPECT_EQ(filtro->text(), QStringLiteral("Filtrar por selección"));
    test::messageBoxes().expect(QStringLiteral("No hay nada por lo que filtrar"));
    elegir("mnu_filtro_por_seleccion");
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(w->ListView1->rows(), 6);

    w->ListView1->selectRow(0);
    test::messageBoxes().expect(QStringLiteral("No hay nada por lo que filtrar"));
    // Called directly, because a right click on a row would select it first.
    w->filtro_por_seleccion();
    EXPECT_EQ(w->ListView1->rows(), 6);
    EXPECT_EQ(w->ValorFiltro, QString());
}

TEST_F(Ventana, PendingOnlyListsTheInvoicesNotCollected)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    QTest::mouseClick(w->chkPendientes, Qt::LeftButton);
    // Invoice 1 of series A is the collected one. Without its 100,00 series A falls from 390,50 to
    // 290,50 and the sum from 1.425,75 to 1.325,75.
    EXPECT_EQ(etiquetas(w), QStringList({"5#", "2#A", "1#B", "8#B", "7#x"}));
    EXPECT_EQ(w->lblcadena->text(), QStringLiteral("Total serie A : 290,50\nTotal serie B : 1.005,25\nTotal serie x : 10,00\n"
                                                   "Total resto: 40,00\n\nSuma total: 1.325,75     "));
}

TEST_F(Ventana, AnEmptyListDisablesTheLabelsAndTheDetail)
{
    facturasDeMuestra();
    registrar("FrmFlex3");
    FrmFacturasEmitidas *w = abrir();
    EXPECT_TRUE(habilitada(w, F::Agrupar));
    const QString totales = w->lblcadena->text();
    w->SSTab2->setCurrentIndex(5); // June: no invoices
    EXPECT_EQ(w->ListView1->rows(), 0);
    for (int i : {F::Nuevo, F::Modificar, F::Eliminar, F::Grabar, F::Agrupar})
        EXPECT_FALSE(habilitada(w, i)) << i;
    EXPECT_TRUE(habilitada(w, F::Salir));
    EXPECT_FALSE(w->detalleHabilitado());
    // The totals stay as the last fill with rows wrote them.
    EXPECT_EQ(w->lblcadena->text(), totales);
    w->ListView1->setFocus();
    // Without a row there is nothing to open: neither Return nor a double click in the empty area
    // may switch to the detail page.
    QTest::keyClick(w->ListView1, Qt::Key_Return);
    QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
    // F9 does nothing while "Grabar" is disabled.
    QTest::keyClick(w->ListView1, Qt::Key_F9);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Ventana, ShrinkingSnapsToTheMinimumSize)
{
    FrmFacturasEmitidas *w = abrir();
    w->resize(200, 150);
    EXPECT_EQ(w->width(), ui::twipsToPixelsX(11490));
    EXPECT_EQ(w->height(), ui::twipsToPixelsY(6360));
    w->resize(ui::twipsToPixelsX(15000), ui::twipsToPixelsY(9000));
    // The client column takes the width that is left.
    int otras = 0;
    // Adds up the other columns among the first eight; the client column gets the list's width
    // less this sum and 350 twips.
    for (int c = 1; c <= 8; ++c)
        if (c != billing::ColCliente)
            otras += w->ListView1->columnWidthTwips(c);
    // The tolerance of 15 twips is one pixel at 96 dpi, which leaves room for rounding between the
    // two units.
    EXPECT_NEAR(w->ListView1->columnWidthTwips(billing::ColCliente), w->ListView1->widthTwips() - otras - 350, 15);
    EXPECT_EQ(w->ListView1->columnWidthTwips(billing::ColClaveImporte), 0);
}

TEST_F(Ventana, TheChartAndTheGroupedViewOpenOnceRegistered)
{
    facturasDeMuestra();
    billing::RegistrarVentana(QStringLiteral("FrmFlex3"), {}); // as if the grouped view were not there
    {
        // The first window is closed and destroyed inside this block, so that the next abrir()
        // builds a new one after the registrations.
        FrmFacturasEmitidas *w = abrir();
        EXPECT_FALSE(habilitada(w, F::Grafico));
        EXPECT_FALSE(habilitada(w, F::Agrupar));
        w->close();
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending when no event loop is running, so they
        // are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    registrar("frmGrafico");
    registrar("FrmFlex3");
    FrmFacturasEmitidas *w = abrir();
    ASSERT_TRUE(habilitada(w, F::Grafico));
    QTest::mouseClick(w->LblMenu[F::Grafico], Qt::LeftButton);
    ASSERT_EQ(gGraficos.size(), 1u);
    // The chart is asked for the five years of the tabs, 2020 to 2024, and for client 0.
    EXPECT_EQ(gGraficos[0].OrigenGrafico, QStringLiteral("FACTURAS"));
    EXPECT_EQ(gGraficos[0].PeriodoGrafico, QStringLiteral("ANUAL"));
    EXPECT_EQ(gGraficos[0].IdClienteGrafico, 0);
    EXPECT_EQ(gGraficos[0].EjercicioDesde, 2020);
    EXPECT_EQ(gGraficos[0].EjercicioHasta, 2024);

    w->SSTab1->setCurrentIndex(1);
    QTest::mouseClick(w->LblMenu[F::Agrupar], Qt::LeftButton);
    ASSERT_EQ(gConsultas.size(), 1);
    // The window hands over the text of a query. It is run here to check its columns: client name,
    // number, date, amount and client id.
    const db::RecordSet rs = billing::BdPrincipal.query(gConsultas[0]);
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs[0].text(0), QStringLiteral("García López, Ana"));
    EXPECT_EQ(rs[0].integer(1), 1);
    EXPECT_EQ(rs[0].date(2), QDate(2023, 3, 1));
    EXPECT_EQ(rs[0].money(3), db::Money(500));
    EXPECT_EQ(rs[0].integer(4), 1);

    w->SSTab1->setCurrentIndex(0);
    QTest::mouseClick(w->LblMenu[F::Agrupar], Qt::LeftButton);
    const db::RecordSet todas = billing::BdPrincipal.query(gConsultas[1]);
    QStringList orden;
    // Within a client the invoices do not go by number: Bea's come as 7, 2, 8 and 6.
    for (const db::Row &r : todas)
        orden << r.text(0) + QLatin1Char('/') + r.text(1);
    // Invoices of a client that does not exist are left out of the grouped view.
    EXPECT_EQ(orden, QStringList({"Bea Ruiz/7", "Bea Ruiz/2", "Bea Ruiz/8", "Bea Ruiz/6", "García López, Ana/1",
                                  "García López, Ana/5", "zapatería ñandú/1"}));
}

TEST_F(Ventana, TheLabelUnderThePointerIsHighlightedUntilAnotherIs)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    // Sends the move straight to the widget, so the test does not depend on where the real pointer
    // is.
    const auto encima = [](QWidget *l) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), l->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(l, &e);
    };
    const auto resaltada = [&](int i) {
        const QFont f = w->LblMenu[size_t(i)]->font();
        return f.underline() && f.bold();
    };
    encima(w->LblMenu[F::Salir]);
    EXPECT_TRUE(resaltada(F::Salir));
    encima(w->LblMenu[F::VolverALista]);
    EXPECT_FALSE(resaltada(F::Salir));
    EXPECT_TRUE(resaltada(F::VolverALista));
    // The list is not one of the labels, so moving over it leaves the last mark in place.
    encima(w->ListView1->viewport());
    EXPECT_TRUE(resaltada(F::VolverALista));
}

TEST_F(Ventana, SalirClearsTheCurrentClientAndCloses)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    billing::IdClienteActual = 12;
    // The guarded pointer turns null when the window is destroyed; a window that was merely hidden
    // would leave it set.
    QPointer<FrmFacturasEmitidas> vigilada = w;
    QTest::mouseClick(w->LblMenu[F::Salir], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billing::IdClienteActual, 0);
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas")), nullptr);
}

TEST_F(Ventana, TheMainWindowsCommandOpensTheOneInstance)
{
    facturasDeMuestra();
    principal->ActualizarComandos();
    QAction *comando = principal->entrada(QStringLiteral("FicherosFacturas"));
    ASSERT_TRUE(comando->isEnabled());
    comando->trigger();
    QWidget *primera = billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas"));
    ASSERT_NE(primera, nullptr);
    // The second trigger has to find the open window and show it instead of building another.
    comando->trigger();
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas")), primera);
    EXPECT_TRUE(primera->isVisible());
}

} // namespace

namespace {

TEST_F(Ventana, AChangedWorkingYearShowsItsTabsAndItsInvoicesAsAClickOnItsTab)
{
    facturasDeMuestra();
    FrmFacturasEmitidas *w = abrir();
    clicEnCelda(w, 1, 1, Qt::LeftButton);
    QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {},
                       w->ListView1->visualItemRect(w->ListView1->row(1)).center());
    ASSERT_EQ(w->sTab->currentIndex(), F::PestanaDetalle);
    // The ini file and the variable in memory both say 2023 before the notice goes out, so they
    // agree whichever of them is read.
    ASSERT_TRUE(GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                          QStringLiteral("Ejercicio"), QStringLiteral("2023")));
    billing::EjercicioActual = QStringLiteral("2023");
    principal->AvisarCambioDeEjercicio();
    for (int k = 0; k < w->SSTab1->count(); ++k)
        EXPECT_EQ(w->SSTab1->tabText(k), QStringLiteral("   %1   ").arg(2023 - k));
    // The index was 0 before and is 0 now, so the tab bar has no change of index to signal. The
    // refill has to come from the notice itself.
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
    EXPECT_EQ(etiquetas(w), QStringList({"1#A"}));
    EXPECT_EQ(w->lblcontador->text(), QStringLiteral("1 registros"));
}

} // namespace
