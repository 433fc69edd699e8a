// "Informe de obligaciones" driven by keys and clicks: the default range, the accrual lists and
// their messages, the order, the client pickers and names, and the report read back from PDF.
#include "billing/reports/windows/frminformeobligaciones.h"

#include "control/windows/velnod.h"
#include "tests/billing/reports/windows/ventanasinformes.h"
#include "tests/support/scriptedpickers.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using billing::frmInformeObligaciones;

// Shown when a move button is pressed with nothing selected in its source list; this one is for
// adding, the next for removing.
const QString kSinPosible = QStringLiteral("Seleccione en 'Devengos posibles' el elemento que desea agregar");
const QString kSinListado = QStringLiteral("Seleccione en 'Devengos a listar' el elemento que desea eliminar");

// Three clients whose code order and name order differ, with four obligations between them. The
// third client has ceased, so his obligation must stay out of the reports.
class ObligacionesVentana : public test::BaseInformes {
protected:
    test::VisorGrabador visor{dir};

    void SetUp() override
    {
        BaseInformes::SetUp();
        copiarPlantillas({"9Fac0010.rpt"});
        cliente(1, QStringLiteral("ZURITA SL"));
        // The accent matters: a plain byte comparison would put Á after Z, and the order by name
        // would then look the same as the order by code.
        cliente(2, QStringLiteral("ÁLVAREZ GIL"));
        cliente(3, QStringLiteral("BARRIO SA"), {}, QDate(2025, 6, 30));
        // The rows below refer to these by id, counted in insertion order: 1 is the quarterly VAT,
        // 2 the withholdings and 3 the annual accounts.
        for (const char *o : {"IVA trimestral", "Retenciones", "Cuentas anuales"})
            bd().execute(QStringLiteral("INSERT INTO OBLIGACIONES (Descripcion) VALUES (?)"), {o});
        const struct {
            qint32 cliente, obligacion;
            const char *devengo, *nota;
        } filas[] = {{1, 1, "T", "modelo 303"}, {1, 3, "A", "depósito"}, {2, 2, "M", "modelo 111"},
                     {3, 1, "M", "cesado"}};
        for (const auto &f : filas)
            bd().execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) "
                                        "VALUES (?, ?, ?, ?)"),
                         {f.cliente, f.obligacion, f.devengo, f.nota});
    }

    // Texts from top to bottom, so that a comparison checks the order of a list as well as its
    // contents.
    static QStringList textos(const QListWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
        return out;
    }
    // Clicks go to the viewport because the item's rectangle is given in its coordinates. Nothing
    // is scrolled here, so the entry has to be in view already. With `doble` the double click
    // follows a normal click, as it would with a real mouse.
    static void pulsarEntrada(QListWidget *lista, const QString &texto, bool doble = false)
    {
        QListWidgetItem *e = lista->findItems(texto, Qt::MatchExactly).value(0);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_NE(e, nullptr) << texto.toStdString();
        const QPoint p = lista->visualItemRect(e).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
        if (doble)
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    }
};

TEST_F(ObligacionesVentana, EmptyFieldsListEveryActiveClientByName)
{
    frmInformeObligaciones v;
    test::mostrar(v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Informe de obligaciones"));
    EXPECT_TRUE(v.Option1->isChecked());
    // An empty right-hand list stands for every accrual type, not for none: the subtitle checked
    // below says so, and obligations of types M, T and A are all listed.
    EXPECT_EQ(v.List2->count(), 0);
    EXPECT_EQ(v.List1->count(), 18);
    EXPECT_EQ(v.List1->item(2)->text(), QStringLiteral("Trimestral"));
    visor.esperar();
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    // The button writes the default limits into the empty fields. The query further down uses them
    // as plain numbers, so "001" becomes 1.
    EXPECT_EQ(test::valor(v.Velnod1[0]), QStringLiteral("001"));
    EXPECT_EQ(test::valor(v.Velnod1[1]), QStringLiteral("999999"));
    ASSERT_EQ(visor.pedidos.size(), 1u);
    const test::InformePedido &p = visor.pedidos[0];
    EXPECT_EQ(p.titulo, QStringLiteral("Lista de obligaciones"));
    EXPECT_EQ(p.subtitulo,
              QStringLiteral("Detalle de obligaciones agrupadas y ordenadas por cliente para cualquier tipo de devengo "));
    EXPECT_EQ(p.fichero, QStringLiteral("9Fac0010.rpt"));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("BETWEEN 1 AND 999999"))) << p.sql.toStdString();
    // The position is -1 when the line is absent, hence the check for 0 or more before the two are
    // compared. Client 2 comes ahead of client 1 here, which proves the order by name.
    const int alvarez = p.lineas.indexOf(QStringLiteral("000002 ÁLVAREZ GIL"));
    const int zurita = p.lineas.indexOf(QStringLiteral("000001 ZURITA SL"));
    EXPECT_GE(alvarez, 0) << p.lineas.join('\n').toStdString();
    EXPECT_GT(zurita, alvarez);
    // Two obligations of client 1 and one of client 2 make the 3 of the total; the fourth row
    // belongs to the ceased client.
    for (const char *s : {"M Retenciones modelo 111", "T IVA trimestral modelo 303", "A Cuentas anuales depósito",
                          "3 obligaciones en total"})
        EXPECT_TRUE(p.contiene(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(p.contiene(QStringLiteral("BARRIO")));

    // "Por código de cliente".
    test::elegir(v.Option2);
    // The same window runs again with its limits already filled in, and just the order changes.
    visor.esperar();
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(visor.pedidos.size(), 2u);
    const QStringList &l = visor.pedidos[1].lineas;
    EXPECT_LT(l.indexOf(QStringLiteral("000001 ZURITA SL")), l.indexOf(QStringLiteral("000002 ÁLVAREZ GIL")));
}

TEST_F(ObligacionesVentana, ChosenAccrualTypesAndTheListMoves)
{
    frmInformeObligaciones v;
    test::mostrar(v);
    const QStringList todos = textos(v.List1);
    // Each expected message is registered before the click that raises it. Nothing is selected yet
    // in either list, so both buttons answer with a message.
    test::messageBoxes().expect(kSinPosible);
    QTest::mouseClick(v.cmdAgregarUno, Qt::LeftButton);
    test::messageBoxes().expect(kSinListado);
    QTest::mouseClick(v.cmdEliminarUno, Qt::LeftButton);
    for (const ui::MessageBoxRequest &caja : test::messageBoxes().shown()) {
        EXPECT_EQ(caja.buttons, ui::vbOKOnly);
        EXPECT_EQ(caja.icon, 0);
        EXPECT_EQ(caja.title, QStringLiteral("ZVK Brenovia"));
    }
    // The refused moves must leave both lists as they were, order included.
    EXPECT_EQ(textos(v.List1), todos);
    EXPECT_EQ(v.List2->count(), 0);

    // The two ways of moving an entry: select it and press the button, or double-click it.
    pulsarEntrada(v.List1, QStringLiteral("Mensual"));
    QTest::mouseClick(v.cmdAgregarUno, Qt::LeftButton);
    pulsarEntrada(v.List1, QStringLiteral("Trimestral"), true);
    EXPECT_EQ(textos(v.List2), (QStringList{"Mensual", "Trimestral"}));
    EXPECT_EQ(v.List1->count(), 16);

    visor.esperar();
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(visor.pedidos.size(), 1u);
    const test::InformePedido &p = visor.pedidos[0];
    // Codes follow the order of the right-hand list, each with two blanks after it, the last one
    // too.
    EXPECT_TRUE(p.subtitulo.endsWith(QStringLiteral("para los devengos del tipo M  T  "))) << p.subtitulo.toStdString();
    EXPECT_TRUE(p.contiene(QStringLiteral("M Retenciones modelo 111")));
    EXPECT_TRUE(p.contiene(QStringLiteral("T IVA trimestral modelo 303")));
    // Its type is A, which was not chosen, although the client is listed for another obligation.
    EXPECT_FALSE(p.contiene(QStringLiteral("Cuentas anuales")));

    // Entries go back to the end of the other list.
    pulsarEntrada(v.List2, QStringLiteral("Mensual"), true);
    EXPECT_EQ(textos(v.List2), QStringList{"Trimestral"});
    EXPECT_EQ(textos(v.List1).last(), QStringLiteral("Mensual"));
    QTest::mouseClick(v.cmdEliminarTodos, Qt::LeftButton);
    EXPECT_EQ(v.List2->count(), 0);
    // Mensual went back first and Trimestral second, so they now close the left-hand list as
    // entries 17 and 18.
    EXPECT_EQ(textos(v.List1).last(), QStringLiteral("Trimestral"));
    QTest::mouseClick(v.cmdAgregarTodos, Qt::LeftButton);
    EXPECT_EQ(v.List1->count(), 0);
    EXPECT_EQ(v.List2->count(), 18);
    // Moving everything keeps the left-hand order, so Mensual, 17th there, is found at index 16
    // and not at its original place.
    EXPECT_EQ(v.List2->item(16)->text(), QStringLiteral("Mensual"));
}

TEST_F(ObligacionesVentana, ClientFieldsShowTheClientsName)
{
    frmInformeObligaciones v;
    test::mostrar(v);
    auto *pickers = test::installScriptedPickers();
    // Answers are used in order: the first click gets client 3, the second a cancelled picker,
    // which must leave the field as it was.
    pickers->choose(QStringLiteral("000003"), QStringLiteral("BARRIO SA"));
    pickers->cancel();
    QTest::mouseClick(v.cmdLupa[1], Qt::LeftButton);
    EXPECT_EQ(test::valor(v.Velnod1[1]), QStringLiteral("000003"));
    EXPECT_EQ(v.Velnod1[1]->infoText(), QStringLiteral("BARRIO SA"));
    QTest::mouseClick(v.cmdLupa[1], Qt::LeftButton);
    EXPECT_EQ(test::valor(v.Velnod1[1]), QStringLiteral("000003"));
    ASSERT_EQ(pickers->asked.size(), 2u);
    EXPECT_EQ(pickers->asked[0].titulo, QStringLiteral("Lista de clientes"));

    // Typed codes are looked up when the field is left, so the name is read after Tab.
    test::teclear(v.Velnod1[0], QStringLiteral("2"));
    QTest::keyClick(v.Velnod1[0], Qt::Key_Tab);
    EXPECT_EQ(v.Velnod1[0]->infoText(), QStringLiteral("ÁLVAREZ GIL"));
    test::borrar(v.Velnod1[0]);
    test::teclear(v.Velnod1[0], QStringLiteral("77"));
    QTest::keyClick(v.Velnod1[0], Qt::Key_Tab);
    // An unknown code clears the name of the previous client but keeps what was typed, and the
    // focus moves on: the field does not hold the user back.
    EXPECT_EQ(v.Velnod1[0]->infoText(), QString());
    EXPECT_EQ(test::valor(v.Velnod1[0]), QStringLiteral("77"));
    EXPECT_FALSE(v.Velnod1[0]->hasFocus());
}

} // namespace
