// The document message template window: loading, the stored pieces, the closing question and
// the next sending run using what was saved, without a restart.
#include "common/settingsfile.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/enviodocumentos.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/casillavb.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/frmconfigmsgfactura.h"
#include "tests/mailer/ventanaprueba.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

// Exercises the window that edits the subject, body and read receipt setting of the document
// e-mails. The window loads these from the INI file when it is built, tracks changes through its
// save label, and writes them back on saving or on a Yes to the closing question. The tests look
// at both ends of that path, the stored keys and the reloaded window, and at the copy in Valores
// that a sending run uses. That copy has to follow each save, or a run would go out with the old
// text.
const QString kSeccion = QStringLiteral("DocumentoPORemail");

class Plantilla : public test::ScriptedTest {
protected:
    // The default text tells a key that does not exist from one stored empty, which the piece
    // checks depend on.
    QString trozo(int n) const { return LeerIni(inst.ini(), kSeccion, QStringLiteral("Mensaje%1").arg(n), QStringLiteral("(falta)"), 1000); }
    // Label 0 is enabled only while there is something to save, so it serves as the sign of
    // unsaved changes.
    bool guardarActivo(const frmConfigMsgFactura &w) const { return w.lbl_cmd()->etiqueta(0)->isEnabled(); }
    test::InstalacionCorreo inst;
};

TEST_F(Plantilla, WithoutASectionEverythingIsEmptyAndClosingAsksNothing)
{
    frmConfigMsgFactura w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Envío de documentos por e-mail"));
    EXPECT_EQ(w.txt_asunto()->text(), QString());
    EXPECT_EQ(w.txt_mensaje()->toPlainText(), QString());
    EXPECT_EQ(w.Check1()->valor(), 0);
    EXPECT_FALSE(guardarActivo(w));
    // Loading the fields must not count as a change, otherwise this close would bring up the
    // question.
    w.show();
    w.close();
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Plantilla, TheCheckBoxLoadsWhatTheRunWouldDo)
{
    struct Caso {
        const char *valor;
        int casilla;
    };
    // Halves round to the even number, so 0.5 gives 0 and 1.5 gives 2. The value 2 keeps the box's
    // third state, while 7 and -3 load as a plain tick, and text such as "abc" counts as 0.
    for (const Caso c : {Caso{"1", 1}, Caso{"0", 0}, Caso{"", 0}, Caso{"2", 2}, Caso{"7", 1}, Caso{"-3", 1},
                         Caso{"0.5", 0}, Caso{"1.5", 2}, Caso{"abc", 0}}) {
        SCOPED_TRACE(c.valor);
        // Written before the window is built, because the box takes its value at construction.
        inst.grabar(kSeccion, QStringLiteral("ConfirmacionLeido"), QString::fromUtf8(c.valor));
        frmConfigMsgFactura w;
        EXPECT_EQ(w.Check1()->valor(), c.casilla);
    }
    frmConfigMsgFactura w;
    w.show();
    // The file still holds "abc" from the last case, so the box starts at 0 and two clicks take it
    // to 1 and back without passing through 2.
    QTest::mouseClick(w.Check1(), Qt::LeftButton);
    EXPECT_EQ(w.Check1()->valor(), 1) << "a click only ticks and unticks";
    QTest::mouseClick(w.Check1(), Qt::LeftButton);
    EXPECT_EQ(w.Check1()->valor(), 0);
}

TEST_F(Plantilla, BodiesAreStoredInPiecesAndReadBack)
{
    {
        frmConfigMsgFactura w;
        w.show();
        QTest::keyClicks(w.txt_asunto(), QStringLiteral("Su factura"));
        w.txt_mensaje()->setFocus();
        QTest::keyClicks(w.txt_mensaje(), QStringLiteral("Estimado cliente:"));
        QTest::keyClick(w.txt_mensaje(), Qt::Key_Return);
        QTest::keyClicks(w.txt_mensaje(), QStringLiteral("adjunta va su factura."));
        EXPECT_TRUE(guardarActivo(w));
        QTest::mouseClick(w.lbl_cmd()->etiqueta(0), Qt::LeftButton);
        // Saving disables the label again, which is why the close that follows asks nothing.
        EXPECT_FALSE(guardarActivo(w));
        w.close();
        EXPECT_TRUE(test::messageBoxes().shown().empty());
    }
    // A value in an INI file takes one line, so the line break is stored as the marks [LF][CR] and
    // turned back on loading.
    EXPECT_EQ(trozo(0), QStringLiteral("Estimado cliente:[LF][CR]adjunta va su factura."));
    EXPECT_EQ(LeerIni(inst.ini(), kSeccion, QStringLiteral("ConfirmacionLeido"), {}), QStringLiteral("0"));
    {
        frmConfigMsgFactura w;
        EXPECT_EQ(w.txt_mensaje()->toPlainText(), QStringLiteral("Estimado cliente:\nadjunta va su factura."));
        // toPlainText gives \n for a soft break as well, so the block count is what proves a real
        // paragraph break.
        EXPECT_EQ(w.txt_mensaje()->document()->blockCount(), 2);
    }
    // 450 characters take three pieces; then 10 characters take piece 0 and empty the rest.
    for (const int largo : {450, 10}) {
        frmConfigMsgFactura w;
        w.txt_mensaje()->setPlainText(QString(largo, QLatin1Char('m')));
        w.GuardaDatos();
    }
    EXPECT_EQ(trozo(0), QString(10, QLatin1Char('m')));
    // Pieces 1 and 2 must be emptied by the shorter save; left alone, the tail of the 450
    // characters would be joined to the new body on the next load.
    EXPECT_EQ(trozo(1), QString());
    EXPECT_EQ(trozo(2), QString());
    // Neither save reached piece 3, so its key was never created.
    EXPECT_EQ(trozo(3), QStringLiteral("(falta)"));
    EXPECT_EQ(Valores.Correo.CorreoMensaje, QString(10, QLatin1Char('m')));
}

TEST_F(Plantilla, ClosingWithChangesAsksAndNoLeavesTheFileUntouched)
{
    inst.grabar(kSeccion, QStringLiteral("Asunto"), QStringLiteral("Antiguo"));
    // The whole file is compared byte by byte, so writing back even unchanged values in another
    // form would be noticed.
    const QByteArray antes = inst.dir.read(QStringLiteral("ZVK.INI"));
    {
        frmConfigMsgFactura w;
        w.show();
        QTest::keyClicks(w.txt_asunto(), QStringLiteral(" nuevo"));
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbNo);
        QTest::mouseClick(w.lbl_cmd()->etiqueta(1), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    }
    EXPECT_EQ(inst.dir.read(QStringLiteral("ZVK.INI")), antes);
    {
        frmConfigMsgFactura w;
        w.show();
        QTest::mouseClick(w.Check1(), Qt::LeftButton);
        // The answer is queued first because close does not return until the question has been
        // answered.
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYes);
        w.close();
    }
    EXPECT_EQ(LeerIni(inst.ini(), kSeccion, QStringLiteral("ConfirmacionLeido"), {}), QStringLiteral("1"));
}

TEST_F(Plantilla, TheNextRunUsesWhatWasSaved)
{
    test::ServidorSmtp smtp;
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    inst.unDocumento();
    inst.servidorCorreo(smtp.port(), QStringLiteral("Clave-SMTP-7"));
    inst.grabar(kSeccion, QStringLiteral("Asunto"), QStringLiteral("Antiguo"));
    ASSERT_TRUE(AbrirOrigen());
    PrepararBaseTemporal();
    // The old subject is loaded into Valores before the window opens. Nothing loads it again later
    // in the test, so the new subject can reach the run only if saving updates Valores too.
    CargarConfiguracionCorreo();
    {
        frmConfigMsgFactura w;
        w.txt_asunto()->setText(QStringLiteral("Factura de enero"));
        w.txt_mensaje()->setPlainText(QStringLiteral("Línea uno\nLínea dos"));
        w.Check1()->setValor(1);
        w.lbl_cmd_Click(0);
    }
    // The constructor reads the folder at once, so this comes after the source is open and the
    // document exists.
    VentanaPrueba v;
    v.marcarNombres({"000001"});
    MandarCorreos(v);
    const auto m = smtp.mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].cabecera("Subject"), QStringLiteral("Factura de enero"));
    // The break stored as marks reaches the mail as CRLF.
    EXPECT_EQ(m[0].cuerpo, QStringLiteral("Línea uno\r\nLínea dos"));
    EXPECT_TRUE(m[0].tiene("Disposition-Notification-To"));
}

} // namespace
