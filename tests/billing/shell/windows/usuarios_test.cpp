// User administration: the user list and the user form on a real users table.
#include "billing/data/versionfila.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/etiquetaboton.h"
#include "billing/shell/windows/frm_usuario.h"
#include "billing/shell/windows/frmpermisos.h"
#include "common/credentials.h"
#include "tests/billing/shell/windows/programa.h"
#include "tests/support/tool.h"

#include <QAction>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::FrmPermisos;
using billing::frm_usuario;

// Runs the user list, the user form and the login dialog against a real USUARIOS table in a
// temporary database. A test puts rows in directly, opens FrmPermisos, which fills its list when
// built, and acts on it through toolbar keys or its methods. These open the modal user form, so
// the handler that fills it and the expected message boxes are queued before the action. Results
// are then read back from the table and not from the windows alone, because the list is not
// refilled after every change.
class Usuarios : public test::Programa {
protected:
    void SetUp() override
    {
        // The base set-up resets the program-wide values, so it has to run before the database is
        // opened and the current user set.
        test::Programa::SetUp();
        billing::AbrirBaseDatos(baseConfigurada());
        ASSERT_TRUE(BdPrincipal.isOpen());
        // The user list refuses to open for others, so the tests start as the administrator.
        billing::UsuarioActual = QStringLiteral("Administrador");
    }
    void anadir(const QString &nombre, const QString &clave = QStringLiteral("x"))
    {
        // Goes straight to the table, past the form and its checks, which allows names such as one
        // with blanks around it. An open list does not show the row until it is filled again.
        BdPrincipal.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass, Permiso) VALUES (?, ?, 1);"),
                            {nombre, credentials::hashPassword(clave)});
    }
    QStringList lista(const FrmPermisos &w)
    {
        QStringList nombres;
        for (int i = 1; i <= w.ListView1->rows(); ++i)
            nombres << w.ListView1->rowText(i);
        return nombres;
    }
    int fila(const FrmPermisos &w, const QString &nombre)
    {
        // Rows count from 1. A missing name gives 0, which is also what selectRow takes for no
        // selection.
        for (int i = 1; i <= w.ListView1->rows(); ++i) {
            if (w.ListView1->rowText(i) == nombre)
                return i;
        }
        return 0;
    }
    db::RecordSet filasDe(const QString &nombre)
    {
        // The binary collation makes the match exact: Administrador does not find administrador,
        // so rows differing in capitals can be examined apart.
        return BdPrincipal.query(QStringLiteral("SELECT * FROM USUARIOS WHERE Nombre = ? COLLATE BINARY;"), {nombre});
    }
    // Fills the next user form and clicks "Validar" (`cerrar`: then closes it if still open).
    static void alFormulario(const QString &nombre, const QString &clave, const QString &repetida,
                             bool cerrar = true)
    {
        // The texts are captured by value because the handler runs later, when this method has
        // already returned.
        test::whenModal(QStringLiteral("frm_usuario"), [=](QWidget *w) {
            auto *f = static_cast<frm_usuario *>(w);
            // When editing, the name is read-only and is left alone, so callers pass an empty
            // name.
            if (!f->txtUsuario->isReadOnly())
                QTest::keyClicks(f->txtUsuario, nombre);
            QTest::keyClicks(f->txtpassword, clave);
            QTest::keyClicks(f->txtRpassword, repetida);
            QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
            // A form still open after the click would keep the caller's modal call from returning,
            // so Esc ends it.
            if (cerrar && f->isVisible())
                QTest::keyClick(f->txtUsuario, Qt::Key_Escape);
        });
    }
};

TEST_F(Usuarios, OnlyTheAdministratorMayOpenTheUserList)
{
    billing::UsuarioActual = QStringLiteral("USUARIO");
    // The box is scripted before the opening, since it appears while AbrirVentana is still
    // running.
    test::messageBoxes().expect(QStringLiteral("Sólo el usuario administrador puede administrar los usuarios"));
    EXPECT_FALSE(billing::AbrirVentana(QStringLiteral("FrmPermisos"), billing::Apertura::Modal, nullptr));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));

    billing::UsuarioActual = QStringLiteral("Administrador");
    bool abierta = false;
    test::whenModal(QStringLiteral("FrmPermisos"), [&](QWidget *w) {
        abierta = w->windowTitle() == QStringLiteral("Administración de permisos");
        // Esc closes the list; without it the modal opening would not return.
        QTest::keyClick(static_cast<FrmPermisos *>(w)->ListView1, Qt::Key_Escape);
    });
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmPermisos"), billing::Apertura::Modal, nullptr));
    EXPECT_TRUE(abierta);
}

TEST_F(Usuarios, TheAdministratorIsNeverListedAndTheListIsInNameOrder)
{
    anadir(QStringLiteral("Beatriz"));
    anadir(QStringLiteral("alberto"));
    FrmPermisos w;
    // Order ignores capitals: by character code Beatriz would precede alberto, since B is 66 and a
    // is 97. The administrator's row is in the table but missing here.
    EXPECT_EQ(lista(w), (QStringList{QStringLiteral("alberto"), QStringLiteral("Beatriz"), QStringLiteral("USUARIO")}));
    // The tag of a row carries its IdUsuario, which identifies the user even where two rows share
    // a name.
    EXPECT_EQ(w.ListView1->tag(1).toLongLong(),
              filasDe(QStringLiteral("alberto")).first().integer("IdUsuario"));
}

TEST_F(Usuarios, TheLastListedUserAndTheAdministratorCannotBeDeleted)
{
    FrmPermisos w;
    ASSERT_EQ(lista(w), QStringList{QStringLiteral("USUARIO")});
    w.ListView1->selectRow(0);
    w.Toolbar2_ButtonClick(QStringLiteral("ELIMINAR")); // nothing selected: nothing happens
    w.ListView1->selectRow(1);
    test::messageBoxes().expect(
        QStringLiteral("No se pueden dejar la aplicación sin usuarios de acceso, acción cancelada"));
    // The key in small letters works like the one in capitals. Here a single user is listed, so
    // the deletion is refused before any question is asked.
    w.Toolbar2_ButtonClick(QStringLiteral("eliminar"));

    // Names compare without regard to case, as the list's statement does: another spelling
    // of the administrator's name is not listed either; one with blanks is.
    anadir(QStringLiteral("ADMINISTRADOR"));
    anadir(QStringLiteral(" Administrador "));
    // The two rows went directly into the table, so the open list has to be filled again to show
    // them.
    w.CargarUsuarios();
    ASSERT_EQ(lista(w), (QStringList{QStringLiteral(" Administrador "), QStringLiteral("USUARIO")}));
    // Deletion compares without trimming: the name with blanks is only asked about.
    w.ListView1->selectRow(fila(w, QStringLiteral(" Administrador ")));
    // Two users are listed now, so the guard for the last one does not apply and the question
    // appears; No leaves the row in place.
    test::messageBoxes().expect(QStringLiteral("¿Desea eliminar el usuario seleccionado?"), ui::vbNo);
    w.EliminarUsuario();
    // Editing is stricter than deleting: it takes the name with blanks for the administrator's and
    // refuses.
    test::messageBoxes().expect(QStringLiteral("El usuario administrador no se puede modificar"));
    w.ModificarUsuario();

    w.ListView1->selectRow(fila(w, QStringLiteral("USUARIO")));
    test::messageBoxes().expect(QStringLiteral("¿Desea eliminar el usuario seleccionado?"), ui::vbYes);
    w.EliminarUsuario();
    // Yes removes the row. The administrator's own row is untouched, and the list, refilled by the
    // deletion, keeps the name with blanks.
    EXPECT_EQ(filasDe(QStringLiteral("USUARIO")).size(), 0);
    EXPECT_EQ(filasDe(QStringLiteral("Administrador")).size(), 1);
    EXPECT_EQ(lista(w), QStringList{QStringLiteral(" Administrador ")});
}

TEST_F(Usuarios, ANewUserIsSavedWithAPasswordHashAndTheListRefilled)
{
    FrmPermisos w;
    // A mismatch is reported before the empty name; the form stays open for another try.
    test::messageBoxes().expect(QStringLiteral("Las contraseñas no coinciden"));
    // The boxes are used up in this order: the first click finds abc against an empty repetition,
    // the second finds equal passwords but no name, and the third saves without a box.
    test::messageBoxes().expect(QStringLiteral("No ha indicado nombre de usuario"));
    test::whenModal(QStringLiteral("frm_usuario"), [](QWidget *v) {
        auto *f = static_cast<frm_usuario *>(v);
        EXPECT_FALSE(f->txtUsuario->isReadOnly());
        EXPECT_EQ(f->txtUsuario->maxLength(), 15);
        EXPECT_EQ(f->txtpassword->maxLength(), 8);
        QTest::keyClicks(f->txtpassword, QStringLiteral("abc"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        // Only the repetition is typed, as the first field keeps its abc after the mismatch.
        QTest::keyClicks(f->txtRpassword, QStringLiteral("abc"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        QTest::keyClicks(f->txtUsuario, QStringLiteral("Carmen"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        // Saving closes the form by itself, so the handler has nothing left to dismiss.
        EXPECT_FALSE(f->isVisible());
    });
    w.Toolbar2_ButtonClick(QStringLiteral("AÑADIR"));
    EXPECT_EQ(lista(w), (QStringList{QStringLiteral("Carmen"), QStringLiteral("USUARIO")}));
    const db::RecordSet carmen = filasDe(QStringLiteral("Carmen"));
    ASSERT_EQ(carmen.size(), 1);
    // The form asks for neither value: a new user gets permission 1 and T.
    EXPECT_EQ(carmen.first().integer("Permiso"), 1);
    EXPECT_EQ(carmen.first().text("PalabraPaso"), QStringLiteral("T"));
    // The stored text must be a hash, and the typed password must check against it; comparing it
    // directly with abc would not do.
    EXPECT_TRUE(credentials::isPasswordHash(carmen.first().text("Pass")));
    EXPECT_EQ(credentials::checkPassword(carmen.first().text("Pass"), QStringLiteral("abc")),
              credentials::PasswordCheck::Right);

    // The same name again, and an empty password, are accepted.
    alFormulario(QStringLiteral("Carmen"), QString(), QString());
    w.AnadirUsuario();
    const db::RecordSet dos = filasDe(QStringLiteral("Carmen"));
    // Names are not unique, so the second Carmen is a row of her own. Her empty password is stored
    // in a form that checks as right against an empty text.
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(credentials::checkPassword(dos.last().text("Pass"), QString()), credentials::PasswordCheck::Right);
}

TEST_F(Usuarios, EditingChangesOnlyThePasswordAndNeverShowsTheStoredOne)
{
    anadir(QStringLiteral("Diego"), QStringLiteral("viejo"));
    FrmPermisos w;
    w.ListView1->selectRow(fila(w, QStringLiteral("Diego")));
    // Kept as stored, so that the comparison after the first edit notices even a new hash of the
    // same password.
    const QString antes = filasDe(QStringLiteral("Diego")).first().text("Pass");

    // Empty fields keep the stored password.
    test::whenModal(QStringLiteral("frm_usuario"), [](QWidget *v) {
        auto *f = static_cast<frm_usuario *>(v);
        EXPECT_TRUE(f->txtUsuario->isReadOnly());
        EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("Diego"));
        EXPECT_TRUE(f->txtpassword->text().isEmpty());
        EXPECT_TRUE(f->txtRpassword->text().isEmpty());
        // Keys typed into a read-only field have no effect; the check for Otro further down
        // confirms that no such name reached the table.
        QTest::keyClicks(f->txtUsuario, QStringLiteral("Otro"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
    });
    // Return on the list edits the selected user, the same as the toolbar's key.
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_EQ(filasDe(QStringLiteral("Diego")).first().text("Pass"), antes);

    alFormulario(QString(), QStringLiteral("nuevo1"), QStringLiteral("nuevo1"));
    w.ModificarUsuario();
    const db::RecordSet diego = filasDe(QStringLiteral("Diego"));
    ASSERT_EQ(diego.size(), 1);
    EXPECT_EQ(credentials::checkPassword(diego.first().text("Pass"), QStringLiteral("nuevo1")),
              credentials::PasswordCheck::Right);
    EXPECT_EQ(filasDe(QStringLiteral("Otro")).size(), 0);

    // Nothing selected, and a user gone meanwhile.
    w.ListView1->selectRow(0);
    test::messageBoxes().expect(QStringLiteral("Primero seleccione un usuario"));
    w.Toolbar2_ButtonClick(QStringLiteral("MODIFICAR"));
    // The row is looked up and selected before the deletion below, so the list points at a user
    // the table no longer has.
    w.ListView1->selectRow(fila(w, QStringLiteral("Diego")));
    BdPrincipal.execute(QStringLiteral("DELETE FROM USUARIOS WHERE Nombre = 'Diego';"));
    test::messageBoxes().expect(QStringLiteral("El usuario no ha sido localizado en la base de datos"));
    w.ModificarUsuario();
    // The list still shows the deleted Diego: editing a user does not fill it again, unlike adding
    // or deleting one.
    EXPECT_NE(fila(w, QStringLiteral("Diego")), 0) << "not refilled after a change of password";
}

TEST_F(Usuarios, APasswordChangedByAnotherSeatWhileTheFormIsOpenIsNotWrittenOver)
{
    anadir(QStringLiteral("Diego"), QStringLiteral("viejo"));
    FrmPermisos w;
    w.ListView1->selectRow(fila(w, QStringLiteral("Diego")));
    // Computed once and kept, so the final check can compare the stored text exactly.
    const QString suya = credentials::hashPassword(QStringLiteral("suya"));
    test::whenModal(QStringLiteral("frm_usuario"), [&](QWidget *v) {
        auto *f = static_cast<frm_usuario *>(v);
        QTest::keyClicks(f->txtpassword, QStringLiteral("mia"));
        QTest::keyClicks(f->txtRpassword, QStringLiteral("mia"));
        // The sqlite3 tool writes from a process of its own while the form is open, after the form
        // has read Diego. What the form read is therefore out of date when it tries to save.
        test::runTool(QStringLiteral("sqlite3"), {BdPrincipal.path(), QStringLiteral("UPDATE USUARIOS SET Pass = '%1' "
                                                                                   "WHERE Nombre = 'Diego'").arg(suya)});
        // No: the form stays with what was typed; Yes: the user read again, the fields emptied.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // After No the typed text is still there, so the second click meets the same conflict and
        // asks again.
        EXPECT_EQ(f->txtpassword->text(), QStringLiteral("mia"));
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->txtpassword->text().isEmpty());
        // Reading the user again leaves the form open with empty fields, so it is closed here
        // without saving.
        f->reject();
    });
    w.ModificarUsuario();
    // Neither click wrote mia: the other seat's hash is still the stored one.
    EXPECT_EQ(filasDe(QStringLiteral("Diego")).first().text("Pass"), suya);
}

TEST_F(Usuarios, TheAdministratorChangesHisOwnPasswordAndNothingElseOfHim)
{
    // Another row of that name (in other capitals) is no administrator and stays as it was.
    anadir(QStringLiteral("administrador"), QStringLiteral("otra"));
    // The exact match picks the real administrator although a row named administrador exists
    // beside it.
    const db::Row antes = filasDe(QStringLiteral("Administrador")).first();
    // Both values differ from the 1 and T that a new user gets, so a save that wrote those
    // defaults over them would show.
    BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET Permiso = 7, PalabraPaso = 'Z' WHERE IdUsuario = ?;"),
                        {antes.value("IdUsuario")});
    FrmPermisos w;
    // The toolbar action is found by its key, which is its object name; the visible text is a
    // different one.
    QAction *clave = w.Toolbar2->findChild<QAction *>(QStringLiteral("CLAVE"));
    ASSERT_TRUE(clave);
    EXPECT_EQ(clave->text(), QStringLiteral("Contraseña"));

    // The two fields must agree; the name cannot be edited.
    test::messageBoxes().expect(QStringLiteral("Las contraseñas no coinciden"));
    test::whenModal(QStringLiteral("frm_usuario"), [](QWidget *v) {
        auto *f = static_cast<frm_usuario *>(v);
        EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("Administrador"));
        EXPECT_TRUE(f->txtUsuario->isReadOnly());
        EXPECT_TRUE(f->txtpassword->text().isEmpty()) << "the stored password is never shown";
        QTest::keyClicks(f->txtUsuario, QStringLiteral("Jefe"));
        // Seven characters, within the eight the field accepts, so nothing typed is cut off.
        QTest::keyClicks(f->txtpassword, QStringLiteral("Nueva-1"));
        QTest::keyClicks(f->txtRpassword, QStringLiteral("Nueva-2"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // Only the repetition is corrected: the mismatch left the form open with the first field
        // as it was.
        f->txtRpassword->clear();
        QTest::keyClicks(f->txtRpassword, QStringLiteral("Nueva-1"));
        QTest::mouseClick(f->cmdValidar, Qt::LeftButton);
    });
    clave->trigger();

    const db::RecordSet ahora = filasDe(QStringLiteral("Administrador"));
    ASSERT_EQ(ahora.size(), 1);
    // The same IdUsuario shows the row was updated in place and not deleted and inserted again.
    EXPECT_EQ(ahora.first().value("IdUsuario").toInteger(), antes.value("IdUsuario").toInteger());
    EXPECT_EQ(credentials::checkPassword(ahora.first().text("Pass"), QStringLiteral("Nueva-1")),
              credentials::PasswordCheck::Right);
    EXPECT_EQ(ahora.first().integer("Permiso"), 7) << "his permission stays";
    EXPECT_EQ(ahora.first().text("PalabraPaso"), QStringLiteral("Z"));
    EXPECT_EQ(filasDe(QStringLiteral("Jefe")).size(), 0);
    // The row in other capitals keeps its password, so the change did not go by a name compared
    // without regard to case.
    EXPECT_EQ(credentials::checkPassword(filasDe(QStringLiteral("administrador")).first().text("Pass"), QStringLiteral("otra")),
              credentials::PasswordCheck::Right);
    EXPECT_FALSE(lista(w).contains(QStringLiteral("Administrador"))) << "still never listed, so never deleted";

    // Empty fields keep it; the new password logs in, the old one no longer.
    alFormulario(QString(), QString(), QString());
    w.Toolbar2_ButtonClick(QStringLiteral("CLAVE"));
    EXPECT_EQ(credentials::checkPassword(filasDe(QStringLiteral("Administrador")).first().text("Pass"),
                                         QStringLiteral("Nueva-1")),
              credentials::PasswordCheck::Right);
    // One box for two attempts: the initial password is refused and the new one is accepted
    // without a message.
    test::messageBoxes().expect(QStringLiteral("Clave incorrecta\nConsulte al administrador del sistema"));
    test::whenModal(QStringLiteral("FrmCodigo"), [](QWidget *v) {
        auto *d = static_cast<billing::FrmCodigo *>(v);
        // The dialog stays open after the refused attempt, so both passwords go through the same
        // one; the second closes it and lets exec() return.
        for (const QString &c : {test::kClaveAdministrador, QStringLiteral("Nueva-1")}) {
            d->TxtNombre->setText(QStringLiteral("Administrador"));
            d->TxtPass->clear();
            QTest::keyClicks(d->TxtPass, c);
            QTest::keyClick(d->TxtPass, Qt::Key_Return);
        }
    });
    // The set-up had already put the administrator here. Cleared first, the name found at the end
    // can only come from the login.
    billing::UsuarioActual.clear();
    billing::FrmCodigo login;
    login.exec();
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
}

TEST_F(Usuarios, TheLabelButtonsAreEmphasisedUnderTheMouse)
{
    frm_usuario f;
    // The form has to be visible for the simulated mouse moves to reach its labels.
    f.show();
    QTest::mouseMove(f.cmdValidar);
    EXPECT_TRUE(f.cmdValidar->resaltada());
    EXPECT_FALSE(f.cmdSalir->resaltada());
    // Moving straight to the other label must also take the emphasis off the first one.
    QTest::mouseMove(f.cmdSalir);
    EXPECT_TRUE(f.cmdSalir->resaltada());
    EXPECT_FALSE(f.cmdValidar->resaltada());
    // A point near the corner of the form, away from both labels, so leaving a label for the
    // background is covered too.
    QTest::mouseMove(&f, QPoint(2, 2));
    EXPECT_FALSE(f.cmdSalir->resaltada());
}

} // namespace
