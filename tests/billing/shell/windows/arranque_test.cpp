// The start-up, settings load, close and relogin of the main window, in-process with
// scripted boxes and a real program folder.
#include "billing/shell/arranque.h"
#include "billing/data/ficheroini.h"
#include "billing/shell/windows/frmfechagestion.h"
#include "tests/billing/shell/windows/programa.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

using billing::MDIForm1;

// Settings section holding the working year, the database path and the issuer's name. The tests
// read and write it through leer and ajuste, so the accented spelling has to match the section the
// program uses.
const QString kFacturacion = QStringLiteral("Facturación");
// Shown when no database is configured and none lies in the program folder. Two tests script it,
// one answering Yes and one No, so a change of wording has to be made here as well.
const QString kPregunta =
    QStringLiteral("No se ha localizado la base de datos\n¿Desea crear una nueva base de datos en blanco?");

// Adds to the program folder of test::Programa the two windows that start-up opens by itself, the
// client window and the deadline warning. A test first writes its settings and scripts the boxes
// and the login, then starts the program, because all of those are used up inside the start call.
// Afterwards it checks the returned window, the recorded exits, the settings and the tables.
class Arranque : public test::Programa {
protected:
    // Counts calls of the warning's factory, not windows on screen: the factory returns no window.
    int avisos = 0;
    void SetUp() override
    {
        test::Programa::SetUp();
        // A bare QWidget is enough, since the tests look only at whether the client window is
        // loaded, visible and held by the frame.
        billing::RegistrarVentana(QStringLiteral("FrmClientes"), [](QWidget *) {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("FrmClientes"));
            w->setAttribute(Qt::WA_DeleteOnClose); // as the real one
            return w;
        });
        // The lambda captures the fixture, so it must not run once the test has ended.
        billing::RegistrarVentana(QStringLiteral("frm_AvisoTarea"), [this](QWidget *) -> QWidget * {
            ++avisos;
            return nullptr; // nothing due
        });
    }
    // The login has to be scripted before the start, because the modal login dialog runs inside
    // MostrarVentanaPrincipal. The result is null when the start ends the program, so callers
    // assert on it before using it.
    MDIForm1 *arrancarComo(const QString &usuario, const QString &clave)
    {
        test::alEntrar(usuario, clave);
        return billing::MostrarVentanaPrincipal();
    }
    // Opens the file again, read-only, so the answer comes from the disk and not from the
    // program's own connection, and looking adds nothing to the file.
    bool hayTabla(const QString &ruta, const QString &tabla)
    {
        return db::Database::open(ruta, db::OpenMode::ReadOnly).hasTable(tabla);
    }
};

// Runs two starts in one test. The first writes the settings and ends without making the database;
// the second makes it, asks for the initial passwords and logs in. A relogin then shows that the
// second user's password was stored too.
TEST_F(Arranque, WithoutSettingsTheUserMayAskForABlankDatabaseAndMustStartAgain)
{
    // The boxes are scripted in the order the start shows them: the question answered Yes, then
    // the notice to start again.
    test::messageBoxes().expect(kPregunta, ui::vbYes);
    test::messageBoxes().expect(QStringLiteral(
        "La base de datos has sido configurada correctamente. Por favor reinicie la aplicación de nuevo"));
    // A null window together with one recorded exit code is how a start that ends the program
    // looks here. The exit is recorded, not carried out, so the test can go on to a second start.
    EXPECT_EQ(billing::MostrarVentanaPrincipal(), nullptr);
    EXPECT_EQ(test::exits().codes.size(), 1u);
    // No setting gave a year, so it comes from the current date, which the fixture places in 2026.
    EXPECT_EQ(leer(kFacturacion, QStringLiteral("Ejercicio")), QStringLiteral("2026"));
    EXPECT_EQ(leer(kFacturacion, QStringLiteral("BaseDatos")), dir.file(QStringLiteral("Tarvelo.mdb")));
    // Neither key existed, which counts as both being zero, so HONORARIOS is seeded with 1 and
    // ALBARANES with 0.
    EXPECT_EQ(leer(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("ALBARANES")), QStringLiteral("0"));
    EXPECT_EQ(leer(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS")), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Tarvelo.mdb")))) << "made at the next start";

    // The next start creates it. The settings give no initial passwords: they are asked for,
    // and only what was typed logs in.
    test::exits().codes.clear();
    // Each password is typed and then repeated, so four inputs serve two users: Jefe-26 for
    // Administrador and Ofi-7 for USUARIO.
    for (const char *t : {"Jefe-26", "Jefe-26", "Ofi-7", "Ofi-7"})
        test::dialogs().inputs.push_back(QString::fromLatin1(t));
    const QString incorrecta = QStringLiteral("Clave incorrecta\nConsulte al administrador del sistema");
    // Prepares the typing for the next login dialog. The pairs are all tried in the same dialog,
    // which stays open after a refusal. The list is captured by value because the handler runs
    // later, when the argument is gone.
    const auto intentos = [](std::vector<std::pair<QString, QString>> lista) {
        test::whenModal(QStringLiteral("FrmCodigo"), [lista](QWidget *w) {
            auto *d = static_cast<billing::FrmCodigo *>(w);
            for (const auto &[nombre, clave] : lista) {
                // keyClicks adds to what a field already holds, so without clearing, a refused
                // attempt would run into the next one.
                d->TxtNombre->clear();
                d->TxtPass->clear();
                QTest::keyClicks(d->TxtNombre, nombre);
                QTest::keyClicks(d->TxtPass, clave);
                QTest::keyClick(d->TxtPass, Qt::Key_Return);
            }
        });
    };
    // Two refusals for three attempts: lobo8un was never set, Ofi-7 belongs to the other user, and
    // Jefe-26 is accepted.
    test::messageBoxes().expect(incorrecta);
    test::messageBoxes().expect(incorrecta);
    intentos({{QStringLiteral("Administrador"), QStringLiteral("lobo8un")},
              {QStringLiteral("Administrador"), QStringLiteral("Ofi-7")},
              {QStringLiteral("Administrador"), QStringLiteral("Jefe-26")}});
    MDIForm1 *principal = billing::MostrarVentanaPrincipal();
    ASSERT_NE(principal, nullptr);
    EXPECT_TRUE(hayTabla(dir.file(QStringLiteral("Tarvelo.mdb")), QStringLiteral("USUARIOS")));
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
    QStringList preguntas;
    // Keeps the kind of each prompt and the last line of its title, so a title of several lines is
    // compared by its final line alone.
    for (const auto &a : test::dialogs().asked)
        preguntas << a.kind + QLatin1Char(' ') + a.title.section(QLatin1Char('\n'), -1);
    EXPECT_EQ(preguntas, (QStringList{
                             "password Escriba la contraseña inicial del usuario Administrador (de 1 a 8 caracteres):",
                             "password Repita la contraseña del usuario Administrador:",
                             "password Escriba la contraseña inicial del usuario USUARIO (de 1 a 8 caracteres):",
                             "password Repita la contraseña del usuario USUARIO:"}));

    // The second user, after a relogin.
    test::messageBoxes().expect(incorrecta);
    // The word usuario is refused because the password is the one typed when the database was
    // made; Ofi-7 then logs in.
    intentos({{QStringLiteral("USUARIO"), QStringLiteral("usuario")}, {QStringLiteral("USUARIO"), QStringLiteral("Ofi-7")}});
    principal->mnu_nuevo_usuario_Click();
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("USUARIO"));
    // The codes were cleared before the second start, so this covers that start and the relogin.
    EXPECT_FALSE(test::exits().exited());
}

TEST_F(Arranque, AnsweringNoWritesNoDatabaseAndAsksAgainNextTime)
{
    for (int vez = 0; vez < 2; ++vez) {
        test::messageBoxes().expect(kPregunta, ui::vbNo);
        EXPECT_EQ(billing::MostrarVentanaPrincipal(), nullptr);
        EXPECT_EQ(leer(kFacturacion, QStringLiteral("BaseDatos")), QStringLiteral("<none>"));
    }
    // The codes are not cleared between the rounds, so one exit for each adds up to two.
    EXPECT_EQ(test::exits().codes.size(), 2u);
}

TEST_F(Arranque, ADefaultDatabaseInTheProgramFolderBecomesTheConfiguredOne)
{
    // The order matters: this sets up a working database and its path, and the next line blanks
    // the path again while the file stays in the folder.
    baseConfigurada();
    ajuste(kFacturacion, QStringLiteral("BaseDatos"), QString());
    const QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));
    test::messageBoxes().expect(QStringLiteral("Se ha configurado como predeterminada la base de datos:\n")
                                + ruta + QStringLiteral("\n\nPor favor reinicie la aplicación."));
    // The file is found, so its path is stored without the question about a blank database, yet
    // this start still ends and the next one uses it.
    EXPECT_EQ(billing::MostrarVentanaPrincipal(), nullptr);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Base de datos"));
    EXPECT_EQ(leer(kFacturacion, QStringLiteral("BaseDatos")), ruta);
    EXPECT_EQ(test::exits().codes.size(), 1u);
}

TEST_F(Arranque, ANewDatabaseIsCreatedWhereTheSettingsSayAndTheProgramRunsOnIt)
{
    const QString ruta = dir.file(QStringLiteral("datos/Clientes.mdb"));
    // The folder is made beforehand but the file is not. With the folder missing as well, the
    // start ends with a message instead, as AMissingDatabaseFileEndsTheProgramWithItsMessage
    // shows.
    QDir().mkpath(dir.file(QStringLiteral("datos")));
    // The path is stored with backslashes and must come back with forward slashes: a folder /tmp/p
    // gives /tmp/p\datos\Clientes.mdb here and /tmp/p/datos/Clientes.mdb in RutaBaseDatos.
    ajuste(kFacturacion, QStringLiteral("BaseDatos"), QStringLiteral("%1\\datos\\Clientes.mdb").arg(dir.path()));
    ajuste(kFacturacion, QStringLiteral("Ordenante"), QStringLiteral("Asesoría Martín"));
    // With the initial passwords in the settings, the creation does not stop to ask for them.
    clavesIniciales();
    MDIForm1 *principal = arrancarComo(QStringLiteral("Administrador"), test::kClaveAdministrador);
    ASSERT_NE(principal, nullptr);
    EXPECT_FALSE(test::exits().exited());
    EXPECT_TRUE(hayTabla(ruta, QStringLiteral("FACTURAS2020")));
    EXPECT_TRUE(hayTabla(ruta, QStringLiteral("ALBARANES2026")));
    // The temporary database lies in the program folder, although the main one is in datos.
    EXPECT_TRUE(hayTabla(dir.file(QStringLiteral("TEMPORAL.MDB")), QStringLiteral("INFORMES")));
    EXPECT_EQ(billing::RutaBaseDatos, ruta);
    // The data folder follows the database file, not the program folder.
    EXPECT_EQ(billing::CarpetaDatos, dir.file(QStringLiteral("datos")));
    EXPECT_EQ(billing::BdPrincipal.path(), ruta);
    EXPECT_EQ(billing::EjercicioActual, QStringLiteral("2026"));
    EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas2026"));
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2026"));
    EXPECT_TRUE(billing::VerSoloClientesEnAlta);
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("ZVK Brenovia"));
    EXPECT_EQ(principal->panel(6)->text(), QStringLiteral("Asesoría Martín"));
    EXPECT_EQ(principal->panel(7)->text(), QStringLiteral("Ejercicio 2026"));
    EXPECT_EQ(avisos, 0) << "no deadline warning without its settings";
    // The client window opened inside the frame.
    QWidget *clientes = billing::VentanaCargada(QStringLiteral("FrmClientes"));
    ASSERT_NE(clientes, nullptr);
    EXPECT_TRUE(clientes->isVisible());
    EXPECT_EQ(principal->marco()->subWindowList().size(), 1);
    // A later activation (a closed message box, another window closed) with the client window
    // open changes nothing; one the user closed stays closed.
    principal->Form_Activate();
    EXPECT_EQ(principal->marco()->subWindowList().size(), 1);
    EXPECT_TRUE(clientes->isVisible());
    clientes->close(); // deleted with its child window
    // Closing a window marked WA_DeleteOnClose only posts its deletion. The deferred deletes are
    // delivered by type here, because processEvents alone need not run them, and the child window
    // list is checked right after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(principal->marco()->subWindowList().isEmpty());
    // answer gives a reply without a text to match; the box is the test's own, on the next line.
    test::messageBoxes().answer(ui::vbOK);
    ui::MsgBox(QStringLiteral("Proceso concluido"), ui::vbInformation, QStringLiteral("Aviso"), principal);
    // Called directly, so the check does not hang on the window system delivering an activation.
    principal->Form_Activate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal->marco()->subWindowList().isEmpty());
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
}

TEST_F(Arranque, AMissingDatabaseFileEndsTheProgramWithItsMessage)
{
    // The folder of this path does not exist either, so no blank database is made in its place.
    const QString ruta = dir.file(QStringLiteral("no existe/Tarvelo.mdb"));
    ajuste(kFacturacion, QStringLiteral("BaseDatos"), ruta);
    test::messageBoxes().expect(QStringLiteral("No se localizó la base de datos ") + ruta + QLatin1Char('.'));
    EXPECT_EQ(billing::MostrarVentanaPrincipal(), nullptr);
    EXPECT_EQ(test::exits().codes.size(), 1u);
}

TEST_F(Arranque, AFileThatIsNoDatabaseIsReportedAndEndsTheProgram)
{
    ajuste(kFacturacion, QStringLiteral("BaseDatos"), dir.write(QStringLiteral("Tarvelo.mdb"), "no soy una base"));
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_EQ(billing::MostrarVentanaPrincipal(), nullptr);
    ASSERT_FALSE(test::messageBoxes().shown().empty());
    // The wording of the message is left open; what is fixed is the critical icon and the exit
    // code 1.
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    EXPECT_EQ(test::exits().codes, std::vector<int>{1});
}

// The year ends up inside table names, so 2019 gives Facturas2019 while text such as "2019; DROP"
// must never get that far. Four digits are not enough: 0000 is refused too.
TEST_F(Arranque, TheWorkingYearOfTheSettingsIsFourDigitsOrNone)
{
    struct Caso {
        // Null leaves the key out of the settings altogether.
        const char *guardado;
        bool aviso;
        const char *ejercicio;
    } casos[] = {
        {nullptr, false, "2026"}, {"2026", false, "2026"}, {"2019", true, "2019"},
        {"0", false, "2026"},     {"0000", false, "2026"}, {"20x9", false, "2026"},
        {"2019; DROP", false, "2026"}, {"19", false, "2026"},
    };
    for (const Caso &c : casos) {
        // Starts each case from an empty settings file, so the passwords have to be written again
        // afterwards.
        QFile::remove(ini);
        clavesIniciales();
        // CargarAjustes runs here without the rest of the start-up, so the database path is set by
        // hand.
        billing::RutaBaseDatos = dir.file(QStringLiteral("Tarvelo.mdb"));
        if (c.guardado)
            ajuste(kFacturacion, QStringLiteral("Ejercicio"), QString::fromUtf8(c.guardado));
        if (c.aviso)
            test::messageBoxes().expect(
                QStringLiteral("Está trabajando con el ejercicio %1 que es diferente al año de la fecha "
                               "actual.\nRecuerde que puede modificarlo por medio de la opción parámetros "
                               "del menú de la aplicación")
                    .arg(QString::fromUtf8(c.guardado)));
        billing::AvisoEjercicio();
        ASSERT_TRUE(billing::CargarAjustes());
        EXPECT_EQ(billing::EjercicioActual, QString::fromUtf8(c.ejercicio)) << (c.guardado ? c.guardado : "-");
        // A refused year is also replaced in the settings: 19 reads back as 2026. The valid 2019
        // is kept, although it differs from the current year.
        EXPECT_EQ(leer(kFacturacion, QStringLiteral("Ejercicio")),
                  c.aviso ? QString::fromUtf8(c.guardado) : QStringLiteral("2026"));
        EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas") + QString::fromUtf8(c.ejercicio));
    }
    // Of the eight cases, 2019 alone raises the notice.
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
}

// A missing key counts as zero. With 1 and 0, or 0 and 1, a choice has been made already and both
// values stay as they are.
TEST_F(Arranque, FirstPrintDefaultsAreSeededOnlyWhenBothAreZero)
{
    struct Caso {
        const char *albaranes, *honorarios, *quedanA, *quedanH;
    } casos[] = {{nullptr, nullptr, "0", "1"}, {"0", "0", "0", "1"}, {"1", "0", "1", "0"}, {"0", "1", "0", "1"}};
    for (const Caso &c : casos) {
        QFile::remove(ini);
        if (c.albaranes)
            ajuste(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("ALBARANES"), QString::fromUtf8(c.albaranes));
        if (c.honorarios)
            ajuste(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS"), QString::fromUtf8(c.honorarios));
        billing::PrimeraImpresionPorDefecto();
        EXPECT_EQ(leer(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("ALBARANES")), QString::fromUtf8(c.quedanA));
        EXPECT_EQ(leer(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS")), QString::fromUtf8(c.quedanH));
    }
}

// Goes through three pairs of settings: on with 0 days gives no warning, on with 7 days gives one,
// off with 7 days gives none.
TEST_F(Arranque, TheDeadlineWarningNeedsBothOfItsSettings)
{
    baseConfigurada();
    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QStringLiteral("1"));
    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QStringLiteral("0"));
    MDIForm1 *principal = arrancarComo(QStringLiteral("Administrador"), test::kClaveAdministrador);
    ASSERT_NE(principal, nullptr);
    // The menu entry follows AVISOFECHATOPE alone; it is visible even with 0 days, when no warning
    // opens.
    EXPECT_TRUE(principal->entrada(QStringLiteral("mnu_rev_expediente"))->isVisible());
    EXPECT_EQ(avisos, 0);

    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QStringLiteral("7"));
    test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
    // The changed setting takes effect because a new login loads the settings again.
    principal->mnu_nuevo_usuario_Click();
    EXPECT_EQ(avisos, 1) << "shown once the user has logged in";
    // The login can put a new main window in place of the old one, so the pointer is fetched again
    // before use.
    principal = MDIForm1::actual();
    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QStringLiteral("0"));
    test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
    principal->mnu_nuevo_usuario_Click();
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(MDIForm1::actual()->entrada(QStringLiteral("mnu_rev_expediente"))->isVisible());
}

TEST_F(Arranque, TheCloseBoxDeletesTheGridFilesAndAsksCancelKeepsTheProgramRunning)
{
    baseConfigurada();
    MDIForm1 *principal = arrancarComo(QStringLiteral("Administrador"), test::kClaveAdministrador);
    ASSERT_NE(principal, nullptr);
    dir.write(QStringLiteral("flex001.tmp"), "x");
    dir.write(QStringLiteral("FLEX2.TMP"), "x");
    dir.write(QStringLiteral("flexible.txt"), "x");
    const QString pregunta = QStringLiteral("¿Confirma que desea abandonar la aplicación?");
    test::messageBoxes().expect(pregunta, ui::vbCancel);
    // The grid files are deleted before the question is asked, so they are gone even though Cancel
    // stops the close. Both flex001.tmp and FLEX2.TMP go, whatever their case, while flexible.txt
    // stays for its extension.
    EXPECT_FALSE(principal->close());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("flex001.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("FLEX2.TMP"))));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("flexible.txt"))));
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_FALSE(test::exits().exited());

    test::messageBoxes().expect(pregunta, ui::vbOK);
    principal->close();
    EXPECT_EQ(test::exits().codes.size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("ZVK Brenovia"));
}

TEST_F(Arranque, TheCalendarShowsWholeNearTheLowerRightCornerOfTheFrame)
{
    baseConfigurada();
    MDIForm1 *principal = arrancarComo(QStringLiteral("Administrador"), test::kClaveAdministrador);
    ASSERT_NE(principal, nullptr);
    // A fixed size gives the frame room enough to tell its lower right quarter from the rest.
    principal->resize(1000, 700);
    principal->StatusBar1_PanelClick(7);
    QCoreApplication::sendPostedEvents();
    auto *calendario = static_cast<billing::frmFechaGestion *>(
        billing::VentanaCargada(QStringLiteral("frmFechaGestion")));
    ASSERT_NE(calendario, nullptr);
    // A window opened in the frame is wrapped in a QMdiSubWindow, and it is this wrapper whose
    // place in the frame is compared.
    auto *sub = qobject_cast<QMdiSubWindow *>(calendario->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(calendario->isVisible());
    // The geometry of MonthView1 is relative to its parent, so it is held against a rectangle of
    // the window's size that starts at 0,0; a calendar cut off at an edge fails.
    EXPECT_TRUE(QRect(QPoint(0, 0), calendario->size()).contains(calendario->MonthView1->geometry()))
        << "calendar " << calendario->width() << "x" << calendario->height();
    const QRect marco = principal->marco()->viewport()->rect();
    EXPECT_TRUE(marco.contains(sub->geometry()));
    // The centre of the window must lie right of and below the centre of the visible area.
    EXPECT_GT(sub->geometry().center().x(), marco.center().x());
    EXPECT_GT(sub->geometry().center().y(), marco.center().y());
}

TEST_F(Arranque, AWorkingYearChangeWritesTheSettingsAddsItsTablesAndLogsInAgain)
{
    const QString ruta = baseConfigurada();
    MDIForm1 *principal = arrancarComo(QStringLiteral("Administrador"), test::kClaveAdministrador);
    ASSERT_NE(principal, nullptr);
    // Must not exist yet, or finding it after the change would prove nothing. 2013 lies six years
    // before 2019, as 2020 lies six years before 2026.
    ASSERT_FALSE(hayTabla(ruta, QStringLiteral("FACTURAS2013")));
    dir.write(QStringLiteral("flex9.tmp"), "x");

    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("frmFechaGestion"), billing::Apertura::SinEsperar, principal));
    auto *calendario = static_cast<billing::frmFechaGestion *>(
        billing::VentanaCargada(QStringLiteral("frmFechaGestion")));
    ASSERT_NE(calendario, nullptr);
    EXPECT_EQ(calendario->MonthView1->selectedDate(), QDate(2026, 12, 21));

    // A day of the working year asks nothing; another year answered No changes nothing.
    calendario->MonthView1_DateClick(QDate(2026, 3, 1));
    // Scripted after the click on a day of 2026, so that click has no box prepared for it.
    test::messageBoxes().expect(QStringLiteral("¿Quiere cambiar el ejercicio de trabajo al año 2019?"), ui::vbNo);
    calendario->MonthView1_DateClick(QDate(2019, 7, 15));
    EXPECT_EQ(leer(kFacturacion, QStringLiteral("Ejercicio")), QStringLiteral("2026"));
    // After No the same main window is still in use.
    EXPECT_EQ(MDIForm1::actual(), principal);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Cambio de ejercicio"));

    // Yes: the settings hold the new year before the new main window loads (its notice
    // shows it), the year's tables are added, and the user logs in again.
    test::messageBoxes().expect(QStringLiteral("¿Quiere cambiar el ejercicio de trabajo al año 2019?"), ui::vbYes);
    test::messageBoxes().answer(ui::vbOK); // the working-year notice of the new load
    // The question, the notice and the login all happen inside the next click, so all three are
    // scripted before it. Another user logs in, which lets the check on UsuarioActual show a real
    // new login.
    test::alEntrar(QStringLiteral("USUARIO"), test::kClaveUsuario);
    // The click replaces the main window, and the calendar goes with it. From here on principal
    // and calendario must not be used; the new window comes from MDIForm1::actual.
    calendario->MonthView1_DateClick(QDate(2019, 1, 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(test::exits().exited()) << "the program goes on";
    EXPECT_EQ(leer(kFacturacion, QStringLiteral("Ejercicio")), QStringLiteral("2019"));
    EXPECT_TRUE(test::messageBoxes().shown().back().text.startsWith(
        QStringLiteral("Está trabajando con el ejercicio 2019")));
    MDIForm1 *nueva = MDIForm1::actual();
    ASSERT_NE(nueva, nullptr);
    EXPECT_TRUE(nueva->isVisible());
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("USUARIO"));
    EXPECT_EQ(billing::EjercicioActual, QStringLiteral("2019"));
    EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas2019"));
    EXPECT_EQ(nueva->panel(7)->text(), QStringLiteral("Ejercicio 2019"));
    EXPECT_TRUE(hayTabla(ruta, QStringLiteral("FACTURAS2013")));
    EXPECT_TRUE(hayTabla(ruta, QStringLiteral("FACTURAS2026"))) << "the old years stay";
    // The change of year clears the grid files as the close box does, but without its question and
    // without ending the program.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("flex9.tmp"))));
    // The old frame's windows went with it; the new frame holds a new client window only.
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("frmFechaGestion")), nullptr);
    EXPECT_EQ(nueva->marco()->subWindowList().size(), 1);
}

} // namespace
