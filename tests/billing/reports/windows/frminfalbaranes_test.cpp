// "Listas" of delivery notes driven by keys and clicks, as a table of cases: the defaults of
// the code fields, each option's notes read back from the PDF, the template chosen by the
// fee-lines box, and the working year's table whatever table is in use.
#include "billing/reports/windows/frminfalbaranes.h"

#include "billing/reports/windows/rangocodigos.h"
#include "tests/billing/reports/windows/ventanasinformes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using billing::frmINFAlbaranes;
using db::Money;

// Four notes go into the 2024 table and one into the 2022 table, so a report that followed the
// shared table name instead of the working year would show the wrong note. The cases depend on
// insertion order, because the notes are read back by their ids 1 to 4.
class AlbaranesVentana : public test::BaseInformes {
protected:
    test::VisorGrabador visor{dir};

    void SetUp() override
    {
        // The base fixture goes first: the templates, clients and notes below are added to what it
        // prepares.
        BaseInformes::SetUp();
        copiarPlantillas({"9Fac0003.rpt", "9Fac0004.rpt"});
        // The working year is 2024; the client window shows the delivery notes of 2022.
        billing::EjercicioActual = QStringLiteral("2024");
        billing::TablaAlbaranes = QStringLiteral("Albaranes2022");
        cliente(4, QStringLiteral("CUATRO SL"));
        cliente(9, QStringLiteral("NUEVE CB"));
        // Each client has one fee line (type H) and one other note. Client 4's pair is invoiced
        // and client 9's is pending, so every option gives a different total: 75 without fee
        // lines, 30 or 130 invoiced, 145 pending.
        const struct {
            qint32 cliente;
            const char *texto;
            int importe;
            bool suplido, facturado;
            const char *tipo;
        } notas[] = {
            {4, "Iguala de marzo", 100, false, true, "H"},   {4, "Tasas del registro", 30, true, true, "A"},
            {9, "Consulta sin tipo", 45, false, false, ""},  {9, "Iguala de abril", 100, false, false, "H"},
        };
        for (const auto &n : notas)
            bd().execute(QStringLiteral("INSERT INTO ALBARANES2024 (IdCliente, Fecha, Texto, Importe, Suplido, "
                                        "Facturado, Tipo) VALUES (?, '2024-03-05', ?, ?, ?, ?, ?)"),
                         {n.cliente, n.texto, Money(n.importe), n.suplido, n.facturado, n.tipo});
        // Client 4 lies inside the default code range, so this note would be listed if the 2022
        // table were read.
        bd().execute(QStringLiteral("INSERT INTO ALBARANES2022 (IdCliente, Fecha, Texto, Importe) "
                                    "VALUES (4, '2022-01-01', 'Nota de 2022', 1)"));
    }
};

TEST_F(AlbaranesVentana, EachOptionListsItsNotes)
{
    // The option is chosen twice, before and after the box, so that a case can tick the box under
    // "invoiced" and then move away. In the expected lines, note 2 earns its two X marks by being
    // a disbursement and invoiced, note 1 by being invoiced and a fee line.
    const struct {
        const char *nombre;
        int opcion;
        bool marcarHonorarios;
        int opcionAlFinal;
        const char *fichero;
        QStringList lineas, ausentes;
    } casos[] = {
        {"all but fee lines; an empty type is none", 0, false, 0, "9Fac0003.rpt",
         {"00002 05/03/2024 Tasas del registro 30,00 X X", "00003 05/03/2024 Consulta sin tipo 45,00",
          "2 albaranes. TOTAL: 75,00"},
         {"Iguala"}},
        {"invoiced, fee lines not asked for", 1, false, 1, "9Fac0003.rpt",
         {"1 albaranes. Total cliente: 30,00"}, {"Iguala", "Consulta"}},
        {"invoiced with the fee lines", 1, true, 1, "9Fac0004.rpt",
         {"00001 05/03/2024 Iguala de marzo 100,00 X X", "2 albaranes. Total cliente: 130,00"}, {"Consulta"}},
        {"the box ticked under invoiced, then all: the box is disabled", 1, true, 0, "9Fac0003.rpt",
         {"2 albaranes. TOTAL: 75,00"}, {"Iguala"}},
        {"pending, fee lines too", 2, false, 2, "9Fac0003.rpt",
         {"000009 NUEVE CB", "00004 05/03/2024 Iguala de abril 100,00 X", "2 albaranes. Total cliente: 145,00"},
         {"CUATRO SL"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each case, so no option or tick carries over from the case before.
        frmINFAlbaranes v;
        test::mostrar(v);
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Listas"));
        EXPECT_EQ(v.Label11->text(), QStringLiteral("Listado de albaranes"));
        EXPECT_TRUE(v.Option1[0]->isChecked());
        EXPECT_FALSE(v.Check1->isEnabled());
        EXPECT_FALSE(v.barra->isVisible());
        test::elegir(v.Option1[size_t(c.opcion)]);
        // The box can be ticked under option 1 alone, which is why the ticking cases start there.
        EXPECT_EQ(v.Check1->isEnabled(), c.opcion == 1);
        if (c.marcarHonorarios)
            test::elegir(v.Check1);
        test::elegir(v.Option1[size_t(c.opcionAlFinal)]);
        // Moving to another option disables the box but does not untick it. The fourth case
        // therefore runs with a ticked box that must be ignored: 30 + 45 = 75, without the 100 of
        // March.
        EXPECT_EQ(v.Check1->isChecked(), c.marcarHonorarios);
        visor.esperar();
        QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
        ASSERT_EQ(visor.pedidos.size(), 1u);
        // A copy, because the list it comes from is emptied on the next line. The recorder belongs
        // to the fixture and outlives the window, so without the clearing the count of 1 would
        // fail from the second case on.
        const test::InformePedido p = visor.pedidos.back();
        visor.pedidos.clear();
        EXPECT_EQ(p.titulo, QStringLiteral("Albaranes"));
        EXPECT_EQ(p.fichero, QString::fromLatin1(c.fichero));
        for (const QString &s : c.lineas)
            EXPECT_TRUE(p.contiene(s)) << s.toStdString() << "\n" << p.lineas.join('\n').toStdString();
        for (const QString &s : c.ausentes)
            EXPECT_FALSE(p.contiene(s)) << s.toStdString();
        EXPECT_FALSE(p.contiene(QStringLiteral("Nota de 2022")));
        // Bar and label are progress signs and must be hidden again once the report is out.
        EXPECT_FALSE(v.barra->isVisible());
        EXPECT_FALSE(v.lblprocesa->isVisible());
    }
}

TEST_F(AlbaranesVentana, EmptyCodeFieldsTakeTheWholeRange)
{
    frmINFAlbaranes v;
    test::mostrar(v);
    // Both ways of leaving a limit unset are covered, blank below and zero above. The button
    // itself has to replace them, since neither field is left with a key here.
    v.rango->Text[0]->clear();
    v.rango->Text[1]->setText(QStringLiteral("0"));
    test::elegir(v.Option1[2]);
    visor.esperar();
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(v.rango->Text[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(v.rango->Text[1]->text(), QStringLiteral("999999"));
    ASSERT_EQ(visor.pedidos.size(), 1u);
    EXPECT_EQ(visor.pedidos[0].subtitulo, QStringLiteral("Lista de clientes ordenada por código con detalle de sus "
                                                         "albaranes pendientes de facturar"));
    EXPECT_EQ(v.barra->maximum(), 3);
    EXPECT_EQ(v.barra->value(), 3);
    // Rows left in the work table, with columns joined by a bar. Notes 3 and 4 differ in type, and
    // the last column shows it: a blank for the empty type, X for type H.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Texto1, Texto3, Texto7 FROM INFORMETMP ORDER BY ID")),
              (QStringList{"000009|00003| ", "000009|00004|X"}));
}

} // namespace
