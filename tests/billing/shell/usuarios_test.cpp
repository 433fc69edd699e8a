// The users of the program without a window: the login check, saving and deleting a user, on
// a real users table read back with the sqlite3 tool.
#include "billing/shell/usuarios.h"

#include "billing/data/programvalues.h"
#include "common/credentials.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::ResultadoAcceso;

// Each test starts with a new database whose USUARIOS table is empty. Rows are set up by direct
// SQL and the results read by a separate tool, so the functions under test are not used to check
// themselves.
class Usuarios : public test::ScriptedTest {
protected:
    void SetUp() override { test::crearBaseDatosFacturacion(dir, {"USUARIOS"}); }

    // Writes 'Z' in PalabraPaso, while GrabarUsuario writes 'T' for an ordinary user, so filas
    // shows which rows have been saved through it. The password is stored exactly as given, hashed
    // or not.
    static qint64 anadir(const QString &nombre, const QString &pass, int permiso = 1)
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass, PalabraPaso, Permiso) "
                                           "VALUES (?, ?, 'Z', ?);"),
                            {nombre, pass, permiso});
        // Ids grow, so the highest one belongs to the row just added.
        return BdPrincipal.scalar(QStringLiteral("SELECT MAX(IdUsuario) FROM USUARIOS;")).toInteger();
    }
    // Every row as "name|PalabraPaso|Permiso", in IdUsuario order, as the file holds it.
    QString filas() const
    {
        return QString::fromUtf8(test::runTool(
                                     QStringLiteral("sqlite3"),
                                     {billing::RutaBaseDatos,
                                      QStringLiteral("SELECT Nombre || '|' || PalabraPaso || '|' || Permiso "
                                                     "FROM USUARIOS ORDER BY IdUsuario;")}))
            .trimmed();
    }
    static QString passDe(qint64 id)
    {
        return BdPrincipal.scalar(QStringLiteral("SELECT Pass FROM USUARIOS WHERE IdUsuario = ?;"), {id}).toText();
    }
    // Whether the password opens the stored value; any result other than Wrong counts as a yes.
    static bool entra(qint64 id, const QString &clave)
    {
        return credentials::checkPassword(passDe(id), clave) != credentials::PasswordCheck::Wrong;
    }

    test::TempProgramDir dir;
};

TEST_F(Usuarios, TheLoginMatchesNamesExactlyAndTheFirstRowOfANameDecides)
{
    // With no users at all the answer is SinUsuarios, not NoRegistrado, so a caller can tell an
    // empty table from an unknown name.
    EXPECT_EQ(billing::ComprobarAcceso(QStringLiteral("Ana"), QStringLiteral("uno")), ResultadoAcceso::SinUsuarios);
    anadir(QStringLiteral("Ana"), credentials::hashPassword(QStringLiteral("uno")));
    anadir(QStringLiteral("Ana"), credentials::hashPassword(QStringLiteral("dos")));
    anadir(QStringLiteral("Ana "), credentials::hashPassword(QStringLiteral("tres")));
    // The hash of an empty password is a real password: only the empty one matches it.
    anadir(QStringLiteral("Sin clave"), credentials::hashPassword(QString()));
    struct Caso {
        const char *nombre, *clave;
        ResultadoAcceso resultado;
    } casos[] = {
        // The first "Ana" decides; another case is another name, a blank is part of it.
        {"Ana", "uno", ResultadoAcceso::Correcto}, {"Ana", "dos", ResultadoAcceso::ClaveIncorrecta},
        {"ana", "uno", ResultadoAcceso::NoRegistrado}, {"Ana ", "tres", ResultadoAcceso::Correcto},
        {"Sin clave", "", ResultadoAcceso::Correcto}, {"Sin clave", "x", ResultadoAcceso::ClaveIncorrecta},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(billing::ComprobarAcceso(QString::fromUtf8(c.nombre), QString::fromUtf8(c.clave)), c.resultado)
            << c.nombre << " / " << c.clave;
}

TEST_F(Usuarios, AScrambledPasswordLogsInOnceAndIsThenStoredAsAHash)
{
    const qint64 luis = anadir(QStringLiteral("Luis"), CodificarClave(QStringLiteral("Secreto1"), true));
    // A wrong attempt, here by the case of one letter, must leave the stored value as it was; only
    // a successful login replaces it.
    EXPECT_EQ(billing::ComprobarAcceso(QStringLiteral("Luis"), QStringLiteral("secreto1")),
              ResultadoAcceso::ClaveIncorrecta);
    EXPECT_FALSE(credentials::isPasswordHash(passDe(luis)));
    EXPECT_EQ(billing::ComprobarAcceso(QStringLiteral("Luis"), QStringLiteral("Secreto1")), ResultadoAcceso::Correcto);
    EXPECT_TRUE(credentials::isPasswordHash(passDe(luis)));
    // The new hash must be of the same password, or the user could log in once and never again.
    EXPECT_EQ(credentials::checkPassword(passDe(luis), QStringLiteral("Secreto1")), credentials::PasswordCheck::Right);
}

TEST_F(Usuarios, SavingAddsOrChangesAUserAndAnEmptyPasswordKeepsTheStoredOne)
{
    // Id 0 stands for a new user, who gets 'T' and permission 1.
    billing::GrabarUsuario(0, QStringLiteral("Carmen"), QStringLiteral("abc"));
    const qint64 carmen = BdPrincipal.scalar(QStringLiteral("SELECT IdUsuario FROM USUARIOS;")).toInteger();
    EXPECT_EQ(filas(), QStringLiteral("Carmen|T|1"));
    EXPECT_TRUE(credentials::isPasswordHash(passDe(carmen)));
    EXPECT_TRUE(entra(carmen, QStringLiteral("abc")));

    // An existing row keeps its name; an empty password keeps the stored one.
    BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET PalabraPaso = 'Z', Permiso = 5;"));
    const QString antes = passDe(carmen);
    // Saving an existing user resets the 'Z' and 5 set above to 'T' and 1, but ignores the name
    // "Otra". The stored password must stay the same text, not merely remain valid.
    billing::GrabarUsuario(carmen, QStringLiteral("Otra"), QString());
    EXPECT_EQ(filas(), QStringLiteral("Carmen|T|1"));
    EXPECT_EQ(passDe(carmen), antes);
    billing::GrabarUsuario(carmen, QString(), QStringLiteral("nuevo1"));
    EXPECT_TRUE(entra(carmen, QStringLiteral("nuevo1")));
    EXPECT_FALSE(entra(carmen, QStringLiteral("abc")));

    // A row gone meanwhile is added again under the form's name, empty password and all.
    BdPrincipal.execute(QStringLiteral("DELETE FROM USUARIOS;"));
    // The id passed no longer exists, so this becomes an addition. There is no stored password to
    // keep, so the empty one is taken as the new password.
    billing::GrabarUsuario(carmen, QStringLiteral("Carmen"), QString());
    EXPECT_EQ(filas(), QStringLiteral("Carmen|T|1"));
    // The new row has the next id: the counter does not use the deleted one again.
    EXPECT_TRUE(entra(carmen + 1, QString()));
}

TEST_F(Usuarios, TheAdministratorChangesOnlyHisPasswordAndIsTheFirstExactName)
{
    // The name in small letters is added first, so a comparison that ignores case would pick this
    // row instead of the real one.
    const qint64 otro = anadir(QStringLiteral("administrador"), credentials::hashPassword(QStringLiteral("otra")));
    const qint64 admin = anadir(QStringLiteral("Administrador"), credentials::hashPassword(QStringLiteral("vieja")), 7);
    anadir(QStringLiteral("Administrador"), credentials::hashPassword(QStringLiteral("segunda")));
    EXPECT_EQ(billing::IdAdministrador(), admin);
    EXPECT_TRUE(billing::EsAdministrador(admin));
    EXPECT_FALSE(billing::EsAdministrador(otro));
    // 0 is the id of a user not yet saved, who can never be the administrator.
    EXPECT_FALSE(billing::EsAdministrador(0));

    // With an empty password nothing changes for the administrator, neither the name nor the
    // password.
    billing::GrabarUsuario(admin, QStringLiteral("Jefe"), QString());
    EXPECT_TRUE(entra(admin, QStringLiteral("vieja")));
    billing::GrabarUsuario(admin, QStringLiteral("Jefe"), QStringLiteral("Nueva-1"));
    EXPECT_TRUE(entra(admin, QStringLiteral("Nueva-1")));
    // Unlike an ordinary user, he keeps his 'Z' and his 7 after saving. The second "Administrador"
    // is left alone because rows are chosen by id, not by name.
    EXPECT_EQ(filas(), QStringLiteral("administrador|Z|1\nAdministrador|Z|7\nAdministrador|Z|1"))
        << "his name, his permission and the other rows stay";
    EXPECT_TRUE(entra(otro, QStringLiteral("otra")));
}

TEST_F(Usuarios, TheListLeavesTheAdministratorOutAndDeletingRemovesOneRow)
{
    anadir(QStringLiteral("Beatriz"), QString());
    const qint64 alberto = anadir(QStringLiteral("alberto"), QString());
    // Left out of the list in capitals too, though the login treats another case as another name.
    // The next name has blanks around it, so it counts as different and is listed.
    anadir(QStringLiteral("ADMINISTRADOR"), QString());
    anadir(QStringLiteral(" Administrador "), QString());
    QStringList nombres;
    for (const db::Row &f : BdPrincipal.query(billing::kSqlUsuariosListados))
        nombres << f.text(1);
    // Sorted without regard to case, so "alberto" precedes "Beatriz"; the leading blank puts "
    // Administrador " first.
    EXPECT_EQ(nombres, (QStringList{QStringLiteral(" Administrador "), QStringLiteral("alberto"),
                                    QStringLiteral("Beatriz")}));
    EXPECT_EQ(billing::NombreUsuario(alberto), QStringLiteral("alberto"));

    billing::BorrarUsuario(alberto);
    // An unknown id gives no value, which differs from a user with an empty name.
    EXPECT_EQ(billing::NombreUsuario(alberto), std::nullopt);
    EXPECT_EQ(filas(), QStringLiteral("Beatriz|Z|1\nADMINISTRADOR|Z|1\n Administrador |Z|1"));
}

TEST_F(Usuarios, OnlyTheAdministratorMayAdministerUsers)
{
    // Neither an empty name, nor small letters, nor a trailing blank passes: the current user's
    // name must match exactly.
    for (const char *nombre : {"", "USUARIO", "administrador", "Administrador "}) {
        billing::UsuarioActual = QString::fromUtf8(nombre);
        EXPECT_FALSE(billing::PuedeAdministrarUsuarios()) << nombre;
    }
    billing::UsuarioActual = QStringLiteral("Administrador");
    EXPECT_TRUE(billing::PuedeAdministrarUsuarios());
}

} // namespace
