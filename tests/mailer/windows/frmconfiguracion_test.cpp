// The mass notice window over a real billing database and a real SMTP server: the recipients
// and the filter, the popup menu, the run with its messages and counters, the report read
// back with pdftotext, payroll mode, and the notice stored on every way out.
#include "common/settingsfile.h"
#include "common/windows/frmreporte.h"
#include "common/windows/panelxp.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/casillavb.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/frmconfiguracion.h"
#include "mailer/windows/listacorreo.h"
#include "platform/report/windows/previewwidget.h"
#include "tests/platform/report/support.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

// Exercises the mass notice window from its recipient list to the report of a run. The fixture
// starts a mail server that refuses one address; each test then builds a billing or a payroll
// source, opens it through AbrirOrigen and creates the window, which fills its list from that
// source. A run asks for confirmation, sends to the ticked rows, reports its counts in a box and
// shows the report if something was sent. Boxes and modal windows block the caller, so their
// answers are queued beforehand in the order they appear. The notice itself is stored in the INI
// file by a run and by closing.
const QString kPregunta = QStringLiteral(
    "Va a enviar un correo electrónico a todos los clientes seleccionados.\nEl correo incluirá el asunto y mensaje que haya "
    "indicado en la pestaña 'Mensaje de aviso'\n¿Confirma la acción?");

QString concluido(int enviados, int noEnviados)
{
    return QStringLiteral("Proceso concluido\n%1 enviados.\n%2 no enviados.").arg(enviados).arg(noEnviados);
}

// The fixture prepares the mail side only. The data source is left to each test, since the payroll
// test needs a different database from the others.
class Avisos : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        EsperaVisorMs = 0;
        test::ServidorSmtp::Opciones o;
        // The refused address has to be in the options before the server is built from them. It
        // belongs to client 5 below, which gives the run a failure that only the server detects.
        o.rechazar = {QStringLiteral("rechazado@correo.es")};
        smtp = std::make_unique<test::ServidorSmtp>(o);
        QString error;
        ASSERT_TRUE(smtp->start(&error)) << error.toStdString();
        inst.servidorCorreo(smtp->port(), QStringLiteral("Clave-SMTP-7"));
        QFile::copy(test::sourceDir() + QStringLiteral("/templates/9Fac0019.rpt"), inst.dir.file(QStringLiteral("9Fac0019.rpt")));
    }
    // Six clients, each with a case of its own. Clients 1, 4, 5 and 6 end up as rows 1 to 4, so
    // row and client numbers differ from row 2 on.
    void facturacion()
    {
        db::Database bd = inst.baseFacturacion();
        inst.cliente(bd, 1, QStringLiteral("Ana"), {{QStringLiteral("ana@correo.es"), 0}}, QStringLiteral("AB"));
        // The address is valid and preferred, but the leaving date keeps this client off the list.
        inst.cliente(bd, 2, QStringLiteral("Baja"), {{QStringLiteral("baja@correo.es"), 1}}, QStringLiteral("A"),
                     QStringLiteral("2023-05-01"));
        // The only contact is of kind T, a telephone number, so there is no address to list.
        inst.cliente(bd, 3, QStringLiteral("Sin correo"), {{QStringLiteral("600000000"), 1, QStringLiteral("T")}}, QStringLiteral("A"));
        inst.cliente(bd, 4, QStringLiteral("Dos"), {{QStringLiteral("uno@dos.es"), 0}, {QStringLiteral("  Dos@Dos.ES "), 1}},
                     QStringLiteral("xa"));
        // None of the three is preferred, so the last one is taken, which is the address the
        // server refuses.
        inst.cliente(bd, 5, QStringLiteral("Tres"),
                     {{QStringLiteral("a@tres.es"), 0}, {QStringLiteral("b@tres.es"), 0}, {QStringLiteral("rechazado@correo.es"), 0}},
                     QStringLiteral("Ab"));
        // Without an at sign the client is still listed; the address is judged only when the run
        // reaches it.
        inst.cliente(bd, 6, QStringLiteral("Mal"), {{QStringLiteral("mal.correo.es"), 1}}, QStringLiteral("C"));
        ASSERT_TRUE(AbrirOrigen());
        PrepararBaseTemporal();
        CargarConfiguracionCorreo();
    }
    // Turns each row into one string with its tick, text and address, so that a single comparison
    // covers content, order and ticks.
    QStringList filas(const frmConfiguracion &w) const
    {
        QStringList r;
        for (int i = 1; i <= w.Lv()->filas(); ++i)
            r << (w.Lv()->marcada(i) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + w.Lv()->texto(i) + QLatin1Char('|')
                     + w.Lv()->subItem(i, 1);
        return r;
    }
    std::unique_ptr<test::ServidorSmtp> smtp;
    test::InstalacionCorreo inst;
};

TEST_F(Avisos, ActiveClientsWithAnAddressAreListedAndTheFilterTicksByGroup)
{
    facturacion();
    frmConfiguracion w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Comunicaciones masivas"));
    EXPECT_EQ(w.SSTab1()->tabText(0), QStringLiteral("  Mensaje de aviso"));
    EXPECT_EQ(w.SSTab1()->tabText(1), QStringLiteral("  Direcciones e-mail  "));
    w.show();
    EXPECT_TRUE(w.P2()->isVisible()) << "the filter is offered in billing mode";
    EXPECT_EQ(filas(w), (QStringList{"[ ] 00001 Ana|ana@correo.es", "[ ] 00004 Dos|Dos@Dos.ES",
                                     "[ ] 00005 Tres|rechazado@correo.es", "[ ] 00006 Mal|mal.correo.es"}));
    EXPECT_EQ(w.Lv()->tag(1), QStringLiteral("1"));
    // The match respects case: "A" is found in the groups AB and Ab, but not in xa or C.
    QTest::keyClicks(w.txtFiltro(), QStringLiteral("A"));
    EXPECT_EQ(filas(w), (QStringList{"[x] 00001 Ana|ana@correo.es", "[ ] 00004 Dos|Dos@Dos.ES",
                                     "[x] 00005 Tres|rechazado@correo.es", "[ ] 00006 Mal|mal.correo.es"}));
    // The filter is trimmed to "a", which only xa contains. The ticks set by the previous filter
    // are removed, so each change decides every row afresh.
    w.txtFiltro()->setText(QStringLiteral(" a "));
    EXPECT_EQ(filas(w), (QStringList{"[ ] 00001 Ana|ana@correo.es", "[x] 00004 Dos|Dos@Dos.ES",
                                     "[ ] 00005 Tres|rechazado@correo.es", "[ ] 00006 Mal|mal.correo.es"}));
    // Every text contains the empty one, so an empty filter needs its own rule: it ticks nothing
    // rather than everything.
    w.txtFiltro()->clear();
    EXPECT_FALSE(filas(w).join(QString()).contains(QStringLiteral("[x]")));

    // The popup menu at the pointer, on every row.
    QStringList entradas;
    for (QAction *a : w.Menu()->actions())
        entradas << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(entradas, (QStringList{"MnuTodos=Marcar todos", "MnuNinguno=Desmarcar todos", "MnuInvertir=Invertir selección"}));
    // With one of four rows ticked, inverting leaves three; marking all and unmarking all then
    // give 4 and 0.
    w.Lv()->marcar(2, true);
    w.Menu()->actions()[2]->trigger();
    EXPECT_EQ(w.Lv()->marcadas(), 3);
    w.Menu()->actions()[0]->trigger();
    EXPECT_EQ(w.Lv()->marcadas(), 4);
    w.Menu()->actions()[1]->trigger();
    EXPECT_EQ(w.Lv()->marcadas(), 0);
    // The list is on the second page and must be showing for the click to land on a row.
    w.SSTab1()->setCurrentIndex(1);
    bool abierto = false;
    // Queued before the right click, so that the menu is closed from the event loop even if the
    // click does not return while it is open.
    QTimer::singleShot(0, [&] {
        abierto = w.Menu()->isVisible();
        w.Menu()->close();
    });
    QTest::mouseClick(w.Lv()->viewport(), Qt::RightButton, {}, w.Lv()->visualItemRect(w.Lv()->fila(1)).center());
    // Gives the timer its turn if the click returned without running the event loop.
    QTest::qWait(20);
    EXPECT_TRUE(abierto);
    w.close();
}

TEST_F(Avisos, NothingTickedAsksEmptiesTheResultsAndShowsNoReport)
{
    facturacion();
    // A row left from an earlier run makes it visible whether the results table is emptied: No
    // must keep it and Yes must remove it.
    db::Database::open(RutaBaseTemporal()).execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('x')"));
    frmConfiguracion w;
    test::messageBoxes().expect(kPregunta, ui::vbNo);
    w.lbl_cmd_Click(0);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Envío masivo de correos electrónicos"));
    EXPECT_EQ(db::Database::open(RutaBaseTemporal()).scalar(QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")).toInteger(), 1)
        << "No does nothing";
    test::messageBoxes().expect(kPregunta, ui::vbYes);
    // With nothing ticked the run still finishes and reports zero for both counts. No handler for
    // the report is set, as none should open.
    test::messageBoxes().expect(concluido(0, 0));
    w.lbl_cmd_Click(0);
    EXPECT_EQ(db::Database::open(RutaBaseTemporal()).scalar(QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")).toInteger(), 0);
    EXPECT_TRUE(smtp->mensajes().empty());
}

TEST_F(Avisos, TheRunSendsToTheTickedRowsCountsAndReports)
{
    facturacion();
    // This window treats the stored value differently from the document template window, where 7
    // loads as a tick.
    inst.grabar(QStringLiteral("AvisoPORemail"), QStringLiteral("ConfirmacionLectura"), QStringLiteral("7"));
    frmConfiguracion w;
    EXPECT_EQ(w.Check1()->valor(), 0) << "only 1 asks for a receipt";
    // The notice is typed but not saved beforehand, so the run has to take it from the fields and
    // store it itself.
    w.txtAsuntoAviso()->setText(QStringLiteral("Cierre por vacaciones"));
    w.txtMensajeAviso()->setPlainText(QStringLiteral("El despacho cierra\ndel 1 al 15 de agosto."));
    w.Check1()->setValor(1);
    for (int i = 1; i <= 4; ++i)
        w.Lv()->marcar(i, true);
    const QString pdf = inst.dir.file(QStringLiteral("avisos.pdf"));
    // The viewer opens inside the click below. The handler exports the report to a known file and
    // closes it, which lets the click return.
    test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *v) {
        test::dialogs().saveFiles.push_back(pdf);
        static_cast<frmReporte *>(v)->crViewer()->exportReport();
        v->close();
    });
    test::messageBoxes().expect(kPregunta, ui::vbYes);
    // Row 3 is refused by the server, row 4 has no at sign.
    test::messageBoxes().answer(ui::vbOK); // the mail object's own box
    // Row 3 brings two boxes, first the one from the mail object and then this one from the run;
    // row 4 brings only the run's.
    test::messageBoxes().expect(QStringLiteral("El correo del destinatario 00005 Tres es incorrecto."));
    test::messageBoxes().expect(QStringLiteral("El correo del destinatario 00006 Mal es incorrecto."));
    // The two counts need not add up to the ticked rows: four were ticked, yet the box says 2 sent
    // and 1 not sent.
    test::messageBoxes().expect(concluido(2, 1));
    QTest::mouseClick(w.lbl_cmd()->etiqueta(0), Qt::LeftButton);

    const auto m = smtp->mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].to, QStringList{QStringLiteral("ana@correo.es")});
    EXPECT_EQ(m[1].to, QStringList{QStringLiteral("dos@dos.es")}) << "trimmed and in small letters";
    EXPECT_EQ(m[1].cabecera("Subject"), QStringLiteral("Cierre por vacaciones"));
    // The body arrives with CRLF breaks and one more at its end.
    EXPECT_EQ(m[1].cuerpo, QStringLiteral("El despacho cierra\r\ndel 1 al 15 de agosto.\r\n"));
    EXPECT_TRUE(m[1].tiene("Disposition-Notification-To"));
    EXPECT_TRUE(m[1].adjuntos.empty());

    // value(0) gives an empty text if the export produced no page, so the checks below fail
    // instead of reading past the list.
    const QStringList lineas = rtest::lines(rtest::pdfPages(pdf).value(0));
    const QString texto = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Comunicaciones masivas"))) << texto.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("Asunto: Cierre por vacaciones")));
    EXPECT_TRUE(texto.contains(QStringLiteral("00001 Ana ana@correo.es")));
    EXPECT_TRUE(texto.contains(QStringLiteral("00004 Dos Dos@Dos.ES"))) << "the address as listed";
    // The refused recipient must not appear, since the report lists only what was sent.
    EXPECT_FALSE(texto.contains(QStringLiteral("Tres")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Mensajes enviados: 2")));

    // What was sent and the notice stay stored.
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPorEmail"), QStringLiteral("AsuntoAviso"), {}), QStringLiteral("Cierre por vacaciones"));
    // The check above spells the section AvisoPorEmail and this one AvisoPORemail; both find the
    // notice because the name is matched without regard to case.
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPORemail"), QStringLiteral("MensajeAviso0"), {}),
              QStringLiteral("El despacho cierra[LF][CR]del 1 al 15 de agosto."));
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPORemail"), QStringLiteral("ConfirmacionLectura"), {}), QStringLiteral("1"));
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPORemail"), QStringLiteral("TipoMotor"), {}), QStringLiteral("MAPI"));
}

TEST_F(Avisos, EscapeStopsTheRunBeforeTheNextRow)
{
    facturacion();
    frmConfiguracion w;
    w.show();
    // No run is under way here. The key sets the state that cancelado reports and leaves the
    // window open.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.cancelado());
    EXPECT_TRUE(w.isVisible()) << "Esc does not close the window";
}

TEST_F(Avisos, ClosingStoresTheNoticeWithoutAsking)
{
    facturacion();
    {
        frmConfiguracion w;
        w.show();
        QTest::keyClicks(w.txtAsuntoAviso(), QStringLiteral("Aviso nuevo"));
        // Unlike the document template window, this one saves on closing without a question, so no
        // answer is queued.
        w.close();
    }
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPORemail"), QStringLiteral("AsuntoAviso"), {}), QStringLiteral("Aviso nuevo"));
    EXPECT_EQ(LeerIni(inst.ini(), QStringLiteral("AvisoPORemail"), QStringLiteral("TipoMotor"), {}), QStringLiteral("MAPI"));
    // A new window shows the stored subject, which proves that it was written in a form that loads
    // back.
    frmConfiguracion otra;
    EXPECT_EQ(otra.txtAsuntoAviso()->text(), QStringLiteral("Aviso nuevo"));
    otra.lbl_cmd_Click(1); // Salir stores too
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Avisos, PayrollModeListsTheAlternativeSourceOrNothing)
{
    // With payroll data and no alternative source there are no recipients: the list is empty and
    // the group filter is hidden.
    db::Database bd = inst.baseNomina();
    {
        ASSERT_TRUE(AbrirOrigen());
        PrepararBaseTemporal();
        frmConfiguracion w;
        w.show();
        EXPECT_FALSE(w.P2()->isVisible());
        EXPECT_EQ(w.Lv()->filas(), 0);
        test::messageBoxes().expect(kPregunta, ui::vbYes);
        // The confirmation comes first even with an empty list; only after Yes does the run say
        // that there are no addresses, and it gives no final count.
        test::messageBoxes().expect(QStringLiteral("No tiene registrados correos electrónicos de destinatarios"));
        w.lbl_cmd_Click(0);
        w.close();
    }
    db::Database alt = inst.baseAlternativa();
    alt.execute(QStringLiteral("INSERT INTO DIRECCIONES VALUES ('12345678Z', 'ana@correo.es', 'Ana Pérez')"));
    // The missing name shows how a NULL is listed: the row stays, with an empty label, when names
    // are used.
    alt.execute(QStringLiteral("INSERT INTO DIRECCIONES VALUES ('87654321X', 'luis@correo.es', NULL)"));
    struct Caso {
        const char *nombre;
        QStringList filas;
    };
    // NOMBRE labels the rows with the name and the second case labels them with the first column.
    // The third is not a plain field name and leaves the list empty.
    const Caso casos[] = {
        {"NOMBRE", {"[ ] Ana Pérez|ana@correo.es", "[ ] |luis@correo.es"}},
        {"", {"[ ] 12345678Z|ana@correo.es", "[ ] 87654321X|luis@correo.es"}},
        {"NOMBRE FROM DIRECCIONES; --", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears what the previous case loaded, so that AbrirOrigen starts afresh with the field
        // name written just below.
        Valores.reset();
        inst.grabar(QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("NOMBRE_CAMPO"), QString::fromUtf8(c.nombre));
        ASSERT_TRUE(AbrirOrigen());
        frmConfiguracion w;
        EXPECT_EQ(filas(w), c.filas);
    }
}

} // namespace
