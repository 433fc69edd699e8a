// The payments-on-account page in the real client window, driven by keys over a real SQLite
// file, checked with sqlite3 and the statement observer: the filters and headings, new and
// changed payments, the refusals, deletion, the detail keeping its payment, Esc; and the
// printed receipt: its RECIBOS row, the viewer's request and the report rendered from it.
#include "billing/fees/windows/paginaentregas.h"

#include "billing/data/versionfila.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/widgets/partesregistro.h"
#include "common/windows/frmreporte.h"
#include "control/windows/velnod.h"
#include "platform/db/statementobserver.h"
#include "platform/fs/programdir.h"
#include "platform/report/report.h"
#include "platform/ui/twips.h"
#include "tests/billing/clients/windows/ventanaclientes.h"
#include "tests/platform/report/support.h"
#include "tests/support/modal.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::PaginaEntregas;

// Positions in the page's Velnod2 array, as campo() and teclear() take them. They are not list
// columns: the list shows the date first, then the description, then the amount.
constexpr int kDescripcion = 1, kImporte = 2, kFecha = 3;

// Drives the page through keys, clicks, menu entries and toolbar buttons, and reads results back
// from the list, the fields and the database file. A test puts its rows in first, then calls
// abrirEntregas(); pag(), and the helpers built on it, need that window. Rows are numbered from 1
// throughout, and after opening the list belongs to the first client.
class Entregas : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below use the settings, clock and
        // directory it provides.
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        // This name comes out in capitals on the receipt, as ASESORÍA NÚÑEZ in CAMPO5.
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QStringLiteral("Asesoría Núñez"));
        // The fixed clock gives the receipt its date, "5 de Marzo de 2026", which has nothing to
        // do with the payment's own date.
        test::clock().current = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
        EsperaVisorMs = 0;
        // Printing needs the report template among the test's own files; informe() later opens the
        // same template to render it.
        QFile::copy(test::suiteDir() + QStringLiteral("/9FacRec00.RPT"), dir.file(QStringLiteral("9FacRec00.RPT")));
    }
    void TearDown() override
    {
        // The wait is a global that outlives the test, so it is set again here for whatever runs
        // next in the process.
        EsperaVisorMs = 2000;
        VentanaClientes::TearDown();
    }
    // Ana (1) with three payments, one of them invoiced; Berta (2) with one; Carlos (3) with none.
    void fixture()
    {
        // The ids run against the dates on purpose, so ordering by date shows: Ana's pending
        // payments list as 3, 1 and all of hers as 2, 3, 1. Facturado -1 marks the invoiced one.
        // Descriptions end in one blank, the form in which the page itself stores them, and the
        // amounts cover a negative, a fraction below one and a round figure.
        datos(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre) VALUES (1, 'Ana'), (2, 'Berta'), (3, 'Carlos');"
            "INSERT INTO ENTREGASACUENTA (IdEntrega, idCliente, Descripcion, Fecha, Importe, Facturado) VALUES "
            "(1, 1, 'Provisión de fondos ', '2026-03-15', 1234.56, 0),"
            "(2, 1, 'Anticipo ', '2026-01-10', 100, -1),"
            "(3, 1, 'Devolución ', '2026-02-01', -12.5, 0),"
            "(4, 2, 'De Berta ', '2026-01-20', 0.5, 0);"));
    }
    void abrirEntregas()
    {
        abrir();
        v->SeleccionarPagina(pc::ACuenta);
        QCoreApplication::processEvents();
    }
    // Valid only while the window is open and the page is a PaginaEntregas; the cast result is
    // dereferenced unchecked.
    PaginaEntregas &pag() const { return *dynamic_cast<PaginaEntregas *>(v->pagina(pc::ACuenta)); }
    // One string per row, "date|description|amount", exactly as displayed. Blanks at the end of a
    // description stay visible before the bar, as in "Devolución |-12,50".
    QStringList lista() const
    {
        QStringList r;
        for (int i = 1; i <= pag().LvEntregasCuenta->rows(); ++i)
            r << pag().LvEntregasCuenta->rowText(i) + u'|' + pag().LvEntregasCuenta->subItem(i, 1) + u'|'
                    + pag().LvEntregasCuenta->subItem(i, 2);
        return r;
    }
    QStringList cabeceras() const
    {
        QStringList r;
        for (int i = 1; i <= pag().LvEntregasCuenta->columns(); ++i)
            r << pag().LvEntregasCuenta->heading(i);
        return r;
    }
    // Shows client row `n` of the left list and this page.
    void cliente(int n)
    {
        clic(n);
        v->SeleccionarPagina(pc::ACuenta);
        QCoreApplication::processEvents();
    }
    // The whole table as text, one line per payment in id order, so that comparing two dumps shows
    // a change to any row. A NULL in one of these columns would make that row's entire text NULL,
    // since || passes NULL on.
    QString entregas() const
    {
        return sqlite(QStringLiteral("SELECT IdEntrega || '|' || idCliente || '|' || Descripcion || '|' || Fecha || '|' "
                                     "|| Importe || '|' || Facturado FROM ENTREGASACUENTA ORDER BY IdEntrega"));
    }
    velnod::Velnod *campo(int i) const { return pag().Velnod2[size_t(i)]; }
    // Replaces the content of a field with typed text. The caret can stand at the start when a
    // field gains focus, hence End before the backspaces; 60 of them empty any text up to that
    // length. Dates are typed as six digits without separators.
    void teclear(int i, const QString &texto)
    {
        enfocar(campo(i));
        QTest::keyClick(campo(i), Qt::Key_End);
        for (int n = 0; n < 60; ++n)
            QTest::keyClick(campo(i), Qt::Key_Backspace);
        escribir(texto);
    }
    void barra(const char *clave)
    {
        billing::BotonDe(pag().ToolEntregas, QString::fromUtf8(clave))->trigger();
        // Work queued by the action is delivered here, so callers can check the page at once.
        QCoreApplication::processEvents();
    }
    bool activo(const char *clave) const
    {
        return billing::BotonDe(pag().ToolEntregas, QString::fromUtf8(clave))->isEnabled();
    }
    // Opens the detail of a row with Return, as a user would from the list. The ASSERT needs a
    // void function and leaves only this helper: the calling test goes on after a failure.
    void abrirFila(int fila)
    {
        enfocar(pag().LvEntregasCuenta);
        pag().LvEntregasCuenta->selectRow(fila);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pag().PicEntregas->isVisible());
    }
    void menu(const char *entrada)
    {
        billing::MDIForm1::actual()->entrada(QString::fromUtf8(entrada))->trigger();
        QCoreApplication::processEvents();
    }
    // Statements that changed the database while `accion` ran.
    static QStringList escrituras(const std::function<void()> &accion)
    {
        // The observer has to exist before the action runs, and sees the statements sent through
        // BdPrincipal.
        db::StatementObserver observador(billing::BdPrincipal);
        accion();
        QStringList r;
        // Anything not starting with SELECT counts, whatever its case or leading blanks. An empty
        // result therefore rules out more than inserts and updates: a transaction opened for
        // nothing would show up too.
        for (const auto &s : observador.statements())
            if (!s.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                r << s.sql;
        return r;
    }
    // Needs at least one message already shown, as back() on an empty list is undefined. Callers
    // assert the count first.
    const ui::MessageBoxRequest &ultimoMensaje() const { return test::messageBoxes().shown().back(); }
};

TEST_F(Entregas, TheFiltersListPendingOrAllOldestFirstUnderTheirHeading)
{
    fixture();
    abrirEntregas();
    // The pending filter is the initial one: payment 2 is missing because it is invoiced, and 3
    // (February) precedes 1 (March). The stored 1234.56 is displayed as 1.234,56.
    EXPECT_EQ(lista(), (QStringList{"01/02/2026|Devolución |-12,50", "15/03/2026|Provisión de fondos |1.234,56"}));
    EXPECT_EQ(pag().Label7->text(), QStringLiteral(" Relación de entregas a cuenta (2)"));
    EXPECT_EQ(cabeceras(), (QStringList{"FECHA", "DESCRIPCION", "IMPORTE"}));
    EXPECT_TRUE(activo("EDITAR"));
    EXPECT_TRUE(activo("ELIMINAR"));
    EXPECT_FALSE(activo("GRABAR"));

    menu("mnu_entregas_todas");
    EXPECT_TRUE(pag().Check7());
    EXPECT_EQ(lista(), (QStringList{"10/01/2026|Anticipo |100,00", "01/02/2026|Devolución |-12,50",
                                    "15/03/2026|Provisión de fondos |1.234,56"}));
    EXPECT_EQ(pag().Label7->text(), QStringLiteral(" Relación de entregas a cuenta (3)"));
    // The same value again does not fill the list again.
    {
        db::StatementObserver observador(billing::BdPrincipal);
        menu("mnu_entregas_todas");
        // Counts every statement, reads included. escrituras() would not do here, because
        // refilling the list is a SELECT and it drops those.
        EXPECT_EQ(observador.statementCount(), 0);
    }
    menu("mnu_entregas_descontadas");
    EXPECT_FALSE(pag().Check7());
    EXPECT_EQ(lista().size(), 2);
}

TEST_F(Entregas, AClientWithoutPaymentsHasThePlainHeadingAndNothingToEditOrDelete)
{
    // Carlos alone, without fixture(), so that the client shown on opening is one with no
    // payments.
    datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (3, 'Carlos');"));
    abrirEntregas();
    EXPECT_EQ(lista(), QStringList());
    // With no rows the heading drops the count altogether instead of showing "(0)".
    EXPECT_EQ(pag().Label7->text(), QStringLiteral(" Relación de entregas a cuenta"));
    EXPECT_EQ(cabeceras(), (QStringList{"FECHA", "DESCRIPCION", "IMPORTE"}));
    EXPECT_FALSE(activo("EDITAR"));
    EXPECT_FALSE(activo("ELIMINAR"));
}

TEST_F(Entregas, ANewPaymentIsStoredTrimmedAndAFurtherF9WritesNothing)
{
    fixture();
    abrirEntregas();
    enfocar(pag().LvEntregasCuenta);
    // Plus on the numeric keypad, pressed in the list, opens an empty detail.
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(pag().PicEntregas->isVisible());
    // A field may hand its focus to an inner widget, in which case Qt reports that proxy as the
    // focus widget. Either form is accepted.
    EXPECT_EQ(QApplication::focusWidget(), campo(kFecha)->focusProxy() ? campo(kFecha)->focusProxy() : campo(kFecha));
    EXPECT_TRUE(activo("GRABAR"));
    EXPECT_TRUE(grabarActivo());
    // Day, month and two-digit year: 200326 is stored as 2026-03-20.
    teclear(kFecha, QStringLiteral("200326"));
    // Blanks on both sides go in; what is stored has none in front and exactly one behind.
    teclear(kDescripcion, QStringLiteral("  Gastos de notaría  "));
    teclear(kImporte, QStringLiteral("250.5"));
    tecla(Qt::Key_F9);
    EXPECT_FALSE(pag().PicEntregas->isVisible());
    EXPECT_FALSE(activo("GRABAR"));
    EXPECT_FALSE(grabarActivo());
    // The fixture's ids end at 4, so this finds the new payment without assuming its id. A second
    // row inserted by mistake would add a line and fail the comparison.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT idCliente || '|' || Descripcion || '|' || Fecha || '|' || Importe || '|' || "
                                    "Facturado FROM ENTREGASACUENTA WHERE IdEntrega > 4")),
              QStringLiteral("1|Gastos de notaría |2026-03-20|250.5|0"));
    EXPECT_EQ(lista().last(), QStringLiteral("20/03/2026|Gastos de notaría |250,50"));
    // The first F9 cleared the pending mark; without that, this one would store the payment again.
    EXPECT_EQ(escrituras([this] { tecla(Qt::Key_F9); }), QStringList());
}

TEST_F(Entregas, APaymentOpenedShowsItsValuesAndSavedUnchangedWritesNothing)
{
    fixture();
    abrirEntregas();
    // Row 2 is payment 1, because payment 3 has the earlier date.
    abrirFila(2);
    // The field shows capitals while the table holds "Provisión de fondos ". That difference must
    // not count as a change, or merely opening a payment would mark it for saving.
    EXPECT_EQ(campo(kDescripcion)->value().toString().trimmed(), QStringLiteral("PROVISIÓN DE FONDOS"));
    EXPECT_EQ(campo(kFecha)->visualText().left(6), QStringLiteral("15/03/"));
    EXPECT_FALSE(pag().Check6->isChecked());
    EXPECT_FALSE(activo("GRABAR"));
    EXPECT_FALSE(grabarActivo());
    // The caret at the start of a field, nothing selected.
    enfocar(campo(kImporte));
    EXPECT_EQ(campo(kImporte)->selStart(), 0);
    EXPECT_EQ(campo(kImporte)->selLength(), 0);
    // All three ways of saving run under a single observer, so a write from any one of them fails
    // the test.
    EXPECT_EQ(escrituras([this] {
                  tecla(Qt::Key_F9);
                  barra("GRABAR");
                  QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
              }),
              QStringList());
    EXPECT_FALSE(pag().PicEntregas->isVisible());
}

TEST_F(Entregas, SignAndDecimalsSurviveOpeningAndSaving)
{
    fixture();
    struct Caso {
        int cliente;
        int fila;
        const char *importe;
    };
    // Both amounts differ from their display form, -12,50 and 0,50, so reading one back from
    // formatted text could lose the sign or the decimals.
    for (const Caso c : {Caso{1, 1, "-12.5"}, Caso{2, 1, "0.5"}}) {
        SCOPED_TRACE(c.importe);
        // v is null until the window opens; the second case reuses the window of the first.
        if (!v)
            abrirEntregas();
        cliente(c.cliente);
        abrirFila(c.fila);
        EXPECT_DOUBLE_EQ(campo(kImporte)->value().toDouble(), QString::fromUtf8(c.importe).toDouble());
        // A change of the description: the amount is written back as it was read.
        teclear(kDescripcion, QStringLiteral("Cambiada"));
        QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
        // Row 1 is payment 3 for Ana, the older of her two pending ones, and payment 4 for Berta,
        // her only one.
        const qint64 id = c.cliente == 1 ? 3 : 4;
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion || '|' || Importe FROM ENTREGASACUENTA WHERE IdEntrega = %1")
                             .arg(id)),
                  QStringLiteral("Cambiada |") + QString::fromUtf8(c.importe));
    }
}

TEST_F(Entregas, AnIncompleteOrMisdatedDetailIsRefusedOpenThroughTheToolbarAndClosedThroughGrabar)
{
    fixture();
    abrirEntregas();
    const QString antes = entregas();
    struct Caso {
        const char *fecha, *descripcion, *aviso;
    };
    // A description of blanks alone counts as not filled in. The second case has every field
    // filled but names 31 February, so it gets past that check and reaches the date message.
    for (const Caso c : {Caso{"200326", "   ", "Ha de cumplimentar todos los campos"},
                         Caso{"310226", "Tasas", "La fecha introducida no es valida"}}) {
        SCOPED_TRACE(c.aviso);
        barra("NUEVO");
        teclear(kFecha, QString::fromUtf8(c.fecha));
        teclear(kDescripcion, QString::fromUtf8(c.descripcion));
        teclear(kImporte, QStringLiteral("10"));
        // Messages accumulate over both cases, so the checks compare with the count at this point
        // instead of a fixed number.
        const size_t vistos = test::messageBoxes().shown().size();
        // The reply is queued before the action, since the message appears while the action is
        // still running.
        test::messageBoxes().answer(ui::vbOK);
        barra("GRABAR");
        ASSERT_EQ(test::messageBoxes().shown().size(), vistos + 1);
        EXPECT_EQ(ultimoMensaje().text, QString::fromUtf8(c.aviso));
        EXPECT_TRUE(pag().PicEntregas->isVisible());
        test::messageBoxes().answer(ui::vbOK);
        // Same input, same refusal, different ending: the detail's own button closes it after the
        // message, whereas the toolbar leaves it open for correction. Neither stores anything.
        QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
        EXPECT_EQ(test::messageBoxes().shown().size(), vistos + 2);
        EXPECT_FALSE(pag().PicEntregas->isVisible());
        EXPECT_EQ(entregas(), antes);
    }
    EXPECT_EQ(test::messageBoxes().shown().front().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().front().icon, ui::vbInformation);
}

TEST_F(Entregas, DeletionTakesTheCurrentPaymentAndNothingRightAfterNuevo)
{
    fixture();
    abrirEntregas();
    clicEnFila(pag().LvEntregasCuenta, 1);
    // Starting a new payment drops the current one, and closing the empty detail does not bring it
    // back. The row clicked earlier is therefore no longer what ELIMINAR acts on.
    barra("NUEVO");
    pag().cmdcerrarentrega->click();
    const QString antes = entregas();
    EXPECT_EQ(escrituras([this] { barra("ELIMINAR"); }), QStringList());
    EXPECT_EQ(entregas(), antes);

    // A fresh click makes payment 3 current again, and now the deletion goes through.
    clicEnFila(pag().LvEntregasCuenta, 1);
    pulsar("ELIMINAR");
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdEntrega) FROM ENTREGASACUENTA")), QStringLiteral("1,2,4"));
    EXPECT_EQ(lista(), QStringList{"15/03/2026|Provisión de fondos |1.234,56"});
    // Zero means no current payment; a stale id here would let a later save or deletion aim at a
    // row that is gone.
    EXPECT_EQ(pag().IdEntregaActual(), 0);
}

TEST_F(Entregas, TheOpenDetailKeepsItsPaymentWhateverRowIsClicked)
{
    fixture();
    abrirEntregas();
    // Payment 1 as it stands beforehand, to prove below that saving payment 3 left it alone.
    const QString provision = sqlite(QStringLiteral("SELECT Descripcion || Importe FROM ENTREGASACUENTA WHERE IdEntrega = 1"));
    abrirFila(1);
    // Row 2 is payment 1. If the click changed the current payment, the text typed for payment 3
    // would be saved over it.
    clicEnFila(pag().LvEntregasCuenta, 2);
    EXPECT_EQ(pag().IdEntregaActual(), 3);
    teclear(kDescripcion, QStringLiteral("Devolución corregida"));
    clicEnFila(pag().LvEntregasCuenta, 2);
    barra("GRABAR");
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion || Importe FROM ENTREGASACUENTA WHERE IdEntrega = 1")), provision);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion || '|' || Importe FROM ENTREGASACUENTA WHERE IdEntrega = 3")),
              QStringLiteral("Devolución corregida |-12.5"));
}

TEST_F(Entregas, EscClosesTheDetailAndAClosedDetailIsStillSavedByF9)
{
    fixture();
    abrirEntregas();
    abrirFila(1);
    teclear(kDescripcion, QStringLiteral("Devolución de tasas"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(pag().PicEntregas->isVisible());
    EXPECT_TRUE(v->isVisible());
    // Esc hides the detail without discarding the edit: the payment stays current and marked as
    // changed, which is what lets F9 save it.
    EXPECT_TRUE(activo("GRABAR"));
    EXPECT_TRUE(grabarActivo());
    tecla(Qt::Key_F9);
    // quote() puts the value between quotation marks, making the one blank at its end visible in
    // the comparison.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT quote(Descripcion) FROM ENTREGASACUENTA WHERE IdEntrega = 3")),
              QStringLiteral("'Devolución de tasas '"));
    EXPECT_FALSE(grabarActivo());
    // With the detail closed Esc leaves the window as it is.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Entregas, TheLayoutPassFollowsTheWindowAndSkipsNegativeSteps)
{
    fixture();
    abrirEntregas();
    billing::ModeloTwips &g = v->Twips();
    PaginaEntregas &p = pag();
    // The expected figures, in twips, follow from these arguments: width 14000 - 3375 - 600 =
    // 10025, list height 7700 - 1100 = 6600.
    p.Disponer({14000, 9000, 3375, 10325, 7700});
    // The toolbar is never narrower than its buttons, so none hides behind an overflow arrow.
    const int anchoBarra = g[p.ToolEntregas].Width();
    EXPECT_GE(anchoBarra, 1395);
    EXPECT_GE(ui::twipsToPixelsX(anchoBarra), p.ToolEntregas->sizeHint().width());
    EXPECT_EQ(g[p.ToolEntregas].Left(), 10325 - anchoBarra - 120);
    for (QWidget *w : {static_cast<QWidget *>(p.Label7), static_cast<QWidget *>(p.LvEntregasCuenta),
                       static_cast<QWidget *>(p.Label8), p.PicEntregas})
        EXPECT_EQ(g[w].Width(), 10025) << w->objectName().toStdString();
    EXPECT_EQ(g[p.LvEntregasCuenta].Height(), 6600);
    EXPECT_EQ(g[p.PicEntregas].Top(), 5980);
    // Column widths are kept in whole pixels.
    EXPECT_NEAR(p.LvEntregasCuenta->columnWidthTwips(2),
                10025 - p.LvEntregasCuenta->columnWidthTwips(1) - p.LvEntregasCuenta->columnWidthTwips(3) - 400, 15);
    // Too narrow and too low a window: those steps leave what they would set.
    p.Disponer({600, 1000, 300, 1000, 1500});
    // With the smaller sizes the width would be 600 - 300 - 600 = -300 and the toolbar's left 1000
    // less its width less 120, also below zero, so both keep their earlier values. The list
    // height, 1500 - 1100 = 400, is still positive and is applied.
    EXPECT_EQ(g[p.ToolEntregas].Left(), 10325 - anchoBarra - 120);
    EXPECT_EQ(g[p.LvEntregasCuenta].Width(), 10025);
    EXPECT_EQ(g[p.LvEntregasCuenta].Height(), 400);
    EXPECT_EQ(g[p.PicEntregas].Top(), 5980);
}

// ---- the receipt ------------------------------------------------------------------------------

class Recibos : public Entregas {
protected:
    // What was seen while the viewer was open, copied out because the viewer is closed before
    // imprimir() returns. mostrado stays false if no viewer appeared; the other members then hold
    // only their defaults.
    struct Visto {
        PeticionInforme peticion;
        bool principalAbierta = false;
        bool mostrado = false;
    };
    // Prints the receipt of the selected row from the popup menu; what the viewer was asked.
    Visto imprimir(bool visor = true)
    {
        // The callback writes into this local by reference, so it must run before this function
        // returns. It is registered ahead of the menu entry because the viewer is modal and holds
        // up that call until it is closed.
        Visto visto;
        if (visor)
            test::whenModal(QStringLiteral("frmReporte"), [&visto](QWidget *visor) {
            visto.peticion = Peticion;
            visto.principalAbierta = billing::BdPrincipal.isOpen();
            visto.mostrado = true;
            visor->close();
        });
        menu("MnuEntregasRecibo");
        return visto;
    }
    // CAMPO2 is left NULL by the page, and without ifnull it would turn the whole line into NULL.
    // The "-" stands for it.
    QString recibos() const
    {
        return sqlite(QStringLiteral("SELECT IdRecibo || '|' || CAMPO1 || '|' || CAMPO5 || '|' || CAMPO7 || '|' || CAMPO8 "
                                     "|| '|' || CAMPO9 || '|' || CAMPO10 || '|' || MEMO1 || '|' || ifnull(CAMPO2, '-') "
                                     "FROM RECIBOS"));
    }
    // The request rendered by the engine alone, as text.
    QString informe(const PeticionInforme &p)
    {
        // Uses nothing but the request's file, database and query, so a request that is incomplete
        // fails here even if the row in RECIBOS is right.
        report::Report r = report::Report::open(QDir(fs::programDir()).filePath(p.InformeFichero));
        r.setDatabase(p.InformeBaseDatos);
        r.setQuery(p.InformeSQL);
        const QString pdf = dir.file(QStringLiteral("recibo.pdf"));
        report::writePdf(r.run(), pdf);
        return rtest::pdfPages(pdf).join(u'\n');
    }
};

TEST_F(Recibos, TheReceiptRowAndItsReportHoldTheSelectedPayment)
{
    fixture();
    abrirEntregas();
    // A temporary table lives as long as the connection: it tells a reopened database.
    billing::BdPrincipal.execute(QStringLiteral("CREATE TEMP TABLE testigo (x)"));
    // Selecting is enough for printing; the detail is never opened. Row 2 is payment 1.
    pag().LvEntregasCuenta->selectRow(2);
    const Visto visto = imprimir();
    ASSERT_TRUE(visto.mostrado);
    EXPECT_TRUE(visto.principalAbierta);
    // The detail fields carry one blank more than their source: the description, stored with one,
    // ends in two, and CAMPO9 has one that the total in CAMPO10 lacks.
    EXPECT_EQ(recibos(), QStringLiteral("1|5 de Marzo de 2026|ASESORÍA NÚÑEZ|15/03/2026 |Provisión de fondos  |1.234,56 |"
                                        "1.234,56|#MIL DOSCIENTOS TREINTA Y CUATRO EUROS CON CINCUENTA Y SEIS CENTIMOS#|-"));
    EXPECT_EQ(visto.peticion.InformeFichero, QStringLiteral("9FacRec00.RPT"));
    EXPECT_EQ(visto.peticion.InformeModo, ModoPantalla);
    EXPECT_EQ(visto.peticion.InformeBaseDatos, billing::RutaBaseDatos);
    // The Id is read from the table instead of being assumed; it is a separate column from
    // IdRecibo, which is 1.
    EXPECT_EQ(visto.peticion.InformeSQL,
              QStringLiteral("SELECT * FROM RECIBOS WHERE Id = ")
                  + sqlite(QStringLiteral("SELECT Id FROM RECIBOS")));
    const QString texto = informe(visto.peticion);
    EXPECT_TRUE(texto.contains(QStringLiteral("ASESORÍA NÚÑEZ"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CINCUENTA Y SEIS CENTIMOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("5 de Marzo de 2026"))) << texto.toStdString();

    // A second print: one row, the new payment's, and no cents words.
    menu("mnu_entregas_todas");
    // In the full list row 1 is payment 2, invoiced and for exactly 100, so its words stop at the
    // euros.
    pag().LvEntregasCuenta->selectRow(1);
    const Visto segundo = imprimir();
    // Printing replaces the previous receipt instead of adding to it.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")), QStringLiteral("1"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT CAMPO9 || '|' || CAMPO10 || '|' || MEMO1 FROM RECIBOS")),
              QStringLiteral("100,00 |100,00|#CIEN EUROS#"));
    EXPECT_EQ(segundo.peticion.InformeSQL,
              QStringLiteral("SELECT * FROM RECIBOS WHERE Id = ") + sqlite(QStringLiteral("SELECT Id FROM RECIBOS")));
    EXPECT_TRUE(informe(segundo.peticion).contains(QStringLiteral("#CIEN EUROS#")));
    EXPECT_NO_THROW(billing::BdPrincipal.query(QStringLiteral("SELECT x FROM testigo")));
}

TEST_F(Recibos, TheOfficesOwnTemplateIsUsedWhateverTheCaseOfItsName)
{
    fixture();
    // The 00 template stays in place, so the 01 file has to win over it. Its name on disk is in
    // lower case while the request spells it 9FacRec01.RPT, and informe() must still be able to
    // open it under that spelling.
    QFile::copy(dir.file(QStringLiteral("9FacRec00.RPT")), dir.file(QStringLiteral("9facrec01.RPT")));
    abrirEntregas();
    const Visto visto = imprimir();
    ASSERT_TRUE(visto.mostrado);
    EXPECT_EQ(visto.peticion.InformeFichero, QStringLiteral("9FacRec01.RPT"));
    // No row was selected by the test: the list opens with its first one current, payment 3 of
    // -12.5, hence the twelve euros.
    EXPECT_TRUE(informe(visto.peticion).contains(QStringLiteral("DOCE EUROS")));
}

TEST_F(Recibos, WithoutASelectedRowThereIsNothingToPrint)
{
    fixture();
    abrirEntregas();
    pag().LvEntregasCuenta->selectRow(1);
    // Leaves one receipt behind, so that the count of zero in the first round below shows the
    // refused print emptied the table.
    imprimir();
    ASSERT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")), QStringLiteral("1"));
    // Ana has payments but none selected; Carlos has none at all. Both must end in the same
    // message.
    for (const int cliente : {1, 3}) {
        SCOPED_TRACE(cliente);
        this->cliente(cliente);
        pag().LvEntregasCuenta->clearSelection();
        // Qt keeps the current item apart from the selection, so clearing the selection alone
        // could leave a row to print.
        pag().LvEntregasCuenta->setCurrentItem(nullptr);
        test::messageBoxes().answer(ui::vbOK);
        const size_t antes = test::messageBoxes().shown().size();
        // No viewer callback is registered, as only the message is expected.
        EXPECT_FALSE(imprimir(false).mostrado);
        ASSERT_EQ(test::messageBoxes().shown().size(), antes + 1);
        EXPECT_EQ(ultimoMensaje().text, QStringLiteral("Nada que imprimir"));
        EXPECT_EQ(ultimoMensaje().title, QStringLiteral("Aviso"));
        EXPECT_EQ(ultimoMensaje().icon, ui::vbInformation);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")), QStringLiteral("0"));
    }
    EXPECT_TRUE(billing::BdPrincipal.isOpen());
}

} // namespace

namespace {

TEST_F(Entregas, APaymentAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    fixture();
    abrirEntregas();
    abrirFila(2); // payment 1
    teclear(kDescripcion, QStringLiteral("Cambiada aquí"));
    // Changes the row behind the page's back while its detail is open, as another seat would. The
    // page still holds the amount it read, 1234.56.
    sqlite(QStringLiteral("UPDATE ENTREGASACUENTA SET Importe = 1000 WHERE IdEntrega = 1"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
    // The other seat's 1000 survives and the typed description has not reached the table.
    EXPECT_EQ(entregas().split(u'\n').at(0), QStringLiteral("1|1|Provisión de fondos |2026-03-15|1000|0"));
    EXPECT_TRUE(pag().PicEntregas->isVisible());
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(campo(kDescripcion)->value().toString().trimmed(), QStringLiteral("Cambiada aquí"));
    // Yes: the stored payment is shown again, which then saves.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
    // Answering yes loads the stored row, so the amount is now 1000 and the typed description is
    // lost.
    EXPECT_DOUBLE_EQ(campo(kImporte)->value().toDouble(), 1000);
    EXPECT_EQ(campo(kDescripcion)->value().toString().trimmed(), QStringLiteral("PROVISIÓN DE FONDOS"));
    // Typed again on top of the reloaded values, the edit now matches what is stored, so the save
    // goes through without another question and keeps the 1000.
    teclear(kDescripcion, QStringLiteral("Cambiada aquí"));
    QTest::mouseClick(pag().cmdgrabarentrega, Qt::LeftButton);
    EXPECT_EQ(entregas().split(u'\n').at(0), QStringLiteral("1|1|Cambiada aquí |2026-03-15|1000|0"));
}

} // namespace
