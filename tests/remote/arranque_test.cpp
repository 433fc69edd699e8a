// How Nubrisca starts: the command line, the mode question and the technician's password.
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "remote/ajustesnubrisca.h"
#include "remote/arranque.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

const QString kPregunta = QStringLiteral("¿Ejecutar como cliente?");
const QString kNoReconocida = QStringLiteral("Clave de servidor no reconocida. Se inicia como cliente.");
const QString kSolicitud
    = QStringLiteral("Introduzca su clave de seguridad para iniciar el servicio en calidad de SERVIDOR");

// Reads through the program's own path, while guardarClave writes into the test's folder; the
// password tests depend on both leading to the same file.
QString claveGuardada()
{
    return LeerIni(ArchivoIni(), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"), {}, 1024);
}

class Arranques : public test::ScriptedTest {
protected:
    void guardarClave(const QString &valor)
    {
        GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"),
                  valor);
    }
    test::TempProgramDir dir;
};

// The word counts in any letter case, but only as the sole argument: "AUTORUN x" in one piece and
// "-autorun" both lead to the question.
TEST_F(Arranques, OnlyAutorunAloneConnectsAtOnce)
{
    const struct {
        QStringList argumentos;
        bool conectaYa;
    } casos[] = {
        {{"AUTORUN"}, true},    {{"autorun"}, true}, {{"AutoRun"}, true},   {{"AUTORUN", "x"}, false},
        {{"AUTORUN x"}, false}, {{}, false},         {{"-autorun"}, false},
    };
    // The question is expected only where it should appear. In the AUTORUN cases nothing is
    // queued, so a box shown there would fail as unexpected.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join('|').toStdString());
        if (!c.conectaYa)
            test::messageBoxes().expect(kPregunta, ui::vbYes);
        const Arranque a = ElegirModo(c.argumentos);
        EXPECT_EQ(a.conectarYa, c.conectaYa);
        EXPECT_FALSE(a.modoServidor);
    }
    // The first box recorded belongs to the fourth case, as the three before it ask nothing.
    const auto &caja = test::messageBoxes().shown().front();
    EXPECT_EQ(caja.title, QStringLiteral("Modo de conexión"));
    EXPECT_EQ(caja.icon, ui::vbQuestion);
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
}

TEST_F(Arranques, TheTechnicianGivesTheRightPassword)
{
    guardarClave(credentials::hashPassword(QStringLiteral("Secreta#1")));
    // Case, a trailing space, an empty answer and Cancel each lead to client mode; the answer is
    // compared exactly, without trimming.
    const struct {
        std::optional<QString> respuesta;
        bool tecnico;
    } casos[] = {
        {QStringLiteral("Secreta#1"), true},
        {QStringLiteral("secreta#1"), false}, // letter case counts
        {QStringLiteral("Secreta#1 "), false},
        {QString(), false},
        {std::nullopt, false}, // cancelled
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respuesta.value_or(QStringLiteral("<cancel>")).toStdString());
        // Answering No to "run as client?" is what leads to the password, so both replies are
        // queued before the call.
        test::messageBoxes().expect(kPregunta, ui::vbNo);
        test::dialogs().inputs.push_back(c.respuesta);
        // With the right password no notice is queued, so showing one would fail the test.
        if (!c.tecnico)
            test::messageBoxes().expect(kNoReconocida);
        const Arranque a = ElegirModo({});
        EXPECT_EQ(a.modoServidor, c.tecnico);
        EXPECT_FALSE(a.conectarYa);
    }
    const auto &pedida = test::dialogs().asked.front();
    EXPECT_EQ(pedida.kind, QStringLiteral("password")) << "typed without being shown";
    EXPECT_EQ(pedida.title, kSolicitud);
    EXPECT_EQ(pedida.detail, QStringLiteral("Clave de seguridad"));
    // The first case shows only the question (index 0). The second shows the question (1) and then
    // the notice, which is therefore at 2.
    const auto &aviso = test::messageBoxes().shown().at(2);
    EXPECT_EQ(aviso.title, QStringLiteral("Modo cliente"));
    EXPECT_EQ(aviso.icon, ui::vbInformation);
}

TEST_F(Arranques, AClearStoredPasswordIsAcceptedOnceAndBecomesAHash)
{
    // The value is stored in clear here. The first right answer replaces it with its hash, so the
    // order of the checks matters: the wrong answer has to come while the clear text is still
    // there.
    guardarClave(QStringLiteral("Tecnico2024"));
    EXPECT_FALSE(ComprobarClaveTecnico(QStringLiteral("tecnico2024")));
    EXPECT_EQ(claveGuardada(), QStringLiteral("Tecnico2024")) << "a wrong answer changes nothing";
    EXPECT_TRUE(ComprobarClaveTecnico(QStringLiteral("Tecnico2024")));
    const QString guardada = claveGuardada();
    EXPECT_TRUE(credentials::isPasswordHash(guardada)) << guardada.toStdString();
    // Looks at the file itself, so the clear password must be gone from all of it and not only
    // from its key.
    EXPECT_FALSE(dir.read(QStringLiteral("ZVK.INI")).contains("Tecnico2024"));
    EXPECT_TRUE(ComprobarClaveTecnico(QStringLiteral("Tecnico2024")));
    EXPECT_FALSE(ComprobarClaveTecnico(QStringLiteral("Otra")));
    // Once hashed, neither a right nor a wrong answer writes the value again.
    EXPECT_EQ(claveGuardada(), guardada);
}

TEST_F(Arranques, WithoutAStoredPasswordNobodyIsATechnician)
{
    EXPECT_FALSE(ComprobarClaveTecnico(QString()));
    EXPECT_FALSE(ComprobarClaveTecnico(QStringLiteral("cualquiera")));
    // A key that is present but empty is the same as none. Otherwise an empty answer would equal
    // the empty password and open server mode.
    guardarClave(QString());
    EXPECT_FALSE(ComprobarClaveTecnico(QString()));
}

TEST_F(Arranques, SettingsHaveTheirDefaults)
{
    AjustesNubrisca a = AjustesNubrisca::Leer();
    EXPECT_EQ(a.direccionAyuda, QString());
    EXPECT_EQ(a.direccionFicheros, QString());
    // The two programs have a default, while the two addresses stay empty until someone sets them.
    EXPECT_EQ(a.servidorVnc, QStringLiteral("x11vnc"));
    EXPECT_EQ(a.visorVnc, QStringLiteral("xtigervncviewer"));
    // Written under the lower-case name, which must lead to the same settings as the ZVK.INI of
    // the other tests.
    const QString ini = dir.file(QStringLiteral("zvk.ini"));
    GrabarIni(ini, QStringLiteral("Nubrisca"), QStringLiteral("DireccionAyuda"), QStringLiteral("ayuda.example"));
    GrabarIni(ini, QStringLiteral("Nubrisca"), QStringLiteral("DireccionFicheros"), QStringLiteral("10.0.0.9"));
    GrabarIni(ini, QStringLiteral("Nubrisca"), QStringLiteral("VisorVNC"), QStringLiteral("/opt/vnc/visor"));
    // Read again because the settings are a copy taken at the time of the call.
    a = AjustesNubrisca::Leer();
    EXPECT_EQ(a.direccionAyuda, QStringLiteral("ayuda.example"));
    EXPECT_EQ(a.direccionFicheros, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(a.visorVnc, QStringLiteral("/opt/vnc/visor"));
}

TEST_F(Arranques, TheLimitOfATransferIsWholeMegabytes)
{
    // The limit is kept in bytes: 100 * 1024 * 1024 = 104857600.
    EXPECT_EQ(AjustesNubrisca::Leer().limiteRecepcion, 100 * 1024 * 1024) << "when not set";
    const struct {
        const char *valor;
        qint64 mb;
    } casos[] = {
        {"250", 250}, {" 5 ", 5}, {"1", 1}, {"0", 100}, {"-5", 100}, {"+7", 100},
        {"1,5", 100}, {"diez", 100}, {"", 100}, {"99999999999999999999", 100},
    };
    // Only plain digits above zero count, with spaces around them allowed: " 5 " gives 5 MB. Zero,
    // a sign, a decimal comma, words and a number too large for 64 bits all fall back to 100, and
    // are not cut to the nearest limit.
    for (const auto &c : casos) {
        GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Nubrisca"), QStringLiteral("LimiteRecepcionMB"),
                  QString::fromLatin1(c.valor));
        EXPECT_EQ(AjustesNubrisca::Leer().limiteRecepcion, c.mb * 1024 * 1024) << c.valor;
    }
}

// The folder is looked for under XDG_DATA_HOME, which is pointed at a temporary folder so that the
// real data of whoever runs the test stays untouched.
TEST(CarpetaRecepcion, IsTheUsersOwnAndOwnerOnly)
{
    QTemporaryDir datos;
    const QByteArray previo = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", datos.path().toUtf8());
    const QString carpeta = CarpetaRecepcion();
    EXPECT_EQ(carpeta, datos.path() + QStringLiteral("/zvk/nubrisca/recibidos"));
    // The upper folder is checked as well as the last one, since each level made on the way needs
    // its own permissions.
    for (const QString &c : {carpeta, datos.path() + QStringLiteral("/zvk")}) {
        EXPECT_TRUE(QFileInfo(c).isDir());
        // Qt also reports the rights of the current user, which repeat the owner's here and are
        // masked out. What remains must be exactly read, write and enter for the owner; a single
        // bit for group or others breaks the equality.
        EXPECT_EQ(QFile::permissions(c) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << c.toStdString();
    }
    EXPECT_EQ(CarpetaRecepcion(), carpeta) << "an existing folder is kept";
    // If the variable was not set before, it comes back empty, which the XDG rules treat as not
    // set.
    qputenv("XDG_DATA_HOME", previo);
}

} // namespace
