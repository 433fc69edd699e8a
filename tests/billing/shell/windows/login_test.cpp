// The login dialog on a real users table, driven by keys.
#include "tests/billing/shell/windows/programa.h"

#include "common/credentials.h"

#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::FrmCodigo;

// A wrong password for a known name and an unknown name get different messages, so the expected
// text also tells which check refused the attempt.
const QString kClaveIncorrecta = QStringLiteral("Clave incorrecta\nConsulte al administrador del sistema");
const QString kNoRegistrado = QStringLiteral("No es un usuario registrado\nConsulte al administrador del sistema");

// Opens a configured database for each test, so that the dialog looks its users up in a real table
// through BdPrincipal.
class Login : public test::Programa {
protected:
    void SetUp() override
    {
        test::Programa::SetUp();
        billing::AbrirBaseDatos(baseConfigurada());
        ASSERT_TRUE(BdPrincipal.isOpen());
        // Begins the text of the log lines that the first test compares.
        billing::NombreDespacho = QStringLiteral("Despacho Pérez");
    }
    // Replaces the whole table, so the users it came with are gone as well. Pass is stored exactly
    // as given: the caller decides whether it is hashed or scrambled. The order of the rows is
    // that of the list, which matters when a name appears twice.
    void usuarios(const std::vector<std::pair<QString, QString>> &filas)
    {
        BdPrincipal.execute(QStringLiteral("DELETE FROM USUARIOS;"));
        for (const auto &[nombre, pass] : filas)
            BdPrincipal.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass, Permiso) VALUES (?, ?, 1);"),
                                {nombre, pass});
    }
    // The binary collation compares the name exactly, so that a row differing only in case is not
    // read by mistake.
    QString passDe(const QString &nombre)
    {
        return BdPrincipal.scalar(QStringLiteral("SELECT Pass FROM USUARIOS WHERE Nombre = ? COLLATE BINARY;"),
                                  {nombre})
            .toText();
    }
    // Shows the dialog; `intentos` are typed one after the other, each pressed with Enter.
    void entrar(const std::vector<std::pair<QString, QString>> &intentos)
    {
        // Set before exec(), which does not return until the dialog is closed; all the typing
        // happens inside it.
        test::whenModal(QStringLiteral("FrmCodigo"), [&](QWidget *w) {
            auto *d = static_cast<FrmCodigo *>(w);
            for (const auto &[nombre, clave] : intentos) {
                // The dialog closes on a login and also on the failure that ends the program.
                // Attempts left in the list are then dropped.
                if (!d->isVisible())
                    break;
                // keyClicks() adds to the text already there, so what the last attempt left behind
                // has to go first.
                d->TxtNombre->clear();
                d->TxtPass->clear();
                QTest::keyClicks(d->TxtNombre, nombre);
                QTest::keyClicks(d->TxtPass, clave);
                QTest::keyClick(d->TxtPass, Qt::Key_Return);
            }
            // When all attempts failed the dialog is still open and exec() would not return.
            // done() is used because close() counts as leaving the program, as a later test
            // checks.
            if (d->isVisible())
                d->done(QDialog::Rejected); // leaves the test, not the program
        });
        FrmCodigo dialogo;
        dialogo.exec();
    }
};

TEST_F(Login, TheBuiltInAdministratorLogsInWithTheInstallationPassword)
{
    entrar({{QStringLiteral("Administrador"), test::kClaveAdministrador}});
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_FALSE(test::exits().exited());
    // A login that succeeds is logged too, with the name that was typed.
    EXPECT_EQ(lineasDelLog().size(), 1);
    EXPECT_TRUE(lineasDelLog().value(0).endsWith(
        QStringLiteral(" | Despacho Pérez INTENTA ACCEDER CON Administrador")))
        << lineasDelLog().value(0).toStdString();
}

TEST_F(Login, FourFailuresAreToleratedAndTheFifthEndsTheProgram)
{
    // Even attempts fail on the password and odd ones on the name: "Nadie" is unknown, and
    // "administrador" is as well, because the case of a name counts. The fifth attempt is right
    // and still gets in.
    for (int i = 0; i < 4; ++i)
        test::messageBoxes().expect(i % 2 ? kNoRegistrado : kClaveIncorrecta);
    entrar({{QStringLiteral("Administrador"), QStringLiteral("x")},
            {QStringLiteral("Nadie"), QStringLiteral("x")},
            {QStringLiteral("Administrador"), QStringLiteral("LOBO8UN")},
            {QStringLiteral("administrador"), test::kClaveAdministrador},
            {QStringLiteral("Administrador"), test::kClaveAdministrador}});
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_FALSE(test::exits().exited());

    // Cleared so that the later check for an empty user says something about the second dialog.
    // That dialog allows five failures of its own, which shows that the four of the first are not
    // carried over.
    billing::UsuarioActual.clear();
    for (int i = 0; i < 5; ++i)
        test::messageBoxes().expect(kClaveIncorrecta);
    // Six attempts are given but only five messages expected: the fifth failure closes the dialog,
    // and the loop in entrar() stops before typing the sixth.
    entrar(std::vector<std::pair<QString, QString>>(6, {QStringLiteral("USUARIO"), QStringLiteral("mal")}));
    ASSERT_EQ(test::exits().codes.size(), 1u) << "the fifth failure ends the program";
    EXPECT_TRUE(billing::UsuarioActual.isEmpty());
    const auto &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.icon, ui::vbExclamation);
    EXPECT_EQ(caja.title, QStringLiteral("ZVK Brenovia"));
    // One line per press: five of the first dialog, five of the second.
    EXPECT_EQ(lineasDelLog().size(), 10);
}

TEST_F(Login, NamesMatchExactlyAndTheFirstRowOfANameDecides)
{
    // Two rows share the name Ana, and only the first one's password, "uno", is good for it; "dos"
    // is refused although the second row holds it. "Ana " with a blank at the end is another user.
    // "Sin clave" has the hash of an empty password, so an empty field logs in and "x" does not.
    usuarios({{QStringLiteral("Ana"), credentials::hashPassword(QStringLiteral("uno"))},
              {QStringLiteral("Ana"), credentials::hashPassword(QStringLiteral("dos"))},
              {QStringLiteral("Ana "), credentials::hashPassword(QStringLiteral("tres"))},
              {QStringLiteral("Sin clave"), credentials::hashPassword(QString())}});
    struct Caso {
        const char *nombre, *clave;
        const QString *fallo; // nullptr: logs in
    } casos[] = {
        {"Ana", "dos", &kClaveIncorrecta},
        {"ana", "uno", &kNoRegistrado},
        {"Ana ", "tres", nullptr},
        {"Ana", "uno", nullptr},
        {"Sin clave", "", nullptr},
        {"Sin clave", "x", &kClaveIncorrecta},
    };
    for (const Caso &c : casos) {
        billing::UsuarioActual.clear();
        if (c.fallo)
            test::messageBoxes().expect(*c.fallo);
        // Each case opens its own dialog, so refusals in one do not count towards the limit in the
        // next.
        entrar({{QString::fromUtf8(c.nombre), QString::fromUtf8(c.clave)}});
        EXPECT_EQ(billing::UsuarioActual, c.fallo ? QString() : QString::fromUtf8(c.nombre))
            << c.nombre << " / " << c.clave;
    }
    EXPECT_FALSE(test::exits().exited());
}

TEST_F(Login, AScrambledPasswordStillLogsInAndIsThenStoredAsAHash)
{
    // Stored as CodificarClave scrambles it and not as a hash; the assertion below makes sure of
    // that, as otherwise the change after the login would prove nothing.
    usuarios({{QStringLiteral("Luis"), CodificarClave(QStringLiteral("Secreto1"), true)}});
    const QString antes = passDe(QStringLiteral("Luis"));
    ASSERT_FALSE(credentials::isPasswordHash(antes));

    // "secreto1" differs only in the case of its first letter and is refused, so the scrambled
    // form is compared exactly as well.
    test::messageBoxes().expect(kClaveIncorrecta);
    entrar({{QStringLiteral("Luis"), QStringLiteral("secreto1")}, {QStringLiteral("Luis"), QStringLiteral("Secreto1")}});
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Luis"));
    // Read again after the login, which has replaced the stored value by a hash of the same
    // password.
    const QString despues = passDe(QStringLiteral("Luis"));
    EXPECT_TRUE(credentials::isPasswordHash(despues));
    EXPECT_EQ(credentials::checkPassword(despues, QStringLiteral("Secreto1")), credentials::PasswordCheck::Right);
}

TEST_F(Login, AnEmptyUsersTableSaysNothingButLogsEveryPress)
{
    // Without rows even the administrator's own password does not log in. No message is expected,
    // so one shown would fail the test, yet both presses leave a line in the log.
    usuarios({});
    entrar({{QStringLiteral("Administrador"), test::kClaveAdministrador}, {QStringLiteral("x"), QString()}});
    EXPECT_TRUE(billing::UsuarioActual.isEmpty());
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(lineasDelLog().size(), 2);
}

TEST_F(Login, CancelEscapeAndTheCloseBoxEndTheProgram)
{
    // Each way out is tried on a fresh dialog, because any one of them closes it.
    const std::function<void(FrmCodigo *)> salidas[] = {
        [](FrmCodigo *d) { QTest::mouseClick(d->CmdCancelar, Qt::LeftButton); },
        [](FrmCodigo *d) { QTest::keyClick(d->TxtPass, Qt::Key_Escape); },
        [](FrmCodigo *d) { d->close(); },
    };
    for (const auto &salida : salidas) {
        // Emptied each time, so that the count of one below stands for this way out alone.
        test::exits().codes.clear();
        test::whenModal(QStringLiteral("FrmCodigo"), [&](QWidget *w) { salida(static_cast<FrmCodigo *>(w)); });
        FrmCodigo dialogo;
        dialogo.exec();
        EXPECT_EQ(test::exits().codes.size(), 1u);
        EXPECT_TRUE(billing::UsuarioActual.isEmpty());
    }
    // The log records presses of Enter with a name, not dialogs left without trying.
    EXPECT_TRUE(lineasDelLog().isEmpty());
}

TEST_F(Login, ArrowKeysMoveBetweenTheFields)
{
    test::whenModal(QStringLiteral("FrmCodigo"), [](QWidget *w) {
        auto *d = static_cast<FrmCodigo *>(w);
        d->activateWindow();
        // The checks ask the application which widget has the focus, and that is only settled once
        // the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->TxtNombre->setFocus();
        QTest::keyClick(d->TxtNombre, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d->TxtPass);
        QTest::keyClick(d->TxtPass, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), d->TxtNombre);
        EXPECT_EQ(d->TxtPass->maxLength(), 8);
        EXPECT_EQ(d->TxtPass->echoMode(), QLineEdit::Password);
        d->done(QDialog::Rejected);
    });
    FrmCodigo dialogo;
    dialogo.exec();
}

} // namespace
