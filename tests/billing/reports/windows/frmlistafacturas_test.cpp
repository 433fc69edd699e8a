// "Lista de facturas " driven by keys: its defaults at every opening, the report each type asks
// the viewer for (recorded, and read back from the PDF), the refusals, and "Fecha en informe:".
#include "billing/reports/windows/frmlistafacturas.h"

#include "control/windows/velnod.h"
#include "tests/billing/reports/windows/ventanasinformes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using billing::FrmListaFacturas;
using db::Money;

// Each test starts with five invoices of 2024 and three of kEjercicio, so a test about 2024 has to
// call anio2024() first or type its own dates. The amounts are picked so that the totals tell the
// reports apart: the five bases add up to 1000 + 1800 + 3004.99 + 100 + 50 = 5954.99.
class ListaFacturasVentana : public test::VentanasRegistradas {
protected:
    // Being a member, the recorder keeps EsperaVisorMs at 0 for the whole test and restores it
    // when destroyed. It holds a reference to the inherited `dir`, which outlives it.
    test::VisorGrabador visor{dir};

    void SetUp() override
    {
        // The base class registers the report windows here; without that, AbrirVentana could not
        // find them by name.
        VentanasRegistradas::SetUp();
        copiarPlantillas({"9Fac0006.rpt", "9Fac0007.rpt", "9Fac0008.rpt", "9Fac0022.rpt"});
        // The first two clients share B11111111 on purpose: the report of large amounts is
        // expected to add their invoices together.
        cliente(1, QStringLiteral("ALBA SL"), QStringLiteral("B11111111"));
        cliente(2, QStringLiteral("BETA SA"), QStringLiteral("B11111111"));
        cliente(3, QStringLiteral("CASA PEREZ"));
        cliente(4, QStringLiteral("ÁBACO CB"), {}, QDate(2020, 1, 1)); // ceased: still in the list
        factura(2024, 1, QStringLiteral("A"), QDate(2024, 2, 10), 1, Money(1000), Money(210), true);
        factura(2024, 2, QStringLiteral("A"), QDate(2024, 3, 10), 2, Money(1800), Money(205));
        // Money::fromUnits counts ten-thousandths, so 30049900 is 3004.99, and the 105000 two
        // lines below is 10.50.
        factura(2024, 3, QStringLiteral("A"), QDate(2024, 4, 10), 3, Money::fromUnits(30049900), Money(0));
        factura(2024, 4, QStringLiteral("A"), QDate(2024, 5, 10), 3, Money(100), Money(21));
        factura(2024, 5, QStringLiteral("A"), QDate(2024, 6, 10), 1, Money(50), Money::fromUnits(105000));
        estado(2024, 1, QStringLiteral("Enviada por correo"));
        estado(2024, 1, QStringLiteral("Cobrada en caja"));
        estado(2024, 3, QStringLiteral("Reclamada"));
        // Three invoices against the five of 2024: a default last number of "3" can only come from
        // this year's invoices.
        for (int n = 1; n <= 3; ++n)
            factura(kEjercicio, n, QStringLiteral("A"), QDate(kEjercicio, 1, n), 1, Money(10), Money(0));
    }

    // The year 2024 typed into the date fields, "Hasta" emptied.
    static void anio2024(FrmListaFacturas &v)
    {
        // The default last number is "3", which would leave out invoices 4 and 5 of 2024, so it is
        // emptied as well as the dates. Each field is cleared before typing because teclear() does
        // not remove what is already there.
        test::borrar(v.Velnod1[1]);
        test::borrar(v.Velnod1[2]);
        test::teclear(v.Velnod1[2], QStringLiteral("010124"));
        test::borrar(v.Velnod1[3]);
        test::teclear(v.Velnod1[3], QStringLiteral("311224"));
        QTest::keyClick(v.Velnod1[3], Qt::Key_Return);
    }
};

// The handler given to whenModal must be set before the window opens, because the modal call
// returns only once the window has been closed. `vista` proves that the handler ran; without it
// the expectations inside could be skipped unnoticed.
TEST_F(ListaFacturasVentana, EveryOpeningStartsFromTheDefaults)
{
    // The date defaults follow this clock: the whole of its year, 010126 to 311226, and its day,
    // 09/03/2026, as the report date.
    test::clock().current = QDateTime(QDate(2026, 3, 9), QTime(9, 0));
    EXPECT_EQ(billing::UltimaFactura, QString());
    bool vista = false;
    // "Facturas pendientes de cobro" opens it with that type chosen.
    test::whenModal(QStringLiteral("FrmListaFacturas"), [&](QWidget *w) {
        auto *v = static_cast<FrmListaFacturas *>(w);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Lista de facturas "));
        EXPECT_TRUE(v->Option9->isChecked());
        EXPECT_FALSE(v->Option3->isChecked());
        EXPECT_TRUE(v->Option1->isChecked());
        EXPECT_FALSE(v->Combo1->isEnabled());
        EXPECT_FALSE(v->Combo1->isEditable());
        EXPECT_EQ(v->Combo1->currentIndex(), -1);
        // Stops here on a wrong count, before items 0 and 3 are read. The accented name is
        // expected first, ahead of ALBA SL, which a plain comparison of character codes would not
        // give. The item's data is the client's number, 4, not its position.
        ASSERT_EQ(v->Combo1->count(), 4);
        EXPECT_EQ(v->Combo1->itemText(0), QStringLiteral("ÁBACO CB"));
        EXPECT_EQ(v->Combo1->itemData(0).toInt(), 4);
        EXPECT_EQ(v->Combo1->itemText(3), QStringLiteral("CASA PEREZ"));
        EXPECT_TRUE(v->Option7->isChecked());
        EXPECT_FALSE(v->Option8->isEnabled());
        EXPECT_EQ(test::valor(v->Velnod1[0]), QStringLiteral("1"));
        EXPECT_EQ(test::valor(v->Velnod1[1]), QStringLiteral("3"));
        EXPECT_EQ(test::valor(v->Velnod1[2]), QStringLiteral("010126"));
        EXPECT_EQ(test::valor(v->Velnod1[3]), QStringLiteral("311226"));
        // The field holds the six typed digits as its value and shows them as a full date.
        EXPECT_EQ(v->Velnod1[2]->VisualText(), QStringLiteral("01/01/2026"));
        EXPECT_EQ(v->Text[4]->text(), QStringLiteral("09/03/2026"));
        // Leaves another type chosen at closing, so that the second opening can show that the
        // choice is not carried over.
        v->Option4->setChecked(true);
        v->close();
        vista = true;
    });
    // The callback sets Option9 on the new window before the modal handler looks at it, which is
    // why Option3 is found unchecked there.
    EXPECT_TRUE(billing::AbrirVentanaComo<billing::VentanaListaFacturas>(
        QStringLiteral("FrmListaFacturas"), billing::Apertura::Modal, nullptr,
        [](billing::VentanaListaFacturas &l) { l.setOption9(true); }));
    EXPECT_TRUE(vista);
    // Empty before the first opening, it now holds the last invoice number that the window
    // offered.
    EXPECT_EQ(billing::UltimaFactura, QStringLiteral("3"));

    // "Facturas emitidas" then opens a new one with "Detallado".
    vista = false;
    test::whenModal(QStringLiteral("FrmListaFacturas"), [&](QWidget *w) {
        auto *v = static_cast<FrmListaFacturas *>(w);
        EXPECT_TRUE(v->Option3->isChecked());
        EXPECT_FALSE(v->Option9->isChecked());
        v->close();
        vista = true;
    });
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmListaFacturas"), billing::Apertura::Modal, nullptr));
    EXPECT_TRUE(vista);
    for (const char *nombre : {"frmInformeObligaciones", "frmListaExpedientes"})
        EXPECT_TRUE(billing::VentanaRegistrada(QString::fromLatin1(nombre))) << nombre;
}

// Follows one report from the click to the printed text: the request the viewer received, the rows
// left in the temporary tables, and the lines of the PDF.
TEST_F(ListaFacturasVentana, TheDetailedListShowsEachInvoiceWithItsStates)
{
    FrmListaFacturas v;
    test::mostrar(v);
    anio2024(v);
    // Must come before the click, since the viewer opens modally during it and the recorder is
    // what closes it.
    visor.esperar();
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    ASSERT_EQ(visor.pedidos.size(), 1u);
    const test::InformePedido &p = visor.pedidos[0];
    EXPECT_EQ(p.titulo, QStringLiteral("Facturas emitidas"));
    EXPECT_EQ(p.subtitulo, QStringLiteral("Relación de facturas emitidas. Ejercicio 2024"));
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0006.rpt"));
    EXPECT_EQ(p.baseDatos, ruta);
    // The request carries no SQL; the rows checked below are what the click left in FACTURAS and
    // ESTADOFACTURAS.
    EXPECT_EQ(p.sql, QString());
    EXPECT_EQ(p.modo, ModoPantalla);
    // The recorder copied this flag while the viewer was open. The global is false again by now,
    // so the next report does not inherit it.
    EXPECT_TRUE(p.mantenerArea4);
    EXPECT_FALSE(InformeMantenerArea4);

    // sqlite3 separates columns with a bar, so "4|3" is invoice 4 of client 3.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura, IdCliente FROM FACTURAS ORDER BY IdFactura")),
              (QStringList{"1|1", "2|2", "3|3", "4|3", "5|1"}));
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura, Estado FROM ESTADOFACTURAS ORDER BY IdEstado")),
              (QStringList{"1|Enviada por correo", "1|Cobrada en caja", "3|Reclamada"}));

    // Client and grand totals add the bases without tax: 1000 + 50 = 1050 for ALBA SL. Only the
    // invoice line includes tax, as in 50 + 10.50 = 60.50.
    for (const char *s : {"ASESORÍA D'ALBA", "Relación de facturas emitidas. Ejercicio 2024", "000001 ALBA SL",
                          "A 000001 10/02/2024 1.000,00 210,00 1.210,00 Sí", "Estado: Enviada por correo",
                          "Estado: Cobrada en caja", "A 000005 10/06/2024 50,00 10,50 60,50 No",
                          "2 facturas. Total cliente: 1.050,00", "000003 CASA PEREZ", "Estado: Reclamada",
                          "5 facturas. TOTAL: 5.954,99"})
        EXPECT_TRUE(p.contiene(QString::fromUtf8(s))) << s << "\n" << p.lineas.join('\n').toStdString();
    // The window stays open for another report.
    EXPECT_TRUE(v.isVisible());
}

TEST_F(ListaFacturasVentana, EachTypeAsksForItsTemplate)
{
    // Pending collection drops invoice 1, the one created with `true`: 5954.99 - 1000 = 4954.99.
    // For the 3005 limit, ALBA SL and BETA SA bill 1210 + 60.50 + 2005 = 3275.50 with tax under
    // their shared code, though their bases are only 2850. CASA PEREZ is expected to be absent
    // despite its 3125.99; it was created without such a code.
    const struct {
        const char *nombre;
        // A pointer to member lets the table be written before the window exists; `v.*c.opcion`
        // finds the button later.
        QRadioButton *FrmListaFacturas::*opcion;
        const char *fichero;
        QString subtitulo;
        QStringList lineas, ausentes;
    } casos[] = {
        {"pending collection", &FrmListaFacturas::Option9, "9Fac0008.rpt",
         QStringLiteral("Relación de facturas emitidas pendientes de cobro agrupadas por cliente"),
         {"A 000005 10/06/2024 50,00 10,50", "000002 BETA SA B11111111", "4 facturas. TOTAL: 4.954,99"},
         {"000001 10/02/2024"}},
        {"totals per client", &FrmListaFacturas::Option4, "9Fac0007.rpt",
         QStringLiteral("Relación de facturas emitidas agrupadas por cliente.  . Año 2024"),
         {"000001 ALBA SL 2 1.050,00", "000003 CASA PEREZ 2 3.104,99 0,00 21,00", "TOTAL 5 5.954,99"}, {}},
        {"above 3 005 euros", &FrmListaFacturas::Option5, "9Fac0022.rpt",
         QStringLiteral("Relación de facturas emitidas agrupadas por cliente. Incluye solamente facturaciones "
                        "superiores a 3005 euros . Año 2024"),
         {"000001 ALBA SL B11111111", "A 000001 10/02/2024 1.000,00 210,00 1.210,00",
          "A 000002 10/03/2024 1.800,00 205,00 2.005,00", "3 facturas. TOTAL: 2.850,00"},
         {"CASA PEREZ"}},
    };
    // One window serves the three cases, so the dates typed once must survive a report and a
    // change of type.
    FrmListaFacturas v;
    test::mostrar(v);
    anio2024(v);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied so that the size check and index 0 refer to this case's request alone.
        visor.pedidos.clear();
        test::elegir(v.*c.opcion);
        visor.esperar();
        QTest::mouseClick(v.Command1, Qt::LeftButton);
        ASSERT_EQ(visor.pedidos.size(), 1u);
        const test::InformePedido &p = visor.pedidos[0];
        EXPECT_EQ(p.fichero, QString::fromLatin1(c.fichero));
        EXPECT_EQ(p.subtitulo, c.subtitulo);
        // Unlike the detailed list, these types leave the flag off.
        EXPECT_FALSE(p.mantenerArea4);
        for (const QString &s : c.lineas)
            EXPECT_TRUE(p.contiene(s)) << s.toStdString() << "\n" << p.lineas.join('\n').toStdString();
        for (const QString &s : c.ausentes)
            EXPECT_FALSE(p.contiene(s)) << s.toStdString();
    }
}

TEST_F(ListaFacturasVentana, OneClientChosenFromTheList)
{
    FrmListaFacturas v;
    test::mostrar(v);
    anio2024(v);
    test::elegir(v.Option2);
    EXPECT_TRUE(v.Combo1->isEnabled());
    // No client chosen: nothing happens.
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    // The refused click has not even filled the temporary table, and no viewer was awaited for it.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM FACTURAS")), QStringList{"0"});
    v.Combo1->setFocus();
    // The list cannot be edited, so a letter key selects the entry that begins with it.
    QTest::keyClick(v.Combo1, Qt::Key_C); // "CASA PEREZ"
    EXPECT_EQ(v.Combo1->currentText(), QStringLiteral("CASA PEREZ"));
    visor.esperar();
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    ASSERT_EQ(visor.pedidos.size(), 1u);
    // Both invoices of client 3 and no others; the total is again of bases, 3004.99 + 100.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura FROM FACTURAS ORDER BY IdFactura")), (QStringList{"3", "4"}));
    EXPECT_TRUE(visor.pedidos[0].contiene(QStringLiteral("2 facturas. TOTAL: 3.104,99")));
    // "Todos" clears the choice.
    test::elegir(v.Option1);
    EXPECT_EQ(v.Combo1->currentIndex(), -1);
    EXPECT_FALSE(v.Combo1->isEnabled());
}

TEST_F(ListaFacturasVentana, RefusedDatesAreToldAndChangeNothing)
{
    FrmListaFacturas v;
    test::mostrar(v);
    // Three separate refusals: a range across two years, a missing start, and a proper range in a
    // year without invoices.
    const struct {
        const char *inicial, *final_;
        const char *aviso;
    } casos[] = {
        {"151223", "100124", "El periódo comprendido debe de estar en un mismo año"},
        {"", "311224", "Debe de acotar en el tiempo las facturas a listar"},
        {"010119", "311219", "No existen facturas del año 2019"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aviso);
        test::borrar(v.Velnod1[2]);
        test::teclear(v.Velnod1[2], QString::fromLatin1(c.inicial));
        test::borrar(v.Velnod1[3]);
        test::teclear(v.Velnod1[3], QString::fromLatin1(c.final_));
        // The box must be announced before the click that raises it.
        test::messageBoxes().expect(QString::fromUtf8(c.aviso));
        QTest::mouseClick(v.Command1, Qt::LeftButton);
        // shown() accumulates over the loop, so the last entry is this case's box.
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
        EXPECT_EQ(caja.icon, ui::vbInformation);
    }
    // Checked once after the three refusals: none of them left rows behind.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM FACTURAS")), QStringList{"0"});
}

TEST_F(ListaFacturasVentana, TheReportDateFieldChecksItsDate)
{
    FrmListaFacturas v;
    test::mostrar(v);
    QLineEdit *fecha = v.Text[4];
    fecha->setFocus();
    fecha->selectAll();
    // Typed over the selected default. The short form is completed only on leaving the field, to
    // 01/02/2026.
    QTest::keyClicks(fecha, QStringLiteral("1-2-26"));
    // Enter and Down leave the focus where it is (and press no button); Up goes back.
    QTest::keyClick(fecha, Qt::Key_Return);
    QTest::keyClick(fecha, Qt::Key_Down);
    EXPECT_TRUE(fecha->hasFocus());
    EXPECT_TRUE(visor.pedidos.empty());
    QTest::keyClick(fecha, Qt::Key_Up);
    // Lets pending focus events be handled before the focus is examined.
    QApplication::processEvents();
    EXPECT_FALSE(fecha->hasFocus());
    EXPECT_EQ(fecha->text(), QStringLiteral("01/02/2026"));
    // An entry that is no date keeps the focus.
    fecha->setFocus();
    fecha->selectAll();
    QTest::keyClicks(fecha, QStringLiteral("45/13"));
    QTest::keyClick(fecha, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(fecha->hasFocus());
}

} // namespace
