// The sending run started from the main window's label: the documents go to a real SMTP
// server, the list shows their new state, and the result report opens in the viewer, from
// which it is exported and read back with pdftotext; without its template the run says so.
#include "common/credentials.h"
#include "common/windows/frmreporte.h"
#include "mailer/accionesdocumentos.h"
#include "mailer/modulocorreo.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/listacorreo.h"
#include "platform/report/windows/previewwidget.h"
#include "tests/platform/report/support.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives a whole sending run through the real main window, from the click on its label to the
// report. The fixture prepares three January documents, their clients, a local SMTP server and the
// report template, then opens the window and ticks every row. The tests click label 0 and compare
// four results: the messages the server received, the state of the rows, the file names and the
// report. The click returns only when the run is over, so handlers for the modal report or message
// boxes are set up before it.
const QString kCarpeta = QStringLiteral("Datos/FacturasPorEmail/2024/");

class EnvioVentana : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        EsperaVisorMs = 0;
        // The clock is put in the month of the three documents, dated 5, 10 and 15 January 2024,
        // and the window must then list all three without a month being chosen.
        test::clock().current = QDateTime(QDate(2024, 1, 20), QTime(10, 0));
        QString error;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs without a server.
        ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
        db::Database bd = inst.baseFacturacion();
        // This client has no contact, which makes row 1 the one that cannot be sent.
        inst.cliente(bd, 122, QStringLiteral("Sin Correo"));
        // The capitals are deliberate: the report is expected to show this address in small
        // letters.
        inst.cliente(bd, 123, QStringLiteral("Norte"), {{QStringLiteral("Cliente@Correo.es"), 1}});
        inst.cliente(bd, 125, QStringLiteral("Oeste"), {{QStringLiteral("oeste@correo.es"), 1}});
        inst.documento(kCarpeta + QStringLiteral("000122_20240105_000001_P.PDF"));
        inst.documento(kCarpeta + QStringLiteral("000123_20240110_000002_P.PDF"));
        // The ending is in small letters here, so listing and renaming are also tried on a name
        // that differs in case.
        inst.documento(kCarpeta + QStringLiteral("000125_20240115_000003_p.pdf"));
        QFile::copy(test::sourceDir() + QStringLiteral("/templates/9Fac0019.rpt"), inst.dir.file(QStringLiteral("9Fac0019.rpt")));
        // The port is known only once the server has started, so this has to follow smtp.start.
        inst.servidorCorreo(smtp.port(), QStringLiteral("Clave-SMTP-7"));
        inst.grabar(QStringLiteral("DocumentoPORemail"), QStringLiteral("Asunto"), QStringLiteral("Facturas de enero"));
        mailer::RegistrarAccionesDocumentos();
        ventana = std::make_unique<frmPrincipal>();
        ASSERT_TRUE(ventana->Form_Load());
        ASSERT_EQ(ventana->Lv()->filas(), 3);
        for (int i = 1; i <= 3; ++i)
            ventana->Lv()->marcar(i, true);
    }
    test::ServidorSmtp smtp;
    test::InstalacionCorreo inst;
    // Declared last so that it is destroyed first, while the installation and the mail server it
    // uses still exist.
    std::unique_ptr<frmPrincipal> ventana;
};

TEST_F(EnvioVentana, TheRunSendsMarksTheRowsAndShowsTheReport)
{
    const QString pdf = inst.dir.file(QStringLiteral("resultado.pdf"));
    bool visto = false;
    // This runs while the click below is still waiting for the report to close, so the handler
    // must close the viewer or the click would not return.
    test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *w) {
        auto *visor = static_cast<frmReporte *>(w);
        visto = visor->crViewer()->hasDocument();
        // The export asks for a file name, so the answer has to be queued before exportReport is
        // called.
        test::dialogs().saveFiles.push_back(pdf);
        visor->crViewer()->exportReport();
        visor->close();
    });
    QTest::mouseClick(ventana->lbl_cmd()->etiqueta(0), Qt::LeftButton);
    EXPECT_TRUE(visto);
    ListaCorreo *lv = ventana->Lv();
    // Row 1 has no address: it turns red in the first and the sixth column and keeps icon 1, while
    // the two sent rows change to icon 2.
    EXPECT_EQ(lv->color(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(lv->color(1, 5), QColor(255, 0, 0));
    EXPECT_EQ(lv->icono(1), 1);
    EXPECT_EQ(lv->icono(2), 2);
    EXPECT_EQ(lv->icono(3), 2);
    EXPECT_NE(lv->color(2, 0), QColor(255, 0, 0));
    // Only the extension is replaced: 000125_20240115_000003_p.pdf becomes
    // 000125_20240115_000003_p.ENVIADO.PDF, with the small p kept.
    EXPECT_TRUE(lv->tag(3).endsWith(QLatin1String("000125_20240115_000003_p.ENVIADO.PDF")));
    EXPECT_FALSE(ventana->Barra()->isVisible());
    EXPECT_EQ(smtp.mensajes().size(), 2u);

    const QStringList paginas = rtest::pdfPages(pdf);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList lineas = rtest::lines(paginas[0]);
    const QString texto = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Envio de facturas"))) << texto.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("Asunto: Facturas de enero"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("envios@despacho.es"))) << "{@Usuario} is the mail user";
    EXPECT_TRUE(texto.contains(QStringLiteral("00123 NORTE cliente@correo.es 000123_20240110_000002_P.ENVIADO.PDF")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("00125 OESTE oeste@correo.es 000125_20240115_000003_p.ENVIADO.PDF")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SIN CORREO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Mensajes enviados: 2"))) << texto.toStdString();

    // The state is in the names: after a refill the rows still show it.
    ventana->TabMeses()->setCurrentIndex(12);
    // Leaving for another page and coming back forces the refill, since choosing the page already
    // shown emits no change.
    ventana->TabMeses()->setCurrentIndex(0);
    EXPECT_EQ(ventana->Lv()->icono(2), 2);
    EXPECT_NE(ventana->Lv()->color(1, 0), QColor(255, 0, 0)) << "a refill starts the colours afresh";
}

// Counts the paint events of a widget.
class Pinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning false lets the event go on to the bar, so counting does not stop it from
        // painting.
        pinturas += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(EnvioVentana, TheProgressBarPaintsAndMovesWhileTheDocumentsGo)
{
    Pinturas pinturas;
    QProgressBar *barra = ventana->Barra();
    barra->installEventFilter(&pinturas);
    int valor = -1, maximo = -1;
    // Queued before the click, this fires the first time the run lets events through. A value
    // above 0 and below the maximum then shows that it happened midway, and the initial -1 fails
    // the check if it never fired.
    QTimer::singleShot(0, [&] {
        valor = barra->value();
        maximo = barra->maximum();
    });
    test::whenModal(QStringLiteral("frmReporte"), [](QWidget *w) { w->close(); });
    QTest::mouseClick(ventana->lbl_cmd()->etiqueta(0), Qt::LeftButton);
    EXPECT_GT(pinturas.pinturas, 0) << "the bar shows only during the run: it painted then";
    EXPECT_GT(valor, 0) << "the events ran during the run";
    EXPECT_LT(valor, maximo);
    EXPECT_EQ(smtp.mensajes().size(), 2u);
}

TEST_F(EnvioVentana, WithoutItsTemplateTheRunSaysSo)
{
    // The template is removed after the window is open, so only the report step fails; both
    // messages are still delivered.
    QFile::remove(inst.dir.file(QStringLiteral("9Fac0019.rpt")));
    // Any box is answered with OK here; its title, icon and text are checked afterwards.
    test::messageBoxes().answer(ui::vbOK);
    QTest::mouseClick(ventana->lbl_cmd()->etiqueta(0), Qt::LeftButton);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown()[0];
    EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_TRUE(caja.text.contains(QStringLiteral("9Fac0019.rpt"))) << caja.text.toStdString();
    EXPECT_EQ(smtp.mensajes().size(), 2u) << "what was sent stays sent";
    EXPECT_EQ(ventana->Lv()->icono(2), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
