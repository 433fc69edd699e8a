// "Listas" of clients driven by keys: each kind's caption, heading and layout, the code fields'
// checks, the list field, the invoice picker, and every list read back from the PDF it shows.
#include "billing/reports/windows/frmlistaclientes.h"

#include "billing/data/comprobacionbbdd.h"
#include "billing/reports/windows/rangocodigos.h"
#include "billing/shell/windows/frm_buscador.h"
#include "platform/ui/twips.h"
#include "tests/billing/reports/windows/ventanasinformes.h"
#include "tests/support/scriptedpickers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using billing::frmListaClientes;

// Five clients, one of them ceased, and three invoices shared by two of them. The numbers are
// chosen so that each filter (code range, list of codes, invoice range, active or all) selects a
// different set. The e-mail list also needs the temporary database, which is built anew for each
// test.
class ListaClientesVentana : public test::VentanasRegistradas {
protected:
    test::VisorGrabador visor{dir};
    QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));

    void SetUp() override
    {
        VentanasRegistradas::SetUp();
        copiarPlantillas({"9Fac0001.rpt", "9Fac0002.rpt", "9Fac0005.rpt", "9Fac0018.rpt"});
        // Builds the file that the e-mail list writes to and its report reads from; the tests look
        // into it by this same path.
        billing::ReconstruirBaseTemporal(temporal);
        // Ceased in January 2025, so this client appears in a list just when the ceased are asked
        // for.
        cliente(3, QStringLiteral("TRES CESADO"), {}, QDate(2025, 1, 31));
        // The final flag is what the e-mail list prints as SI; the clients created without it
        // print NO.
        cliente(4, QStringLiteral("CUATRO SL"), QStringLiteral("B44444444"), {}, true);
        cliente(8, QStringLiteral("OCHO SA"));
        cliente(9, QStringLiteral("NUEVE CB"));
        cliente(12, QStringLiteral("DOCE Y CIA"));
        bd().execute(QStringLiteral("UPDATE CLIENTES SET \"Dirección\" = 'Calle Mayor, 4', \"CódPostal\" = '50001', "
                                    "Ciudad = 'Zaragoza', Provincia = 'Zaragoza' WHERE IdCliente = 4"));
        // Invoices 10 and 12 go to client 4 and invoice 11, of another series, to client 9. Client
        // 4 having two lets the label test check that nobody gets two labels, and 12, the highest
        // number, is the default upper limit of the invoice range.
        for (const auto &[n, c] : std::initializer_list<std::pair<int, int>>{{10, 4}, {11, 9}, {12, 4}})
            factura(kEjercicio, n, QString::fromLatin1(n == 11 ? "B" : "A"), QDate(kEjercicio, 2, n), c,
                    db::Money(10), db::Money(0));
    }

    // Leaves a code field with Tab after typing `texto` into it.
    static void dejar(QLineEdit *campo, const QString &texto)
    {
        // Selecting all makes the typed text replace the old value instead of being added to it.
        // Tab matters too, as the field is checked on being left.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Runs the list with "Aceptar" and returns what the viewer showed.
    test::InformePedido aceptar(frmListaClientes &v)
    {
        visor.esperar();
        QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. With
        // nothing shown, an empty record goes back, so the caller's checks fail without reading
        // from an empty list.
        EXPECT_FALSE(visor.pedidos.empty());
        return visor.pedidos.empty() ? test::InformePedido{} : visor.pedidos.back();
    }
};

TEST_F(ListaClientesVentana, EachKindHasItsCaptionHeadingAndLayout)
{
    // One row for each kind, plus an unknown name that must behave as the client relation. The
    // invoice limits are filled in for the labels alone; the null strings of the other rows
    // compare equal to empty fields.
    const struct {
        const char *modo;
        QString caption, encabezado;
        bool todasLasOpciones;
        QString factura0, factura1;
    } casos[] = {
        {"RELACIONCLIENTES", QStringLiteral("Listas"), QStringLiteral("Lista de clientes"), false, {}, {}},
        {"RELACIONHONORARIOS", QStringLiteral("Relación de honorarios por cliente"),
         QStringLiteral("Relación de honorarios por cliente"), false, {}, {}},
        {"ETIQUETAS", QStringLiteral("Etiquetas de cliente"), QStringLiteral("Etiquetas de cliente"), true,
         QStringLiteral("1"), QStringLiteral("12")},
        {"DIRECCIONESYTELEFONOS", QStringLiteral("Direcciones e-mail"), QStringLiteral("Direcciones de correo electrónico"),
         false, {}, {}},
        {"CUALQUIERA", QStringLiteral("Listas"), QStringLiteral("Lista de clientes"), false, {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        bool vista = false;
        // Registered before the window is opened, because a modal opening does not return until
        // the window closes. The checks run inside that call and end by closing the window.
        test::whenModal(QStringLiteral("frmListaClientes"), [&](QWidget *w) {
            auto *v = static_cast<frmListaClientes *>(w);
            EXPECT_EQ(v->windowTitle(), c.caption);
            EXPECT_EQ(v->Label11->text(), c.encabezado);
            EXPECT_EQ(v->Label12->text(), QStringLiteral("Introduzca los parámetros y opciones para acotar el informe"));
            EXPECT_TRUE(v->Option2[0]->isChecked());
            EXPECT_TRUE(v->Option1[0]->isChecked());
            // Visibility is asked relative to the window, so the answer depends on what the layout
            // hides and not on the state of the window itself.
            EXPECT_TRUE(v->rango->Text[0]->isVisibleTo(v));
            EXPECT_EQ(v->rango->Text[0]->text(), QStringLiteral("1"));
            EXPECT_EQ(v->rango->Text[1]->text(), QStringLiteral("999999"));
            // The casts give radio buttons and line edit one common type, without which the braced
            // list would not compile.
            for (QWidget *opcion : {static_cast<QWidget *>(v->Option2[1]), static_cast<QWidget *>(v->Option2[2]),
                                    static_cast<QWidget *>(v->txt[2])})
                EXPECT_EQ(opcion->isVisibleTo(v), c.todasLasOpciones);
            // The invoice fields start disabled since the code range is the option chosen at
            // first, while the list of codes stays open to typing.
            EXPECT_FALSE(v->txt[0]->isEnabled());
            EXPECT_FALSE(v->CmdListaFactura[1]->isEnabled());
            EXPECT_TRUE(v->txt[2]->isEnabled());
            EXPECT_EQ(v->txt[0]->text(), c.factura0);
            EXPECT_EQ(v->txt[1]->text(), c.factura1);
            // As designed, or compact: the options below the selection panel, the buttons below
            // them, the line 50 twips above the buttons.
            const int seleccion = c.todasLasOpciones ? 3015 : 1320;
            const int opciones = c.todasLasOpciones ? 3720 : 600 + 1320 + 120;
            EXPECT_EQ(v->Frame3->height(), ui::twipsToPixelsY(seleccion));
            EXPECT_EQ(v->Frame1->y(), ui::twipsToPixelsY(opciones));
            EXPECT_EQ(v->cmdAceptar->y(), ui::twipsToPixelsY(opciones + 855 + 120));
            EXPECT_EQ(v->Line2->y(), ui::twipsToPixelsY(opciones + 855 + 120 - 50));
            v->close();
            vista = true;
        });
        // The kind is set through the callback, as the caller has no hold on the window before the
        // modal call returns.
        EXPECT_TRUE(billing::AbrirVentanaComo<billing::VentanaListaClientes>(
            QStringLiteral("frmListaClientes"), billing::Apertura::Modal, nullptr,
            [&c](billing::VentanaListaClientes &l) { l.setModo(QString::fromLatin1(c.modo)); }));
        // Without this, a case whose callback did not run would pass with nothing checked.
        EXPECT_TRUE(vista);
    }
}

TEST_F(ListaClientesVentana, CodeFieldsAreCheckedWhenLeft)
{
    frmListaClientes v;
    test::mostrar(v);
    QLineEdit *desde = v.rango->Text[0];
    QLineEdit *hasta = v.rango->Text[1];
    // Zero counts as no limit and becomes the widest value of its own side, 999999 above and 1
    // below.
    dejar(hasta, QStringLiteral("0"));
    EXPECT_EQ(hasta->text(), QStringLiteral("999999"));
    dejar(desde, QStringLiteral("0"));
    EXPECT_EQ(desde->text(), QStringLiteral("1"));
    // The limits end up crossed on purpose, 50 to 20, to see which of the two fields puts them
    // right.
    dejar(hasta, QStringLiteral("20"));
    dejar(desde, QStringLiteral("50"));
    EXPECT_EQ(hasta->text(), QStringLiteral("20")); // leaving "Desde código:" changes nothing
    EXPECT_FALSE(desde->hasFocus());
    // The same 20 is typed again just to leave the upper field: that is where crossed limits are
    // mended, by raising the upper one to the lower.
    dejar(hasta, QStringLiteral("20"));
    EXPECT_EQ(hasta->text(), QStringLiteral("50"));

    auto *pickers = test::installScriptedPickers();
    pickers->choose(QStringLiteral("000009"), QStringLiteral("NUEVE CB"));
    QTest::mouseClick(v.rango->cmdBuscar[0], Qt::LeftButton);
    // The picker answers with six digits and the field keeps the plain number.
    EXPECT_EQ(desde->text(), QStringLiteral("9"));
}

TEST_F(ListaClientesVentana, TheListFieldKeepsOnlyCodesAndChoosesItsOption)
{
    frmListaClientes v;
    v.setModo(QStringLiteral("ETIQUETAS"));
    test::mostrar(v);
    QLineEdit *lista = v.txt[2];
    lista->setFocus();
    // The semicolon is refused, and the first digits already move the choice to the list option,
    // with no click on it. The code range is disabled by that change and the invoice fields are
    // enabled.
    QTest::keyClicks(lista, QStringLiteral("12;"));
    EXPECT_EQ(lista->text(), QStringLiteral("12"));
    EXPECT_TRUE(v.Option2[2]->isChecked());
    EXPECT_FALSE(v.rango->Text[0]->isEnabled());
    EXPECT_TRUE(v.txt[0]->isEnabled());
    // A blank typed at the end goes with the trimming; one typed inside stays.
    QTest::keyClicks(lista, QStringLiteral(", 7x,,30"));
    // Key by key: the comma enters, the blank after it is trimmed for being last, 7 enters, x is
    // refused, and the rest enters as typed. The empty item between the two commas is left alone.
    EXPECT_EQ(lista->text(), QStringLiteral("12,7,,30"));
    // Position 3 is just after the first comma, so this blank has text behind it and survives.
    lista->setCursorPosition(3);
    QTest::keyClick(lista, Qt::Key_Space);
    EXPECT_EQ(lista->text(), QStringLiteral("12, 7,,30"));
    // The cursor is put after the 1 to check that a refused letter does not send it to the end.
    // The 0 typed next shows where it really is: 102 at the front, and not 300 at the back.
    QTest::keyClick(lista, Qt::Key_Home);
    QTest::keyClick(lista, Qt::Key_Right);
    QTest::keyClicks(lista, QStringLiteral("a"));
    EXPECT_EQ(lista->text(), QStringLiteral("12, 7,,30"));
    EXPECT_EQ(lista->cursorPosition(), 1);
    QTest::keyClicks(lista, QStringLiteral("0"));
    EXPECT_EQ(lista->text(), QStringLiteral("102, 7,,30"));
    test::elegir(v.Option2[0]);
    EXPECT_TRUE(v.rango->Text[0]->isEnabled());
    EXPECT_FALSE(v.txt[1]->isEnabled());
    // The list stays enabled under the other options, since typing in it is one of the ways to
    // choose it.
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(ListaClientesVentana, TheClientRelationActiveOnlyOrAll)
{
    frmListaClientes v;
    v.setModo(QStringLiteral("RELACIONCLIENTES"));
    test::mostrar(v);
    // Codes 3 to 8 take in clients 3, 4 and 8. Client 3 has ceased, so the count is 2 at first and
    // 3 when the ceased are included.
    dejar(v.rango->Text[0], QStringLiteral("3"));
    dejar(v.rango->Text[1], QStringLiteral("8"));
    test::InformePedido p = aceptar(v);
    EXPECT_EQ(p.titulo, QStringLiteral("Clientes"));
    EXPECT_EQ(p.subtitulo, QStringLiteral("Relación de clientes en alta ordenados por código."));
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0001.rpt"));
    EXPECT_TRUE(p.contiene(QStringLiteral("000004 CUATRO SL B44444444 Calle Mayor, 4 50001 Zaragoza")))
        << p.lineas.join('\n').toStdString();
    EXPECT_TRUE(p.contiene(QStringLiteral("000008 OCHO SA")));
    EXPECT_FALSE(p.contiene(QStringLiteral("TRES CESADO")));
    EXPECT_TRUE(p.contiene(QStringLiteral("2 clientes")));
    test::elegir(v.Option1[1]);
    p = aceptar(v);
    EXPECT_EQ(p.subtitulo, QStringLiteral("Relación de clientes ordenados por código. Incluye ceses."));
    EXPECT_TRUE(p.contiene(QStringLiteral("000003 TRES CESADO 31/01/2025")));
    EXPECT_TRUE(p.contiene(QStringLiteral("3 clientes")));
}

TEST_F(ListaClientesVentana, LabelsForAListOfCodes)
{
    frmListaClientes v;
    v.setModo(QStringLiteral("ETIQUETAS"));
    test::mostrar(v);
    // Typing is enough to select the list option, so nothing is clicked before running. The blank
    // after the comma must not spoil the second code.
    test::teclear(v.txt[2], QStringLiteral("3, 8"));
    test::InformePedido p = aceptar(v);
    EXPECT_TRUE(p.contiene(QStringLiteral("OCHO SA"))) << p.lineas.join('\n').toStdString();
    // Being named in the list is not enough: the filter for active clients applies as well, until
    // the other option is chosen.
    EXPECT_FALSE(p.contiene(QStringLiteral("TRES CESADO")));
    test::elegir(v.Option1[1]);
    p = aceptar(v);
    // Both labels are looked for in one line of the PDF text, because they are printed side by
    // side.
    const QString fila = p.linea(QStringLiteral("TRES CESADO"));
    EXPECT_TRUE(fila.contains(QStringLiteral("OCHO SA"))) << p.lineas.join('\n').toStdString();
}

TEST_F(ListaClientesVentana, LabelsForARangeOfInvoicesChosenInThePicker)
{
    frmListaClientes v;
    v.setModo(QStringLiteral("ETIQUETAS"));
    test::mostrar(v);
    test::elegir(v.Option2[1]);
    bool visto = false;
    // Prepared before the click, which opens the picker as a modal window and waits for it.
    test::whenModal(QStringLiteral("frm_buscador"), [&](QWidget *w) {
        auto *b = static_cast<billing::frm_buscador *>(w);
        EXPECT_FALSE(b->cmdModificar->isVisible());
        // This ASSERT leaves the callback alone, not the test; `visto` is set at the end so that
        // the test can tell whether everything here was done.
        ASSERT_EQ(b->lv_datos->rows(), 3);
        EXPECT_EQ(b->lv_datos->rowText(1), QStringLiteral("10"));
        b->lv_datos->selectRow(1);
        QTest::mouseClick(b->cmdSeleccionar, Qt::LeftButton);
        visto = true;
    });
    // The default of 1 is removed so that the 10 found later can have come from the picker and
    // nowhere else. The upper field keeps its default, 12.
    v.txt[0]->clear();
    QTest::mouseClick(v.CmdListaFactura[0], Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_EQ(v.txt[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(v.txt[1]->text(), QStringLiteral("12"));
    const test::InformePedido p = aceptar(v);
    EXPECT_EQ(p.titulo, QStringLiteral("Etiquetas"));
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0005.rpt"));
    // One label each, side by side in the sheet's columns, in code order.
    const QString fila = p.linea(QStringLiteral("CUATRO SL"));
    EXPECT_TRUE(fila.contains(QStringLiteral("NUEVE CB"))) << p.lineas.join('\n').toStdString();
    EXPECT_LT(fila.indexOf(QStringLiteral("CUATRO SL")), fila.indexOf(QStringLiteral("NUEVE CB")));
    // Invoices 10 and 12 are both client 4's, and still there is one label.
    EXPECT_EQ(p.lineas.join('\n').count(QStringLiteral("CUATRO SL")), 1);
    EXPECT_TRUE(p.contiene(QStringLiteral("Calle Mayor, 4")));
    EXPECT_TRUE(p.contiene(QStringLiteral("50001 Zaragoza")));

    // A range without invoices is told, not listed as every client.
    v.txt[0]->setText(QStringLiteral("30"));
    v.txt[1]->setText(QStringLiteral("40"));
    test::messageBoxes().expect(QStringLiteral("No existen facturas en el intervalo indicado."));
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    // The list option is chosen with the list still empty, which must be refused with a message of
    // its own.
    test::elegir(v.Option2[2]);
    test::messageBoxes().expect(QStringLiteral("Debe seleccionar empresas separadas por comas."));
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    // Neither refused run reached the viewer: the one report is that of invoices 10 to 12.
    EXPECT_EQ(visor.pedidos.size(), 1u);
}

TEST_F(ListaClientesVentana, TheFeeRelation)
{
    bd().execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (1, 'Iguala contable'), "
                                "(2, 'Nóminas y seguros sociales'), (3, 'Impuesto de sociedades')"));
    // Amounts 100, 200 and 300, the third a disbursement. It is marked "Sí" in its line and yet
    // counts in the client's total of 600.
    for (int k : {1, 2, 3})
        bd().execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido) "
                                    "VALUES (8, ?, 'M', ?, ?)"),
                     {k, db::Money(100 * k), k == 3});
    // A fee of the ceased client, who must stay out even though there is something to list for
    // him.
    bd().execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) VALUES (3, 1, 'T', 9)"));
    frmListaClientes v;
    v.setModo(QStringLiteral("RELACIONHONORARIOS"));
    test::mostrar(v);
    const test::InformePedido p = aceptar(v);
    EXPECT_EQ(p.titulo, QStringLiteral("Honorarios"));
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0002.rpt"));
    for (const char *s : {"000008 OCHO SA", "001 Iguala contable M 100,00 No", "002 Nóminas y seguros sociales M 200,00 No",
                          "003 Impuesto de sociedades M 300,00 Sí", "3 conceptos. Total cliente: 600,00"})
        EXPECT_TRUE(p.contiene(QString::fromUtf8(s))) << s << "\n" << p.lineas.join('\n').toStdString();
    // Active and within the range, but without fees, so there is no heading for this client.
    EXPECT_FALSE(p.contiene(QStringLiteral("DOCE Y CIA")));
    EXPECT_FALSE(p.contiene(QStringLiteral("TRES CESADO")));
}

TEST_F(ListaClientesVentana, TheEmailList)
{
    // Mixed case shows that addresses are printed in lower case. Client 4 has two, and his line is
    // expected with the first.
    for (const auto &[c, n] : std::initializer_list<std::pair<int, const char *>>{
             {4, "Admin@Cuatro.ES"}, {4, "otra@cuatro.es"}, {9, "NUEVE@nueve.com"}})
        bd().execute(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Numero) VALUES (?, 'E', ?)"), {c, n});
    frmListaClientes v;
    v.setModo(QStringLiteral("DIRECCIONESYTELEFONOS"));
    test::mostrar(v);
    const test::InformePedido p = aceptar(v);
    EXPECT_EQ(p.baseDatos, temporal);
    // No query is passed on: the report takes its rows from the temporary database, filled just
    // before.
    EXPECT_EQ(p.sql, QString());
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0018.rpt"));
    for (const char *s : {"00004 CUATRO SL admin@cuatro.es SI", "00009 NUEVE CB nueve@nueve.com NO", "00008 OCHO SA NO"})
        EXPECT_TRUE(p.contiene(QString::fromUtf8(s))) << s << "\n" << p.lineas.join('\n').toStdString();
    // One row for each active client, 4, 8, 9 and 12. Having no address does not drop a client,
    // and a second address does not add a row.
    EXPECT_EQ(sqlite3En(temporal, QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")), QStringList{"4"});

    // A range without clients empties the table and shows nothing.
    dejar(v.rango->Text[0], QStringLiteral("500"));
    dejar(v.rango->Text[1], QStringLiteral("600"));
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(visor.pedidos.size(), 1u);
    // The four rows of the first run are gone, so an empty range cannot leave old data behind for
    // the next report.
    EXPECT_EQ(sqlite3En(temporal, QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")), QStringList{"0"});
}

} // namespace
