/*
 * Drives the settings window with clicks and keys, and checks what reaches the shared settings
 * variables, UPDATE.INI and the entry that starts the program at logon. The window fills its
 * fields from those variables when it is built, so each test sets them first and builds a new
 * window to see a change. Message boxes and file dialogs are scripted: their answers are queued
 * before the click that opens them. The connection test talks to a local FTP server, on a port
 * passed to the window and, in a child process, on port 21.
 */
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/autostart/autostart.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/ftpfixture.h"
#include "tests/support/localserver.h"
#include "tests/support/scripted.h"
#include "tests/support/tempconfighome.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"
#include "updater/ajustesconexion.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"
#include "updater/windows/frmconfiguracion.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace updater;

namespace {

// The question the close button raises once Modificado() is true. It is matched in full, so a
// change of wording in the window has to be made here too.
const QString kPregunta = QStringLiteral("Se ha modificado la configuración del programa\n¿Desea guardar los cambios?");

class Configuracion : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        CodigoProducto = QStringLiteral("ZVKFACTURACION");
        // The spaces here and the small letters of the user are deliberate: the window shows the
        // server trimmed and the user as "DESPACHO7", while the variables keep these forms until
        // something is saved.
        ServidorURL = QStringLiteral(" actualizaciones.zvk.example ");
        UsuarioActualizacion = QStringLiteral("despacho7");
        PasswordActualizacion = QStringLiteral("clave");
        RutaDescarga = programa_.file(QStringLiteral("Descarga")) + QLatin1Char('/');
        SoloDesactualizados = true;
    }
    QString ini() const { return ArchivoUpdateIni(); }
    // The "-" returned for a missing key tells it apart from a key that is present with an empty
    // value, which reads as an empty string.
    QString leer(const QString &seccion, const QString &clave) const { return LeerIni(ini(), seccion, clave, QStringLiteral("-")); }
    QString entrada() const { return autostart::folder() + QStringLiteral("/zvk-update.desktop"); }

    // Gives the tests a configuration folder of their own, so the autostart entries they write and
    // remove are not the user's.
    test::TempConfigHome configuracion_;
    test::TempProgramDir programa_;
};

TEST_F(Configuracion, TheFieldsAsLoaded)
{
    frmConfiguracion f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Configuración"));
    EXPECT_EQ(f.txtServer->text(), QStringLiteral("actualizaciones.zvk.example"));
    EXPECT_EQ(f.txtUser->text(), QStringLiteral("DESPACHO7"));
    EXPECT_EQ(f.txtPassword->text(), QStringLiteral("clave"));
    EXPECT_EQ(f.txtPassword->echoMode(), QLineEdit::Password);
    // One mark for each of the five letters of "clave".
    EXPECT_EQ(f.txtPassword->displayText(), QStringLiteral("*****"));
    // The clipboard is filled first, so that a copy that does nothing can be told from one that
    // empties it.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    f.txtPassword->selectAll();
    f.txtPassword->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes")) << "the password cannot be copied";
    EXPECT_EQ(f.txtruta->text(), RutaDescarga);
    EXPECT_TRUE(f.ChkMostrarModulos->isChecked());
    // ChkResidente is never offered to the user; the tests of the logon entry set RESIDENTE in the
    // file instead.
    EXPECT_TRUE(f.ChkResidente->isHidden());
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_FALSE(f.Modificado());
    // No folder: the payroll folder's "PROGRAMA".
    RutaDescarga.clear();
    GrabarIni(programa_.file(QStringLiteral("ZVK.INI")), QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"),
              QStringLiteral("/srv/nominas"));
    // A second window is needed because the first filled its folder field when it was built.
    // RutaFicheros has no final separator here, and the result gains one before "PROGRAMA/".
    frmConfiguracion g;
    EXPECT_EQ(g.txtruta->text(), QStringLiteral("/srv/nominas/PROGRAMA/"));
}

TEST_F(Configuracion, CloseAsksOnlyAfterTyping)
{
    {
        // Each block uses a new window, but the variables, the file and the list of boxes shown
        // carry over from one block to the next.
        frmConfiguracion f;
        f.show();
        QTest::mouseClick(f.CmdCancelar, Qt::LeftButton);
        EXPECT_TRUE(test::messageBoxes().shown().empty());
        EXPECT_FALSE(QFile::exists(ini()));
    }
    {
        frmConfiguracion f;
        f.show();
        // Only the text fields count as a modification, so closing after this click drops the
        // change without a question, and SoloDesactualizados keeps its value.
        QTest::mouseClick(f.ChkMostrarModulos, Qt::LeftButton);
        QTest::mouseClick(f.CmdCancelar, Qt::LeftButton);
        EXPECT_TRUE(test::messageBoxes().shown().empty()) << "a check box alone changes nothing";
        EXPECT_FALSE(QFile::exists(ini()));
        EXPECT_TRUE(SoloDesactualizados);
    }
    {
        frmConfiguracion f;
        f.show();
        QTest::keyClicks(f.txtServer, QStringLiteral("x"));
        test::messageBoxes().expect(kPregunta, ui::vbNo);
        QTest::mouseClick(f.CmdCancelar, Qt::LeftButton);
        // Answering no leaves the file unmade, so the yes in the next block is what first writes
        // it.
        EXPECT_FALSE(QFile::exists(ini()));
        EXPECT_EQ(test::messageBoxes().shown().back().title, QString());
        EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
    }
    {
        frmConfiguracion f;
        f.show();
        // The key lands after the loaded text, giving "DESPACHO7B".
        QTest::keyClicks(f.txtUser, QStringLiteral("B"));
        test::messageBoxes().expect(kPregunta, ui::vbYes);
        QTest::mouseClick(f.CmdCancelar, Qt::LeftButton);
        EXPECT_EQ(UsuarioActualizacion, QStringLiteral("DESPACHO7B"));
        // The user is stored scrambled; CodificarClave with false turns it back into readable
        // text.
        EXPECT_EQ(CodificarClave(leer(QStringLiteral("USUARIO"), QStringLiteral("USUARIO")), false), QStringLiteral("DESPACHO7B"));
    }
    {
        // Esc closes without asking.
        frmConfiguracion f;
        f.show();
        QTest::keyClicks(f.txtServer, QStringLiteral("y"));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        // shown() keeps every box since the test began: one from the block answered with no and
        // one from the block answered with yes. Still two means that Esc raised none, despite the
        // edit.
        EXPECT_EQ(test::messageBoxes().shown().size(), 2u);
    }
}

TEST_F(Configuracion, TheCertificateFileIsChosenSavedAndClearedAgain)
{
    // Only the path matters to this test: the file holds a header line and no certificate.
    const QString certificado = programa_.write(QStringLiteral("certificados/servidor.pem"), "-----BEGIN CERTIFICATE-----");
    {
        frmConfiguracion f;
        f.show();
        EXPECT_TRUE(f.txtCertificado->text().isEmpty());
        // A cancelled dialog changes nothing.
        test::dialogs().openFiles.push_back(std::nullopt);
        // The empty answer queued above is a cancelled dialog; it must neither clear the field nor
        // mark the window as modified.
        QTest::mouseClick(f.cmdBuscaCertificado, Qt::LeftButton);
        EXPECT_FALSE(f.Modificado());
        test::dialogs().openFiles.push_back(certificado);
        QTest::mouseClick(f.cmdBuscaCertificado, Qt::LeftButton);
        EXPECT_EQ(f.txtCertificado->text(), certificado);
        EXPECT_TRUE(f.Modificado());
        test::messageBoxes().expect(kPregunta, ui::vbYes);
        // Closing with yes as the answer saves just as the accept button does, so the variable and
        // the file both hold the path once this window is gone.
        QTest::mouseClick(f.CmdCancelar, Qt::LeftButton);
    }
    EXPECT_EQ(CertificadoServidor, certificado);
    EXPECT_EQ(leer(QStringLiteral("SERVIDOR"), QStringLiteral("CertificadoCA")), certificado);
    {
        frmConfiguracion f;
        f.show();
        EXPECT_EQ(f.txtCertificado->text(), certificado);
        // The dialog starts in the folder of the file chosen.
        test::dialogs().openFiles.push_back(std::nullopt);
        QTest::mouseClick(f.cmdBuscaCertificado, Qt::LeftButton);
        // The recorded detail holds several parts divided by "|", the first being the folder where
        // the dialog opens.
        EXPECT_EQ(test::dialogs().asked.back().detail.section(QLatin1Char('|'), 0, 0),
                  programa_.file(QStringLiteral("certificados")));
        f.txtCertificado->clear();
        QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    }
    EXPECT_TRUE(CertificadoServidor.isEmpty());
    // An empty string rather than "-" shows that the key is still written, now without a value.
    // Were it merely skipped when saving, the old path would come back at the next load.
    EXPECT_EQ(leer(QStringLiteral("SERVIDOR"), QStringLiteral("CertificadoCA")), QString()) << "cleared, not left behind";
}

TEST_F(Configuracion, AcceptSavesInOrderOwnerOnlyWithTheUserInCapitals)
{
    frmConfiguracion f;
    f.show();
    // Nothing was edited, and the accept button still saves everything, without asking.
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ServidorURL, QStringLiteral("actualizaciones.zvk.example"));
    EXPECT_EQ(UsuarioActualizacion, QStringLiteral("DESPACHO7")) << "saved without editing: the capitals";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ini()).constData(), &st), 0);
    // The file holds the login data, so neither the group nor others may read it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray texto = programa_.read(QFileInfo(ini()).fileName());
    EXPECT_FALSE(texto.contains("clave"));
    EXPECT_FALSE(texto.contains("DESPACHO7"));
    EXPECT_TRUE(credentials::isEncryptedServicePassword(leer(QStringLiteral("USUARIO"), QStringLiteral("password"))));
    EXPECT_EQ(leer(QStringLiteral("RUTAS"), QStringLiteral("ZVKFACTURACION")), RutaDescarga);
    EXPECT_EQ(leer(QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS")), QStringLiteral("1"));
    EXPECT_EQ(leer(QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE")), QStringLiteral("0"));
    // SetUp only names this folder; saving is what makes it.
    EXPECT_TRUE(QFileInfo(RutaDescarga).isDir());
}

TEST_F(Configuracion, ATypedFolderGetsItsSeparatorAndIsMade)
{
    frmConfiguracion f;
    f.show();
    // Neither "Z" nor "PROGRAMA" exists yet, so both levels have to be made.
    const QString ruta = programa_.file(QStringLiteral("Z/PROGRAMA"));
    f.txtruta->setText(ruta);
    // Text set from code counts as a change, just as typed keys do.
    EXPECT_TRUE(f.Modificado());
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(RutaDescarga, ruta + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(ruta).isDir());
    EXPECT_EQ(leer(QStringLiteral("RUTAS"), QStringLiteral("ZVKFACTURACION")), ruta + QLatin1Char('/'));

    // A folder that names no absolute place cannot be located: said, and saved all the same.
    frmConfiguracion g;
    g.show();
    // On this platform "D:/Datos/" does not start at the root, so it is no absolute path. The
    // warning has one button and stops nothing: the slashes are turned, the separator is added and
    // the result is stored.
    g.txtruta->setText(QStringLiteral("D:\\Datos"));
    test::messageBoxes().expect(QStringLiteral("La ruta indicada no se puede localizar, puede continuar, pero el programa "
                                               "puede no funcionar correctamente"));
    QTest::mouseClick(g.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    EXPECT_EQ(leer(QStringLiteral("RUTAS"), QStringLiteral("ZVKFACTURACION")), QStringLiteral("D:/Datos/"));

    // The browse button puts the chosen folder in.
    frmConfiguracion h;
    test::dialogs().folders = {QStringLiteral("/srv/elegida")};
    QTest::mouseClick(h.cmdBuscaRuta, Qt::LeftButton);
    // The dialog gives the folder without a final separator; the window adds it, and the choice
    // counts as a change.
    EXPECT_EQ(h.txtruta->text(), QStringLiteral("/srv/elegida/"));
    EXPECT_TRUE(h.Modificado());
}

TEST_F(Configuracion, TheStartAtLogonFollowsResidente)
{
    struct Caso {
        // The value put in UPDATE.INI before the window opens.
        const char *residente;
        // Whether a logon entry exists before saving.
        bool antes;
        // Whether one must exist after saving.
        bool despues;
    };
    // The four combinations of setting and existing entry: "1" makes a missing entry and keeps one
    // already there, "0" removes it or leaves none.
    const Caso casos[] = {{"1", false, true}, {"0", true, false}, {"1", true, true}, {"0", false, false}};
    // Its command differs from the one the window would write, so an entry that was rewritten can
    // be told from one left alone.
    const autostart::Entry otra{QStringLiteral("ZVK Update"), {QStringLiteral("/otro/programa"), QStringLiteral("X|LIVE")}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.residente) + (c.antes ? " with an entry" : " without"));
        // The rows share one configuration folder, and the third leaves an entry behind; without
        // this the fourth, which expects to start with none, would begin with it.
        autostart::removeEntry(QStringLiteral("zvk-update.desktop"));
        if (c.antes)
            ASSERT_TRUE(autostart::writeEntry(QStringLiteral("zvk-update.desktop"), otra));
        GrabarUpdateIni(QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE"), QString::fromLatin1(c.residente));
        frmConfiguracion f;
        f.show();
        QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
        const auto e = autostart::readEntry(QStringLiteral("zvk-update.desktop"));
        // Stops the test on a mismatch, because the checks below read through e, which must hold
        // an entry by then.
        ASSERT_EQ(e.has_value(), c.despues);
        EXPECT_EQ(leer(QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE")), QString::fromLatin1(c.residente));
        if (c.despues && c.antes)
            EXPECT_EQ(e->command, otra.command) << "an existing entry is left alone";
        if (c.despues && !c.antes) {
            // The entry starts the program with the product code and "|LIVE", the command line of
            // a resident start.
            EXPECT_EQ(e->command, (QStringList{ProgramaTosvari(), QStringLiteral("ZVKFACTURACION|LIVE")}));
            // Has the standard desktop tool check the file itself, beyond what readEntry makes of
            // it.
            test::runTool(QStringLiteral("desktop-file-validate"), {entrada()});
        }
    }
}

TEST_F(Configuracion, AnAutostartFolderThatCannotBeWrittenIsSaid)
{
    // A plain file takes the place of the folder, so no entry can be created beneath it. Unlike
    // taking away write permission, this also fails for root.
    QFile bloqueo(autostart::folder());
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    GrabarUpdateIni(QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE"), QStringLiteral("1"));
    frmConfiguracion f;
    f.show();
    test::messageBoxes().expect(QStringLiteral("No se puede definir la aplicación como autoarranque en el inicio"));
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    EXPECT_EQ(leer(QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE")), QStringLiteral("1")) << "written all the same";
}

TEST_F(Configuracion, TheConnectionTestLogsInWithTheSettingsInEffect)
{
    test::TempProgramDir raiz;
    // The user in memory as loaded, not the capitals the field shows.
    test::FtpFixture ftp(raiz.path(), QStringLiteral("despacho7"), QStringLiteral("clave"));
    QString error;
    // The server has to be running before the window is built, since its port is handed to the
    // constructor.
    ASSERT_TRUE(ftp.start(&error)) << error.toStdString();
    ServidorURL = QStringLiteral("127.0.0.1");
    frmConfiguracion f(nullptr, ftp.port());
    f.show();
    // An edit not saved yet: the server in effect is still tested.
    f.txtServer->setText(QStringLiteral("servidor.que.no.existe"));
    test::messageBoxes().expect(QStringLiteral("Conexión correcta"));
    QTest::mouseClick(f.LblComprobarConexion, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    // One login counted by the server shows that the message comes from a real connection.
    EXPECT_EQ(ftp.logins(), 1);

    // Changed while the same window is open: the variables are read at each click, not when the
    // window is built.
    PasswordActualizacion = QStringLiteral("mala");
    test::messageBoxes().expect(QStringLiteral("El usuario, la contraseña o la dirección IP del servidor no son válidos\n"
                                               "Compruebe que los datos coinciden con los facilitados."));
    QTest::mouseClick(f.LblComprobarConexion, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
}

TEST_F(Configuracion, TheLinkTurnsBoldUnderThePointer)
{
    frmConfiguracion f;
    f.show();
    QTest::mouseMove(f.LblComprobarConexion);
    // Sent by hand, so the result does not depend on the platform turning the pointer's move into
    // an Enter event.
    QEvent entrar(QEvent::Enter);
    QCoreApplication::sendEvent(f.LblComprobarConexion, &entrar);
    EXPECT_TRUE(f.LblComprobarConexion->font().bold());
    // A move over the window's own background, 5 pixels in from the lower left corner. It goes to
    // the window and no Leave event is sent to the label, so it is the window that has to take the
    // bold off.
    QMouseEvent fondo(QEvent::MouseMove, QPointF(5, f.height() - 5), f.mapToGlobal(QPointF(5, f.height() - 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &fondo);
    EXPECT_FALSE(f.LblComprobarConexion->font().bold());
}

} // namespace

// "Comprobar conexión" on the FTP port the settings window dials, 21, in a network namespace
// of its own: one line per login, "correcta" or "fallida", with the box's text.
ZVK_TEST_CHILD(conexionPuerto21)
{
    // The child runs outside the Configuracion fixture, so it makes its own temporary folders and
    // sets the variables the login needs.
    test::TempConfigHome configuracion;
    test::TempProgramDir programa;
    test::FtpFixture ftp(programa.path(), QStringLiteral("DESPACHO"), QStringLiteral("clave"));
    // Ports below 1024 are normally reserved for root, and 21 may be in use on the machine; the
    // child's own network avoids both.
    ftp.usePort(21);
    QString error;
    if (!ftp.start(&error)) {
        std::printf("no server: %s\n", qPrintable(error));
        return 1;
    }
    ServidorURL = QStringLiteral("127.0.0.1");
    UsuarioActualizacion = QStringLiteral("DESPACHO");
    for (const char *clave : {"clave", "mala"}) {
        PasswordActualizacion = QString::fromLatin1(clave);
        // Built without a port, unlike in the fixture's test, so the window's own default is what
        // gets dialled.
        frmConfiguracion f;
        f.show();
        // Accepts whatever box appears, without matching its text; the text is printed and left
        // for the parent test to compare.
        test::messageBoxes().answer(ui::vbOK);
        QTest::mouseClick(f.LblComprobarConexion, Qt::LeftButton);
        // The failure message has two lines; joining them with "/" keeps one printed line for each
        // login.
        std::printf("%s\n", qPrintable(QString(test::messageBoxes().shown().back().text).replace(QLatin1Char('\n'), QLatin1Char('/'))));
    }
    return 0;
}

namespace {

TEST(ConfiguracionEnEspacio, TheConnectionTestOnPort21)
{
    QByteArray salida;
    QString motivo;
    // The child's name has to match the one given to ZVK_TEST_CHILD above.
    const auto fin = test::runChildInNetworkNamespace(QStringLiteral("conexionPuerto21"), {}, &salida, &motivo, 60000);
    // Without a result there was no network namespace to run in, which is no failure of the
    // window, so the test is skipped.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    ASSERT_EQ(*fin, 0) << salida.toStdString();
    // The right password comes first and the wrong one second, the order in which the child tries
    // them.
    EXPECT_EQ(QString::fromUtf8(salida).trimmed(),
              QStringLiteral("Conexión correcta\nEl usuario, la contraseña o la dirección IP del servidor no son válidos/"
                             "Compruebe que los datos coinciden con los facilitados."));
}

} // namespace
