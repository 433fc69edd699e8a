// The SMTP server settings window driven with keys and clicks: loading, the changed flag, the
// closing question, the six keys with the password stored encrypted, and the test message sent
// to a real SMTP server with the values on screen.
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/clscdomail.h"
#include "mailer/enviodocumentos.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/frmservidor.h"
#include "tests/mailer/ventanaprueba.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

const QString kPregunta = QStringLiteral("¿Desea guardar los cambios?");
// Serves as the typed password, as the text that must not appear in the raw settings file, and as
// the password the tests' SMTP server accepts.
const QString kClave = QStringLiteral("Clave-SMTP-7");

class Servidor : public test::ScriptedTest {
protected:
    // The fields in index order are server, port, account, user and password, followed by SSL or a
    // dash for the check box. The other tests fill them in this same order.
    QStringList campos(const FrmServidor &w) const
    {
        QStringList r;
        for (int i = 0; i < 5; ++i)
            r << w.txt_server(i)->text();
        return r << (w.Check1()->isChecked() ? QStringLiteral("SSL") : QStringLiteral("-"));
    }
    // Label 0 is Guardar. Its state is not the same thing as cambiado(): a window just loaded has
    // Guardar enabled while the changed flag is still false.
    bool guardarActivo(const FrmServidor &w) const { return w.lbl_cmd()->etiqueta(0)->isEnabled(); }
    // Reads the settings file itself and not the window, so it shows what was really saved. The
    // default text tells a key that is absent from one stored empty.
    QString clave(const char *k, const char *seccion = "servidor") const
    {
        return LeerIni(inst.ini(), QString::fromUtf8(seccion), QString::fromUtf8(k), QStringLiteral("(falta)"), 1000);
    }
    test::InstalacionCorreo inst;
};

// Port 25 is filled in even with no settings at all, and that default must not count as a change.
// Opening and closing the window must not create the file either.
TEST_F(Servidor, WithoutASectionTheFieldsAreEmptyAndClosingAsksNothing)
{
    FrmServidor w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Configuración de servidor"));
    EXPECT_EQ(campos(w), (QStringList{"", "25", "", "", "", "-"}));
    EXPECT_TRUE(guardarActivo(w)) << "loading enables Guardar, as it always did";
    EXPECT_FALSE(w.cambiado());
    w.show();
    w.close();
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_FALSE(QFileInfo::exists(inst.ini()));
}

TEST_F(Servidor, TypingThenClosingAsksAndNoLeavesTheFileAsItWas)
{
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Servidor"), QStringLiteral("smtp.antiguo.es"));
    // The whole file is kept as bytes, so even a rewrite that left the same values in another
    // layout would be noticed.
    const QByteArray antes = inst.dir.read(QStringLiteral("ZVK.INI"));
    struct Caso {
        const char *nombre;
        std::function<void(FrmServidor &)> editar;
    };
    const Caso casos[] = {
        {"a field", [](FrmServidor &w) { QTest::keyClicks(w.txt_server(0), QStringLiteral("x")); }},
        {"the password", [](FrmServidor &w) { QTest::keyClicks(w.txt_server(4), QStringLiteral("y")); }},
        {"the check box by key", [](FrmServidor &w) {
             // Space reaches the check box as it does for a user, through the focus, and not
             // through a call that sets its state.
             w.Check1()->setFocus();
             QTest::keyClick(w.Check1(), Qt::Key_Space);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each edit, since the flag left by one case would hide a failure of the
        // next.
        FrmServidor w;
        w.show();
        c.editar(w);
        EXPECT_TRUE(w.cambiado());
        // The answer is queued before close(), which asks the question before it returns.
        test::messageBoxes().expect(kPregunta, ui::vbNo);
        w.close();
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
        EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
        EXPECT_EQ(inst.dir.read(QStringLiteral("ZVK.INI")), antes);
    }
}

TEST_F(Servidor, GuardarWritesTheSixKeysWithThePasswordEncrypted)
{
    // The section is written here as Servidor and read later as servidor and SERVIDOR, so the test
    // also relies on section names ignoring case.
    inst.grabar(QStringLiteral("Servidor"), QStringLiteral("SSL"), QStringLiteral("2"));
    {
        FrmServidor w;
        EXPECT_TRUE(w.Check1()->isChecked()) << "a stored 2 loads ticked";
        w.show();
        const QStringList valores{"smtp.despacho.es", "587", "envios@despacho.es", "envios", kClave};
        for (int i = 0; i < 5; ++i) {
            // The port field starts with 25, and typing 587 without clearing it would leave the
            // digits of both.
            w.txt_server(i)->clear();
            QTest::keyClicks(w.txt_server(i), valores[i]);
        }
        // Saving disables Guardar and clears the flag together, and so the close that follows has
        // nothing to ask.
        QTest::mouseClick(w.lbl_cmd()->etiqueta(0), Qt::LeftButton);
        EXPECT_FALSE(guardarActivo(w));
        EXPECT_FALSE(w.cambiado());
        w.close();
        EXPECT_TRUE(test::messageBoxes().shown().empty()) << "nothing to ask after saving";
    }
    EXPECT_EQ(clave("Servidor"), QStringLiteral("smtp.despacho.es"));
    EXPECT_EQ(clave("Puerto"), QStringLiteral("587"));
    EXPECT_EQ(clave("cuenta"), QStringLiteral("envios@despacho.es"));
    EXPECT_EQ(clave("Usuario"), QStringLiteral("envios"));
    EXPECT_EQ(clave("SSL", "SERVIDOR"), QStringLiteral("1")) << "saved back as 1";
    EXPECT_TRUE(credentials::isEncryptedServicePassword(clave("Password")));
    // Looks through the raw bytes, so the password would be found under whatever key it had been
    // written.
    EXPECT_FALSE(inst.dir.read(QStringLiteral("ZVK.INI")).contains(kClave.toUtf8()));
    EXPECT_EQ(Valores.Correo.CorreoPuerto, 587) << "what the runs use is reloaded";
    // The settings in memory hold the password readable again: saving encrypts it for the file and
    // the reload decrypts it.
    EXPECT_EQ(Valores.Correo.CorreoPassword, kClave);

    FrmServidor otra;
    QLineEdit *c = otra.txt_server(4);
    EXPECT_EQ(c->text(), kClave);
    EXPECT_EQ(c->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(c->styleSheet().contains(QStringLiteral("lineedit-password-character: 64")));
    // Known text is put on the clipboard first; if it is still there after copy(), the field has
    // put nothing in its place.
    QGuiApplication::clipboard()->setText(QStringLiteral("nada"));
    c->selectAll();
    c->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("nada")) << "the password cannot be copied out";
    EXPECT_EQ(c->contextMenuPolicy(), Qt::NoContextMenu);

    // Unticking saves "0".
    otra.show();
    QTest::mouseClick(otra.Check1(), Qt::LeftButton);
    // Saves by calling the method directly, where the first save went through the label. The box
    // had loaded ticked from the stored 1, so the click before this unticks it.
    otra.GuardarServidor();
    EXPECT_EQ(clave("SSL"), QStringLiteral("0"));
}

// The stored server is a different one, so a message that reaches the local server can only have
// used the values typed in the window.
TEST_F(Servidor, TheTestUsesTheValuesOnScreenAndLeavesTheFileAlone)
{
    test::ServidorSmtp smtp;
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Servidor"), QStringLiteral("smtp.guardado.es"));
    const QByteArray antes = inst.dir.read(QStringLiteral("ZVK.INI"));
    FrmServidor w;
    w.show();
    // The local server's port is known only once it has started. Account and user are the same
    // address, which the message then carries as both sender and recipient.
    const QStringList valores{"127.0.0.1", QString::number(smtp.port()), "envios@despacho.es", "envios@despacho.es", kClave};
    for (int i = 0; i < 5; ++i)
        w.txt_server(i)->setText(valores[i]);
    test::messageBoxes().expect(QStringLiteral("Mensaje enviado"));
    QTest::mouseClick(w.lbl_cmd()->etiqueta(2), Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, ui::applicationTitle());
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    // Taken as a copy of the messages so far; the size is asserted before the first one is used.
    const auto m = smtp.mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].from, QStringLiteral("envios@despacho.es"));
    EXPECT_EQ(m[0].to, QStringList{QStringLiteral("envios@despacho.es")});
    EXPECT_EQ(m[0].cabecera("Subject"), QStringLiteral("Prueba de mensaje"));
    // A message's last line ends in CR LF like every other.
    EXPECT_EQ(m[0].cuerpo, QStringLiteral("Mensaje de prueba de configuración de correo\r\n"));
    EXPECT_FALSE(m[0].tiene("Disposition-Notification-To"));
    EXPECT_EQ(inst.dir.read(QStringLiteral("ZVK.INI")), antes);
    EXPECT_TRUE(w.cambiado()) << "the test changes neither the flag nor Guardar";

    struct Caso {
        const char *nombre;
        std::function<void(FrmServidor &)> editar;
        QString primera, titulo;
    };
    // Each case starts from the values that worked and spoils one of them. Two boxes must follow:
    // first the specific cause, with the error number as its title, then the general advice to
    // check the settings.
    const Caso fallos[] = {
        {"a wrong password", [](FrmServidor &f) { f.txt_server(4)->setText(QStringLiteral("otra")); },
         QStringLiteral("Posible error : Nombre de usuario o password incorrecto"), QStringLiteral("-2147220975")},
        {"an empty port", [](FrmServidor &f) { f.txt_server(1)->clear(); },
         QStringLiteral("No se ha indicado el puerto del servidor"), QStringLiteral("0")},
    };
    for (const Caso &c : fallos) {
        SCOPED_TRACE(c.nombre);
        FrmServidor f;
        for (int i = 0; i < 5; ++i)
            f.txt_server(i)->setText(valores[i]);
        c.editar(f);
        test::messageBoxes().expect(c.primera);
        test::messageBoxes().expect(QStringLiteral("El programa no fue capaz de enviar el mensaje, revise la configuración"));
        f.ProbarConfiguracion();
        const auto &cajas = test::messageBoxes().shown();
        // The list of boxes grows through the whole test and already holds the one of the
        // successful message, so the two new ones are counted from the end.
        EXPECT_EQ(cajas[cajas.size() - 2].title, c.titulo);
        EXPECT_EQ(cajas[cajas.size() - 2].icon, ui::vbCritical);
        EXPECT_EQ(cajas.back().title, QStringLiteral("Aviso"));
        EXPECT_EQ(cajas.back().icon, ui::vbCritical);
    }
    // Still the one message of the first part: neither failure delivered anything.
    EXPECT_EQ(smtp.mensajes().size(), 1u);
}

// The same window tries the same server twice, and the only thing changed in between is the chosen
// certificate file. That makes the file the reason why the second attempt succeeds.
TEST_F(Servidor, AServerWithItsOwnCertificateIsRefusedUntilItsFileIsChosen)
{
    test::ServidorSmtp::Opciones o;
    o.tls = test::ServidorSmtp::Tls::StartTls;
    o.propio = true;
    test::ServidorSmtp smtp(o);
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    // The server's own certificate is copied into the program folder, to be the file the user
    // picks.
    QFile propio(test::ServidorSmtp::certificadoPropio());
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    const QString certificado = inst.dir.write(QStringLiteral("certificados/correo.pem"), propio.readAll());
    FrmServidor w;
    w.show();
    // The host is given by name here, because TLS checks the certificate against the host name the
    // client asked for.
    const QStringList valores{"localhost", QString::number(smtp.port()), "envios@despacho.es", "envios@despacho.es", kClave};
    for (int i = 0; i < 5; ++i)
        w.txt_server(i)->setText(valores[i]);
    QTest::mouseClick(w.Check1(), Qt::LeftButton);
    ASSERT_TRUE(w.Check1()->isChecked());
    EXPECT_TRUE(w.txtCertificado()->text().isEmpty());

    test::messageBoxes().expect(QStringLiteral(
        "No se ha podido comprobar la identidad del servidor de correo: el servidor presenta un certificado propio "
        "(autofirmado), que ninguna entidad de confianza firma.\nRevise el nombre del servidor. Si el servidor usa un "
        "certificado propio, elija el archivo del certificado en la configuración del servidor."));
    test::messageBoxes().expect(QStringLiteral("El programa no fue capaz de enviar el mensaje, revise la configuración"));
    QTest::mouseClick(w.lbl_cmd()->etiqueta(2), Qt::LeftButton);
    const auto &cajas = test::messageBoxes().shown();
    // Asserted before the boxes are read by index; with fewer than two, the lines below would read
    // past the end.
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0].title, QStringLiteral("60"));
    EXPECT_EQ(cajas[0].icon, ui::vbCritical);
    // The refusal comes before any message is handed over.
    EXPECT_TRUE(smtp.mensajes().empty());

    // "..." chooses the file; the test then goes through, before anything is saved.
    test::dialogs().openFiles.push_back(certificado);
    QTest::mouseClick(w.cmdCertificado(), Qt::LeftButton);
    EXPECT_EQ(w.txtCertificado()->text(), certificado);
    EXPECT_EQ(test::dialogs().asked.back().kind, QStringLiteral("open"));
    EXPECT_TRUE(w.cambiado());
    test::messageBoxes().expect(QStringLiteral("Mensaje enviado"));
    QTest::mouseClick(w.lbl_cmd()->etiqueta(2), Qt::LeftButton);
    ASSERT_EQ(smtp.mensajes().size(), 1u);
    EXPECT_TRUE(smtp.mensajes()[0].tls);
    // Choosing the file and testing with it leave the settings file without the key; only
    // GuardarServidor() writes it.
    EXPECT_EQ(clave("CertificadoCA"), QStringLiteral("(falta)"));

    // Saved, it is what the sending runs trust, and the window shows it again.
    w.GuardarServidor();
    EXPECT_EQ(clave("CertificadoCA"), certificado);
    EXPECT_EQ(CertificadoCACorreo(), certificado);
    FrmServidor otra;
    EXPECT_EQ(otra.txtCertificado()->text(), certificado);
    EXPECT_FALSE(otra.cambiado());
}

// On port 587 of a namespace of its own: "587abc" is tried as 587.
ZVK_TEST_CHILD(pruebaPuerto587)
{
    // Runs in a child process because port 587 is below 1024, which Linux normally keeps for
    // privileged processes, and because a network of its own keeps the port free of other
    // programs.
    test::ServidorSmtp::Opciones o;
    o.puerto = 587;
    test::ServidorSmtp smtp(o);
    QString error;
    // Any result other than 0 makes the parent test fail, so a server that does not start is not
    // taken for a pass.
    if (!smtp.start(&error))
        return 2;
    FrmServidor f;
    const QStringList valores{"127.0.0.1", "587abc", "envios@despacho.es", "envios@despacho.es", kClave};
    for (int i = 0; i < 5; ++i)
        f.txt_server(i)->setText(valores[i]);
    // Boxes are only answered here, not checked: the child prints their texts and the number of
    // messages delivered, and the parent judges that line.
    test::messageBoxes().answer(ui::vbOK);
    f.ProbarConfiguracion();
    printf("%s|%d\n", qPrintable(test::messageBoxes().texts().join(QLatin1Char(';'))), int(smtp.mensajes().size()));
    return 0;
}

TEST_F(Servidor, APortWithLettersAfterItIsTriedAsItsNumber)
{
    QByteArray salida;
    QString motivo;
    const std::optional<int> fin = test::runChildInNetworkNamespace(QStringLiteral("pruebaPuerto587"), {}, &salida, &motivo);
    // No value means the child could not be run in a namespace on this machine. The test is then
    // skipped with the reason and does not fail.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    EXPECT_EQ(*fin, 0);
    // One box that reports success and one message received. The text is searched for within the
    // output, so other lines around it do no harm.
    EXPECT_TRUE(salida.contains("Mensaje enviado|1")) << salida.constData();
}

// Shows that saving also replaces the settings already in memory, with no restart or explicit
// reload before the next sending run.
TEST_F(Servidor, ARunAfterGuardarUsesTheNewServer)
{
    test::ServidorSmtp smtp;
    QString error;
    ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
    inst.unDocumento();
    const test::ClosedLoopbackPort cerrado;
    inst.servidorCorreo(cerrado.port(), QStringLiteral("vieja")); // a closed port, the old password
    ASSERT_TRUE(AbrirOrigen());
    PrepararBaseTemporal();
    // The old port and password are loaded first, on purpose: if saving changed only the file, the
    // run would still go to the closed port and fail.
    CargarConfiguracionCorreo();
    {
        FrmServidor w;
        // Only the port and the password are replaced; the other fields keep what the window
        // loaded from the stored settings.
        w.txt_server(1)->setText(QString::number(smtp.port()));
        w.txt_server(4)->setText(kClave);
        w.GuardarServidor();
    }
    VentanaPrueba v;
    // Marks the document to send by its number, as ticking it in the list would.
    v.marcarNombres({"000001"});
    MandarCorreos(v);
    // A failed run would report through a message box, so the texts of any boxes are printed to
    // show why it failed.
    EXPECT_TRUE(test::messageBoxes().shown().empty()) << test::messageBoxes().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(smtp.mensajes().size(), 1u);
}

} // namespace
