// "Lista de expedientes" driven by keys: the defaults written into empty fields, a second run
// with the fields as the first left them, the empty result, the pickers and client names, and
// the report read back from PDF.
#include "billing/reports/windows/frmlistaexpedientes.h"

#include "control/windows/velnod.h"
#include "tests/billing/reports/windows/ventanasinformes.h"
#include "tests/support/scriptedpickers.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using billing::frmListaExpedientes;
using db::Money;

// One open file with tasks and contributions that should be listed, and two that should not: a
// closed one, and a template kept under client 0. Each of those two is left out by a different
// filter.
class ExpedientesVentana : public test::BaseInformes {
protected:
    test::VisorGrabador visor{dir};

    void SetUp() override
    {
        BaseInformes::SetUp();
        copiarPlantillas({"9Fac0011.rpt"});
        cliente(8, QStringLiteral("LUNA CB"));
        // Client 0 owns the templates. The default lower limit is client 1, which is what keeps
        // them out of the list.
        bd().execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (0, 'PLANTILLAS')"));
        const qint64 e = expediente(8, "H-1", QDate(2024, 3, 7), false);
        // The totals come from here: 100 + 200 + 300 = 600 in amounts, 3 x 10 = 30 in expenses and
        // 3 x 1 = 3 in time. The second task is the finished one, printed with an X.
        for (int n = 1; n <= 3; ++n)
            bd().execute(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, Descripcion, Importe, Gastos, "
                                        "Tiempo, Encargado, SwAcabado) VALUES (?, ?, ?, ?, ?, ?, 'Ana', ?)"),
                         {n, e, QStringLiteral("Tarea %1").arg(n), Money(100 * n), Money(10), Money(1), n == 2});
        // Two contributions to the file as a whole, 150 together, not tied to any of its tasks.
        for (int importe : {100, 50})
            bd().execute(QStringLiteral("INSERT INTO APORTACIONES (idExpediente, Importe) VALUES (?, ?)"),
                         {e, Money(importe)});
        const qint64 cerrado = expediente(8, "CERRADO", QDate(2024, 3, 8), true);
        // Each file numbers its tasks from 1, so a task is identified by its number together with
        // the file.
        bd().execute(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, Descripcion) VALUES (1, ?, 'Hecha')"),
                     {cerrado});
        // Left open on purpose: if the client range failed to exclude it, the filter for closed
        // files would not hide the mistake.
        const qint64 plantilla = expediente(0, "PLANTILLA", QDate(2024, 3, 8), false);
        bd().execute(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, Descripcion) VALUES (1, ?, 'Modelo')"),
                     {plantilla});
    }

    // Returns the new file's id, read straight after the insertion because a later one would
    // replace it. Number 12 and series 2024 are what the report prints as [12/2024].
    static qint64 expediente(qint32 cliente, const char *codigo, const QDate &inicio, bool acabado)
    {
        bd().execute(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Codigo, Descripcion, FechaInicio, SwAcabado, "
                                    "Numero, Serie) VALUES (?, ?, 'Herencia', ?, ?, 12, '2024')"),
                     {cliente, codigo, inicio, acabado});
        return bd().lastInsertId();
    }
};

TEST_F(ExpedientesVentana, EmptyFieldsTakeWideDefaultsAndASecondRunSelectsTheSame)
{
    frmListaExpedientes v;
    test::mostrar(v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Lista de expedientes"));
    EXPECT_FALSE(v.chkcerrado->isChecked());
    EXPECT_FALSE(v.chkResumen->isChecked());
    // The first pass starts from empty fields, the second from the defaults that the first wrote
    // into them, and both must give the same report.
    for (int pasada = 0; pasada < 2; ++pasada) {
        SCOPED_TRACE(pasada);
        visor.esperar();
        QTest::mouseClick(v.cmdImprimir, Qt::LeftButton);
        EXPECT_EQ(test::valor(v.Velnod1[0]), QStringLiteral("010190"));
        // The upper date stays empty and sets no limit, whereas the lower one is filled with 1
        // January 1990.
        EXPECT_EQ(test::valor(v.Velnod1[1]), QString());
        // Compared as numbers, so zeros in front of the code make no difference.
        EXPECT_EQ(test::valor(v.Velnod1[2]).toInt(), 1);
        EXPECT_EQ(test::valor(v.Velnod1[3]).toInt(), 999999);
        // The recorder is not emptied between passes, so the count grows by one each time.
        ASSERT_EQ(visor.pedidos.size(), size_t(pasada + 1));
        const test::InformePedido &p = visor.pedidos.back();
        EXPECT_EQ(p.titulo, QStringLiteral("Expedientes"));
        EXPECT_EQ(p.subtitulo, QStringLiteral("Expedientes agrupados por cliente"));
        EXPECT_EQ(p.fichero, QStringLiteral("9Fac0011.rpt"));
        EXPECT_EQ(p.sql, QString());
        for (const char *s : {"00008 LUNA CB", "H-1 Herencia [12/2024] Inicio: 07/03/2024", "01 Tarea 1 Ana",
                              "02 Tarea 2 Ana X 200,00 10,00 1,00", "Total expediente: 600,00 30,00 3,00 150,00",
                              "TOTAL: 600,00 30,00 3,00 150,00"})
            EXPECT_TRUE(p.contiene(QString::fromUtf8(s))) << s << "\n" << p.lineas.join('\n').toStdString();
        EXPECT_FALSE(p.contiene(QStringLiteral("CERRADO")));
        EXPECT_FALSE(p.contiene(QStringLiteral("PLANTILLA")));
    }
    // The contributions go on the file's first row and the others carry 0. With 150 on each of the
    // three rows, the sum would print 450. Three rows after two passes also show that each run
    // clears the table first.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Texto3, Valor2 FROM INFORMETMP ORDER BY ID")),
              (QStringList{"01|150", "02|0", "03|0"}));

    // Checked after the table, which this third run fills again with the closed file added.
    test::elegir(v.chkcerrado);
    visor.esperar();
    QTest::mouseClick(v.cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(visor.pedidos.size(), 3u);
    EXPECT_TRUE(visor.pedidos.back().contiene(QStringLiteral("CERRADO")));
}

TEST_F(ExpedientesVentana, NothingInTheRangeIsTold)
{
    frmListaExpedientes v;
    test::mostrar(v);
    // Dates are typed as day, month and two-digit year. The open file starts in March 2024, so the
    // whole of 2025 finds nothing.
    test::teclear(v.Velnod1[0], QStringLiteral("010125"));
    test::teclear(v.Velnod1[1], QStringLiteral("311225"));
    test::messageBoxes().expect(QStringLiteral("Nada que listar en el intervalo seleccionado"));
    QTest::mouseClick(v.cmdImprimir, Qt::LeftButton);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().at(0);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_EQ(caja.title, QStringLiteral("ZVK Brenovia"));
    EXPECT_TRUE(visor.pedidos.empty());
    // The table is empty as well, so no rows are left waiting for a later report.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM INFORMETMP")), QStringList{"0"});
}

TEST_F(ExpedientesVentana, ClientFieldsShowTheClientsName)
{
    frmListaExpedientes v;
    test::mostrar(v);
    auto *pickers = test::installScriptedPickers();
    pickers->choose(QStringLiteral("000008"), QStringLiteral("LUNA CB"));
    // The second picker button serves the fourth field: the first two fields are dates, and the
    // client limits come after them.
    QTest::mouseClick(v.cmdBuscar[1], Qt::LeftButton);
    EXPECT_EQ(test::valor(v.Velnod1[3]).toInt(), 8);
    EXPECT_EQ(v.Velnod1[3]->infoText(), QStringLiteral("LUNA CB"));
    // Focus goes back to the field just filled, so the user can carry on from there with the
    // keyboard.
    EXPECT_TRUE(v.Velnod1[3]->hasFocus());

    test::teclear(v.Velnod1[2], QStringLiteral("8"));
    QTest::keyClick(v.Velnod1[2], Qt::Key_Tab);
    EXPECT_EQ(v.Velnod1[2]->infoText(), QStringLiteral("LUNA CB"));
    // The field is emptied first, or the 5 would join the 8. No client has code 5, and the name
    // found for 8 must disappear instead of staying beside the wrong code.
    test::borrar(v.Velnod1[2]);
    test::teclear(v.Velnod1[2], QStringLiteral("5"));
    QTest::keyClick(v.Velnod1[2], Qt::Key_Tab);
    EXPECT_EQ(v.Velnod1[2]->infoText(), QString());
}

} // namespace
