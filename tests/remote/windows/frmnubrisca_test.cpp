// Nubrisca's window, in both modes, driven as a user would; a technician's and a customer's
// window talk over free loopback ports, with a fake remote-desktop server and viewer.
#include "remote/windows/frmnubrisca.h"
#include "remote/pruebasesion.h"
#include "tests/remote/vncfalso.h"
#include "tests/support/localserver.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace nubrisca;
using test::esperar;

namespace {

// Shown on its own page, whichever tab is current.
bool visible(const QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

// Gives the texts in row order, so a test can compare a whole log, or only its beginning or its
// last line, in one expectation.
QStringList lineas(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Base fixture: a data folder of its own, two waiting scripts in place of the remote-desktop
// programs, and settings that point at them. A test changes `ajustes` first and calls ventana()
// afterwards, because the window receives the settings when it is constructed.
class Ventana : public test::ScriptedTest {
protected:
    Ventana()
    {
        // Must be set before a window is made: a technician's window creates its reception folder
        // below this directory, and without it the test would write into the user's own data
        // folder.
        qputenv("XDG_DATA_HOME", datos.path().toUtf8());
        // These names are only there to be read back from the boxes. A test that gets as far as
        // connecting empties the address box first or uses 127.0.0.1.
        ajustes.direccionAyuda = QStringLiteral("ayuda.example");
        ajustes.direccionFicheros = QStringLiteral("ficheros.example");
        ajustes.servidorVnc = servidor;
        ajustes.visorVnc = visor;
    }
    // A customer's window comes with a code typed, unless `codigo` is null.
    std::unique_ptr<FrmNubrisca> ventana(bool tecnico, const PuertosNubrisca &puertos = {},
                                         const char *codigo = "482 019 337 605")
    {
        auto v = std::make_unique<FrmNubrisca>(Arranque{tecnico, false}, puertos, ajustes);
        // A technician's window makes its own code and shows it read-only, so only a customer's
        // window has one typed here.
        if (!tecnico && codigo)
            v->TxtCodigoSesion->setText(QString::fromLatin1(codigo));
        v->show();
        return v;
    }

    // Declared before the two scripts because their initialisers write into it. Members are built
    // in declaration order and destroyed in reverse, so the folder also outlives the paths that
    // refer to it.
    test::TempProgramDir dir;
    QTemporaryDir datos;
    QString servidor = test::programaQueEspera(dir, QStringLiteral("servidorvnc"));
    QString visor = test::programaQueEspera(dir, QStringLiteral("visorvnc"));
    AjustesNubrisca ajustes;
};

// The state of a fresh customer's window, from its texts to the ports of the first technician,
// which the other tests take as their starting point.
TEST_F(Ventana, TheCustomersWindow)
{
    auto v = ventana(false);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Nubrisca v4 "));
    EXPECT_EQ(v->minimumSize(), v->maximumSize()) << "a fixed size";
    EXPECT_FALSE(v->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(v->SSTab1->tabText(0), QStringLiteral("Conexión remota"));
    EXPECT_EQ(v->SSTab1->tabText(1), QStringLiteral("Envío de ficheros"));
    EXPECT_EQ(v->Label7->text(), QStringLiteral("Nubrisca"));
    EXPECT_EQ(v->Command2->text(), QStringLiteral("Salir"));
    EXPECT_EQ(v->TxtIpRecibir->text(), QStringLiteral("ayuda.example"));
    EXPECT_EQ(v->Text1->text(), QStringLiteral("ficheros.example"));
    EXPECT_TRUE(v->Text2->text().isEmpty());
    EXPECT_EQ(v->Label10->text(),
              QStringLiteral("Carpeta a transmitir (se incluirán todos los ficheros de la misma)"));
    EXPECT_TRUE(v->OptTecnico[0]->isChecked());
    EXPECT_EQ(v->OptTecnico[3]->text(), QStringLiteral("Técnico 4"));
    // These three are the labels that a technician's window shows over what it does not use; a
    // customer's window has them too, but hidden.
    for (QWidget *cubierta : {v->Picture2, v->Picture3, v->Picture4})
        EXPECT_FALSE(visible(cubierta));
    EXPECT_FALSE(visible(v->pb1));
    // Before anything starts.
    EXPECT_EQ(v->Label1->text(), QStringLiteral("0,0"));
    // The labels show socket states as numbers, one for each of two pairs: 0 is closed, 2
    // listening, 7 connected and 9 failed. Nothing has been started yet, so all are 0.
    EXPECT_EQ(v->Label2->text(), QStringLiteral("0,0"));
    EXPECT_EQ(v->Label15->text(), QStringLiteral("0"));
    // The timer brings the state labels up to date every two seconds. Tests that read those labels
    // later call its handler themselves, through refrescar(), and do not wait for it.
    EXPECT_EQ(v->Timer1->interval(), 2000);
    EXPECT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->PuertoSesion, 6000);
    EXPECT_EQ(v->PuertoFicheros, 6002);
}

// Checks both halves of the technician's mode: the customer's controls are hidden as well as
// covered, and those that both modes use stay visible.
TEST_F(Ventana, TheTechniciansWindowCoversWhatItDoesNotUse)
{
    auto v = ventana(true);
    EXPECT_EQ(v->Label7->text(), QStringLiteral("Nubrisca como SERVER"));
    EXPECT_EQ(v->Label10->text(), QStringLiteral("Ruta de recepción de ficheros "));
    // The path is built from XDG_DATA_HOME as the fixture set it, and the folder has to exist as
    // soon as the window does, before any file is received.
    const QString recepcion = datos.path() + QStringLiteral("/zvk/nubrisca/recibidos");
    EXPECT_EQ(v->Text2->text(), recepcion);
    EXPECT_TRUE(QFileInfo(recepcion).isDir());
    for (QWidget *cubierta : {v->Picture2, v->Picture3, v->Picture4}) {
        EXPECT_TRUE(visible(cubierta));
        // The loop holds the covers as plain widgets, so the cast is needed to reach the text. It
        // is unchecked and relies on all three being labels.
        EXPECT_EQ(static_cast<QLabel *>(cubierta)->text(),
                  QStringLiteral("Opciones no disponible en modo servidor"));
    }
    // The list type is written out because the controls are of different classes, and a bare
    // braced list would have no common type to deduce.
    for (QWidget *cubierto : std::initializer_list<QWidget *>{v->TxtIpRecibir, v->OptTecnico[0], v->OptTecnico[3],
                                                              v->Text3, v->Command5, v->Text1})
        EXPECT_FALSE(visible(cubierto)) << cubierto->objectName().toStdString();
    for (QWidget *libre :
         std::initializer_list<QWidget *>{v->Text2, v->Command4, v->List2, v->Command3, v->Command1, v->List1})
        EXPECT_TRUE(visible(libre)) << libre->objectName().toStdString();
    EXPECT_FALSE(visible(v->pb1));
}

TEST_F(Ventana, TheTechnicianShowsTheCodeOfTheRunAndTheCustomerTypesIt)
{
    auto t = ventana(true);
    // A second window in the same process, to show that the code belongs to the window's run and
    // is not shared through the data folder both use.
    auto otro = ventana(true);
    const QRegularExpression forma(QStringLiteral("^\\d{3} \\d{3} \\d{3} \\d{3}$"));
    EXPECT_TRUE(forma.match(t->TxtCodigoSesion->text()).hasMatch()) << t->TxtCodigoSesion->text().toStdString();
    EXPECT_TRUE(t->TxtCodigoSesion->isReadOnly()) << "shown, and can be copied";
    EXPECT_NE(t->TxtCodigoSesion->text(), otro->TxtCodigoSesion->text()) << "a code of its own for each run";
    EXPECT_EQ(t->LblCodigoSesion->text(), QStringLiteral("Código de sesión:"));
    EXPECT_TRUE(visible(t->TxtCodigoSesion));

    // The null code leaves the box as the window itself sets it up, which is what the next
    // expectations are about.
    auto c = ventana(false, {}, nullptr);
    EXPECT_FALSE(c->TxtCodigoSesion->isReadOnly());
    EXPECT_TRUE(c->TxtCodigoSesion->text().isEmpty());
    EXPECT_TRUE(visible(c->TxtCodigoSesion));
}

// Runs three answers to the code question through both connect buttons, six cases in all.
// Cancelling is silent, a wrong length brings a notice, and twelve digits go on to connect.
TEST_F(Ventana, ACustomerWithoutACodeIsAskedForIt)
{
    const QString aviso = QStringLiteral("El código de sesión son las doce cifras que le indica el técnico.");
    // The separators do not matter, only the digits: "482-019-337-605" has twelve, so it is
    // accepted and rewritten in the box as "482 019 337 605". "12345" has five and is refused.
    const struct {
        std::optional<QString> respuesta;
        bool conecta;
    } casos[] = {
        {std::nullopt, false}, // cancelled
        {QStringLiteral("12345"), false},
        {QStringLiteral("482-019-337-605"), true},
    };
    for (const bool ficheros : {false, true}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(c.respuesta.value_or(QStringLiteral("<cancel>")).toStdString() + (ficheros ? " files" : " session"));
            // A new window for each case, because an accepted code stays in its box and leaves the
            // button disabled, which would spoil the next case.
            auto v = ventana(false, {}, nullptr);
            // With both addresses empty, the accepted case starts a connection that fails without
            // reaching anything.
            v->TxtIpRecibir->clear();
            v->Text1->clear();
            // The file has to exist: with no valid route the transfer would be refused for that
            // reason, and the accepted case would prove nothing about the code.
            v->Text3->setText(dir.write(QStringLiteral("uno.txt"), "1"));
            // Queued before the click, since the question is asked and answered while the click is
            // being handled.
            test::dialogs().inputs.push_back(c.respuesta);
            if (c.respuesta && !c.conecta)
                test::messageBoxes().expect(aviso);
            QPushButton *conectar = ficheros ? v->Command3 : v->Command1;
            QTest::mouseClick(conectar, Qt::LeftButton);
            EXPECT_EQ(test::dialogs().asked.back().title, QStringLiteral("Escriba el código de sesión que le indica el técnico:"));
            EXPECT_EQ(test::dialogs().asked.back().detail, QStringLiteral("Código de sesión|")) << "title|default";
            // The button is disabled only when an attempt has begun. After a cancelled or refused
            // code it stays enabled, so the customer can try again.
            EXPECT_EQ(conectar->isEnabled(), !c.conecta);
            if (c.conecta) {
                EXPECT_EQ(v->TxtCodigoSesion->text(), QStringLiteral("482 019 337 605"));
                EXPECT_FALSE((ficheros ? lineas(v->List2) : lineas(v->List1)).isEmpty());
            } else {
                EXPECT_TRUE(lineas(v->List1).isEmpty());
                EXPECT_TRUE(lineas(v->List2).isEmpty());
                // The code is settled before the local server is launched, so a customer who gives
                // none is left with no server running.
                EXPECT_FALSE(v->vnc.ServidorIniciado());
            }
        }
    }
}

// Each technician's ports are three in a row, starting at 6000 + 3 * index. For index 3 that is
// 6009 and 6010 for the session and 6011 for files.
TEST_F(Ventana, EachTechnicianHasThreePorts)
{
    auto v = ventana(false);
    const quint16 esperados[][3]
        = {{6000, 6001, 6002}, {6003, 6004, 6005}, {6006, 6007, 6008}, {6009, 6010, 6011}};
    // Button 0 is already checked in a new window, so clicking it first would change nothing. Here
    // it comes after 3, and the ports have to go back from 6009 to 6000.
    for (int i : {1, 3, 0, 2}) {
        QTest::mouseClick(v->OptTecnico[i], Qt::LeftButton);
        EXPECT_EQ(v->PuertoSesion, esperados[i][0]) << i;
        EXPECT_EQ(v->PuertoSesion2, esperados[i][1]) << i;
        EXPECT_EQ(v->PuertoFicheros, esperados[i][2]) << i;
    }
}

TEST_F(Ventana, ACustomerConnectsToThePortsOfItsTechnician)
{
    // No address: the connections are tried and fail at once, and nothing is reached.
    auto v = ventana(false);
    v->TxtIpRecibir->clear();
    v->Text1->clear();
    QTest::mouseClick(v->OptTecnico[2], Qt::LeftButton);
    QTest::mouseClick(v->Command1, Qt::LeftButton);
    EXPECT_FALSE(v->Command1->isEnabled());
    EXPECT_EQ(v->relevo.WskRecibir.RemotePort(), 6006);
    EXPECT_EQ(v->relevo.WskRecibir2.RemotePort(), 6007);
    EXPECT_TRUE(v->vnc.ServidorIniciado());
    // Only the first two lines are compared, as the line for the failed connection may follow them
    // at a moment the test does not control.
    EXPECT_EQ(lineas(v->List1).mid(0, 2),
              (QStringList{"Iniciando servicio VNC en local...", "Estableciendo conexión con el servidor..."}));
    // 9 is the error state, reached once the attempt with no address has failed.
    ASSERT_TRUE(esperar([&] { return v->relevo.WskRecibir.State() == 9; }));
    // Both session connections fail, yet the log has the two opening lines and a single error: 2 +
    // 1 = 3.
    EXPECT_EQ(lineas(v->List1).size(), 3) << "the error of the second pair is not shown";

    // The technician is changed after the session attempt, and the transfer must use the new
    // choice: 6000 + 3 * 3 + 2 = 6011.
    QTest::mouseClick(v->OptTecnico[3], Qt::LeftButton);
    v->Text3->setText(dir.write(QStringLiteral("uno.txt"), "1"));
    QTest::mouseClick(v->Command3, Qt::LeftButton);
    EXPECT_FALSE(v->Command3->isEnabled());
    EXPECT_EQ(v->WskFile.RemotePort(), 6011);
    ASSERT_TRUE(esperar([&] { return lineas(v->List2).contains(QStringLiteral("Conexión no realizada")); }));
    // A failed transfer leaves the route in its box, whereas a finished one empties it.
    EXPECT_EQ(v->Text3->text(), dir.file(QStringLiteral("uno.txt"))) << "kept for another run";
}

TEST_F(Ventana, AnInvalidRouteIsRefused)
{
    auto v = ventana(false);
    v->Text2->setText(dir.file(QStringLiteral("no-existe")));
    test::messageBoxes().expect(QStringLiteral("La ruta de ficheros a transmitir no es válida o el fichero es "
                                               "incorrecto. Revise la selección."));
    QTest::mouseClick(v->Command3, Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(lineas(v->List2), QStringList{QStringLiteral("La ruta de ficheros no es válida.")});
    EXPECT_FALSE(v->Command3->isEnabled());
    // Still closed, not failed: the route is checked before any connection is tried, which is also
    // why this test can leave the address in its box.
    EXPECT_EQ(v->WskFile.State(), 0);
}

// A transfer is either one folder (Text2) or one file (Text3), so choosing one clears the other
// and the two never compete. A cancelled dialog leaves both boxes as they were.
TEST_F(Ventana, TheChoosersFillOneBoxAndEmptyTheOther)
{
    auto v = ventana(false);
    v->Text3->setText(QStringLiteral("/antes/fichero"));
    test::dialogs().folders.push_back(std::nullopt);
    QTest::mouseClick(v->Command4, Qt::LeftButton);
    EXPECT_EQ(v->Text3->text(), QStringLiteral("/antes/fichero")) << "cancel changes nothing";
    test::dialogs().folders.push_back(dir.path());
    QTest::mouseClick(v->Command4, Qt::LeftButton);
    EXPECT_EQ(v->Text2->text(), dir.path());
    EXPECT_TRUE(v->Text3->text().isEmpty());
    EXPECT_EQ(test::dialogs().asked.back().title, QStringLiteral("Indique la ruta:"));

    // The same two steps for the file chooser: first a cancel, which must keep the folder just
    // chosen, then a file, which must replace it.
    test::dialogs().openFiles.push_back(std::nullopt);
    QTest::mouseClick(v->Command5, Qt::LeftButton);
    EXPECT_EQ(v->Text2->text(), dir.path());
    test::dialogs().openFiles.push_back(QStringLiteral("/carpeta/uno.txt"));
    QTest::mouseClick(v->Command5, Qt::LeftButton);
    EXPECT_TRUE(v->Text2->text().isEmpty());
    EXPECT_EQ(v->Text3->text(), QStringLiteral("/carpeta/uno.txt"));
    EXPECT_EQ(test::dialogs().asked.back().title, QStringLiteral("Seleccione el fichero a transmitir"));
}

// The server runs as a separate process, so each way of leaving has to stop it. Answering No must
// keep both the window and the server.
TEST_F(Ventana, SalirAsksAndEveryWayOutStopsTheServer)
{
    auto v = ventana(false);
    // No address, so the server starts but the session connects to nobody.
    v->TxtIpRecibir->clear();
    QTest::mouseClick(v->Command1, Qt::LeftButton);
    ASSERT_TRUE(v->vnc.ServidorIniciado());
    const QString pregunta = QStringLiteral("¿Desea salir del entorno?");
    test::messageBoxes().expect(pregunta, ui::vbNo);
    QTest::mouseClick(v->Command2, Qt::LeftButton);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->vnc.ServidorIniciado());
    // Refers to the recorded box of the click above, and is read before the next click records
    // another one.
    const auto &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Salir del programa"));
    EXPECT_EQ(caja.icon, ui::vbQuestion);
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
    test::messageBoxes().expect(pregunta, ui::vbYes);
    QTest::mouseClick(v->Command2, Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(v->vnc.ServidorIniciado());

    // The close box asks nothing, and stops the server too.
    auto otra = ventana(false);
    otra->TxtIpRecibir->clear();
    QTest::mouseClick(otra->Command1, Qt::LeftButton);
    ASSERT_TRUE(otra->vnc.ServidorIniciado());
    otra->close();
    EXPECT_FALSE(otra->isVisible());
    EXPECT_FALSE(otra->vnc.ServidorIniciado());
}

// A technician's and a customer's window on free ports of this computer.
class DosVentanas : public Ventana {
protected:
    // Builds both ends of a session in one process. The technician listens on five free ports; the
    // customer is given three of them to call, and the ports of the two fake servers for its local
    // side. The fake shell is installed first, so that starting the viewer is recorded and
    // answered by the test.
    DosVentanas() : shellFalso(new test::ShellConVisor), shell(std::unique_ptr<shell::ShellService>(shellFalso))
    {
        PuertosNubrisca pt;
        const std::vector<quint16> libres = test::freeLoopbackPorts(5);
        pt.relevo.vnc = libres[0];
        pt.relevo.auxiliar = libres[1];
        pt.relevo.sesion = libres[2];
        pt.relevo.sesion2 = libres[3];
        pt.ficheros = libres[4];
        PuertosNubrisca pc;
        // The script launched as the server only sleeps and opens no port. The fake servers
        // already listen on the ports where the customer's local side looks for it.
        pc.relevo.vnc = servidorVnc.puerto();
        pc.relevo.auxiliar = servidorAuxiliar.puerto();
        // Entry 0, because the first technician is the one checked in a new window; the tests need
        // not choose one.
        pc.tecnicos[0] = {pt.relevo.sesion, pt.relevo.sesion2, pt.ficheros};
        ajustes.direccionAyuda = ajustes.direccionFicheros = QStringLiteral("127.0.0.1");
        tecnico = ventana(true, pt);
        cliente = ventana(false, pc);
        // The customer types the code the technician's window shows.
        cliente->TxtCodigoSesion->setText(tecnico->TxtCodigoSesion->text());
    }
    // Runs both timer handlers at once, so the state labels can be read without waiting for the
    // two-second interval.
    void refrescar()
    {
        tecnico->Timer1_Timer();
        cliente->Timer1_Timer();
    }

    // Only a view of the object: `shell` owns it. It is declared first because the initialiser of
    // `shell` takes this pointer.
    test::ShellConVisor *shellFalso;
    ui::ScopedService<shell::ShellService> shell;
    test::ServidorVncFalso servidorVnc;
    test::ServidorVncFalso servidorAuxiliar;
    // The windows come last so that they are destroyed first, while the shell and the servers they
    // are connected to still exist.
    std::unique_ptr<FrmNubrisca> tecnico;
    std::unique_ptr<FrmNubrisca> cliente;
};

TEST_F(DosVentanas, ASessionStepByStep)
{
    // Set before anything connects, because the fake server sends its greeting at the moment a
    // connection arrives.
    servidorVnc.saludo = "RFB 003.008\n";
    QTest::mouseClick(tecnico->Command1, Qt::LeftButton);
    refrescar();
    EXPECT_EQ(lineas(tecnico->List1), (QStringList{"Estableciendo modo servidor...", "A la espera del cliente"}));
    EXPECT_EQ(tecnico->Label1->text(), QStringLiteral("2,2"));
    EXPECT_EQ(tecnico->Label2->text(), QStringLiteral("2,2"));

    QTest::mouseClick(cliente->Command1, Qt::LeftButton);
    EXPECT_EQ(lineas(cliente->List1),
              (QStringList{"Iniciando servicio VNC en local...", "Estableciendo conexión con el servidor..."}));
    // The value follows its option, hence the index plus one. argumentosDe waits up to five
    // seconds for the script to write its arguments, as it runs in a process of its own.
    EXPECT_EQ(test::argumentosDe(servidor).at(test::argumentosDe(servidor).indexOf("-rfbport") + 1),
              QString::number(servidorVnc.puerto()));

    // The technician accepts, starts the viewer, the viewer connects, the customer's local side
    // connects to its server, whose greeting reaches the viewer.
    ASSERT_TRUE(esperar([&] { return shellFalso->recibido == "RFB 003.008\n"; }));
    ASSERT_TRUE(esperar([&] { return servidorAuxiliar.conectado(); }));
    EXPECT_EQ(lineas(tecnico->List1).last(), QStringLiteral("Conexion aceptada."));
    // Just one start is recorded, the viewer's. The customer's server script has run too, but it
    // was not started through this service.
    ASSERT_EQ(shellFalso->iniciados.size(), 1u);
    EXPECT_EQ(shellFalso->iniciados[0].programa, visor);
    refrescar();
    EXPECT_EQ(tecnico->Label1->text(), QStringLiteral("7,2")) << "nothing local on the second pair";
    EXPECT_EQ(tecnico->Label2->text(), QStringLiteral("7,7"));
    EXPECT_EQ(cliente->Label1->text(), QStringLiteral("7,7"));
    EXPECT_EQ(cliente->Label2->text(), QStringLiteral("7,7"));

    // The way back: the greeting went from server to viewer, and now the viewer's answer has to
    // cross both windows to the server.
    shellFalso->visor->write("RFB 003.008\n");
    ASSERT_TRUE(esperar([&] { return servidorVnc.recibido == "RFB 003.008\n"; }));

    // The viewer closes: the session ends on both sides and the technician waits again.
    shellFalso->visor->disconnectFromHost();
    // State 0 and not 9: the viewer's leaving is an orderly end of the session, not an error.
    ASSERT_TRUE(esperar([&] { return cliente->relevo.WskRecibir.State() == 0; }));
    refrescar();
    EXPECT_EQ(tecnico->Label1->text(), QStringLiteral("2,2"));
    EXPECT_EQ(tecnico->Label2->text(), QStringLiteral("2,2"));
    EXPECT_EQ(cliente->Label1->text(), QStringLiteral("0,0"));
    EXPECT_EQ(cliente->Label2->text(), QStringLiteral("0,0"));
    EXPECT_FALSE(cliente->Command1->isEnabled());
    EXPECT_TRUE(cliente->vnc.ServidorIniciado()) << "until the customer leaves";
}

TEST_F(DosVentanas, AFolderGoesFromTheCustomerToTheTechnician)
{
    dir.write(QStringLiteral("envio/a.txt"), "0123456789");
    dir.write(QStringLiteral("envio/b.dat"), QByteArray(9000, 'b'));
    tecnico->SSTab1->setCurrentIndex(1);
    QTest::mouseClick(tecnico->Command3, Qt::LeftButton);
    refrescar();
    EXPECT_EQ(lineas(tecnico->List2), (QStringList{"Establecido modo servidor.", "A la espera del cliente..."}));
    EXPECT_EQ(tecnico->Label15->text(), QStringLiteral("2"));

    cliente->SSTab1->setCurrentIndex(1);
    cliente->Text2->setText(dir.file(QStringLiteral("envio")));
    // Both windows share one queue of expected boxes, so the two notices are queued together
    // before the transfer starts; they appear while esperar lets events run.
    test::messageBoxes().expect(QStringLiteral("Fin de la transmisión"));
    test::messageBoxes().expect(QStringLiteral("Todos los ficheros recibidos"));
    QTest::mouseClick(cliente->Command3, Qt::LeftButton);
    // Waits for the emptied box as well as the notices, since the customer's window clears its
    // route only when the transfer is over.
    ASSERT_TRUE(esperar([&] { return test::messageBoxes().pending() == 0 && cliente->Text2->text().isEmpty(); }))
        << lineas(cliente->List2).join('\n').toStdString();
    const QString recepcion = tecnico->Text2->text();
    // The files land directly in the reception folder, without the name of the folder they were
    // sent from.
    EXPECT_EQ(QFile(recepcion + QStringLiteral("/a.txt")).size(), 10);
    EXPECT_EQ(QFile(recepcion + QStringLiteral("/b.dat")).size(), 9000);
    EXPECT_EQ(lineas(cliente->List2).last(), QStringLiteral("Transmisión finalizada."));
    // The newest line is the selected one, so the log keeps its end in view.
    EXPECT_EQ(cliente->List2->currentRow(), cliente->List2->count() - 1);
    EXPECT_TRUE(tecnico->Label16->text().startsWith(QStringLiteral("Recibidos ")));
    refrescar();
    EXPECT_EQ(tecnico->Label15->text(), QStringLiteral("7")) << "the connection stays";
    EXPECT_EQ(cliente->Label15->text(), QStringLiteral("7"));
}

// The same wrong code is tried on the session and on the transfer. Each must be refused by the
// technician's side, explained to the customer and open to another try, with no viewer started and
// no file written.
TEST_F(DosVentanas, AWrongCodeIsSaidAndConectarServesAgain)
{
    const QString noAceptado = QStringLiteral(
        "El servicio de ayuda no ha aceptado el código de sesión. Compruebe con el técnico el código y la dirección, "
        "y pulse «Conectar» de nuevo.");
    QTest::mouseClick(tecnico->Command1, Qt::LeftButton);
    tecnico->SSTab1->setCurrentIndex(1);
    QTest::mouseClick(tecnico->Command3, Qt::LeftButton);
    const QString bueno = cliente->TxtCodigoSesion->text();
    QString malo = LeerCodigoSesion(bueno);
    // Changes one digit so that the code always differs but still has twelve digits: a first digit
    // 4 becomes 1, and a 1 becomes 2. A code of another length would be stopped in the customer's
    // own window and never reach the technician.
    malo[0] = malo[0] == u'1' ? u'2' : u'1';
    cliente->TxtCodigoSesion->setText(malo);
    dir.write(QStringLiteral("envio/a.txt"), "0123456789");
    cliente->Text2->setText(dir.file(QStringLiteral("envio")));

    for (QPushButton *conectar : {cliente->Command1, cliente->Command3}) {
        test::messageBoxes().expect(noAceptado);
        QTest::mouseClick(conectar, Qt::LeftButton);
        EXPECT_FALSE(conectar->isEnabled());
        // The refusal comes back over the network, so the button is enabled again only after
        // events have run.
        ASSERT_TRUE(esperar([&] { return conectar->isEnabled(); })) << "usable again";
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Código de sesión"));
    }
    EXPECT_TRUE(lineas(cliente->List1).contains(QStringLiteral("El código de sesión no coincide con el del servicio de ayuda.")));
    EXPECT_TRUE(lineas(cliente->List2).contains(QStringLiteral("Conexión no realizada")));
    const QString rechazada = QStringLiteral("Conexión rechazada desde 127.0.0.1: no ha dado el código de sesión.");
    ASSERT_TRUE(esperar([&] { return lineas(tecnico->List1).contains(rechazada) && lineas(tecnico->List2).contains(rechazada); }));
    EXPECT_TRUE(shellFalso->iniciados.empty()) << "no viewer for a wrong code";
    EXPECT_TRUE(QDir(tecnico->Text2->text()).isEmpty());

    // With the right code both go through.
    cliente->TxtCodigoSesion->setText(bueno);
    // Nothing is pressed on the technician's side here: after a refusal it goes on waiting for a
    // customer by itself.
    QTest::mouseClick(cliente->Command1, Qt::LeftButton);
    ASSERT_TRUE(esperar([&] { return servidorVnc.conectado(); }));
    test::messageBoxes().expect(QStringLiteral("Fin de la transmisión"));
    test::messageBoxes().expect(QStringLiteral("Todos los ficheros recibidos"));
    // The folder typed before the refusals is still in its box, so the transfer needs no new
    // route.
    QTest::mouseClick(cliente->Command3, Qt::LeftButton);
    ASSERT_TRUE(esperar([&] { return test::messageBoxes().pending() == 0; }));
    EXPECT_EQ(QFile(tecnico->Text2->text() + QStringLiteral("/a.txt")).size(), 10);
}

TEST_F(DosVentanas, TheTechniciansLimitStopsALargerFolder)
{
    // The windows of the fixture already exist, so the limit is set here and a second pair is made
    // with it.
    ajustes.limiteRecepcion = 1024 * 1024;
    PuertosNubrisca pt;
    // Only the file port is replaced, as this test presses only the transfer buttons and opens no
    // session.
    pt.ficheros = test::freeLoopbackPort();
    PuertosNubrisca pc;
    pc.tecnicos[0].ficheros = pt.ficheros;
    auto t = ventana(true, pt);
    auto c = ventana(false, pc);
    c->TxtCodigoSesion->setText(t->TxtCodigoSesion->text());
    QTest::mouseClick(t->Command3, Qt::LeftButton);
    // One byte over the limit: 1048577 bytes against 1048576. The size is rounded up to two
    // decimals, so the text says 1,01 MB and not 1 MB, which would read as equal to the limit.
    dir.write(QStringLiteral("grande/a.bin"), QByteArray(1024 * 1024 + 1, 'a'));
    c->Text2->setText(dir.file(QStringLiteral("grande")));
    const QString texto = QStringLiteral(
        "Los ficheros ocupan 1,01 MB y el servicio de ayuda admite como máximo 1 MB por envío. No se envía ninguno.");
    test::messageBoxes().expect(texto);
    QTest::mouseClick(c->Command3, Qt::LeftButton);
    ASSERT_TRUE(esperar([&] { return test::messageBoxes().pending() == 0; }));
    EXPECT_EQ(lineas(c->List2).last(), texto);
    // The size is judged for the folder as a whole before sending, so not even part of the file
    // arrives.
    EXPECT_TRUE(QDir(t->Text2->text()).isEmpty());
}

} // namespace
