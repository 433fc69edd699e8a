/*
 * Checks how the updater's settings travel between UPDATE.INI and the variables the updater
 * shares, using a real file in a temporary program folder. A test either prepares the file with
 * GrabarUpdateIni or a raw write and calls CargarConfiguracion, or fills the variables and calls
 * GrabarConfiguracion; it then compares the variables, the file's bytes or its permissions.
 * CodigoProducto has to be set before a load whose download folder matters, since the folder is
 * looked up under that code.
 */
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace updater;

namespace {

// The file's permission bits.
unsigned modo(const QString &path)
{
    struct stat st {};
    // The mask 07777 keeps the set-id and sticky bits, so an unexpected one fails the comparison
    // with 0600. No masked mode can equal 0xffff, so a file that cannot be examined never passes
    // for one with the right permissions.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xffff;
}

class UpdateIni : public test::ScriptedTest {
protected:
    // The capitals matter on a case-sensitive file system: the test of names without regard to
    // case writes "update.ini" instead, and expects this path to stay absent.
    QString ini() const { return dir_.file(QStringLiteral("UPDATE.INI")); }
    test::TempProgramDir dir_;
};

TEST_F(UpdateIni, AFirstStartLeavesOnlyTheServerAddressOwnerOnly)
{
    CodigoProducto = QStringLiteral("ZVKFACTURACION");
    CargarConfiguracion();
    EXPECT_EQ(ServidorURL, ServidorPorDefecto());
    EXPECT_FALSE(ServidorPorDefecto().isEmpty());
    EXPECT_TRUE(UsuarioActualizacion.isEmpty());
    EXPECT_TRUE(PasswordActualizacion.isEmpty());
    // The whole file is compared byte for byte, so an extra key, another order or bare line feeds
    // would fail here.
    EXPECT_EQ(dir_.read(QStringLiteral("UPDATE.INI")), "[SERVIDOR]\r\nurl=" + ServidorPorDefecto().toUtf8() + "\r\n");
    EXPECT_EQ(modo(ini()), 0600);
    EXPECT_EQ(RutaDescarga, dir_.path() + QLatin1Char('/'));
    // With no MOSTRARTODOS in the file, the load settles on true.
    EXPECT_TRUE(SoloDesactualizados);
}

TEST_F(UpdateIni, TheDownloadFolderOfEachProduct)
{
    struct Caso {
        const char *codigo;
        const char *rutas;        // [RUTAS] entry, nullptr for none
        const char *rutaFicheros; // [clsEmpleado] RutaFicheros of ZVK.INI, nullptr for none
        QString esperada;
    };
    // Backslashes become slashes and a missing final separator is added: "D:\Datos" gives
    // "D:/Datos/", while "/srv/zvk/" stays as it is. Without a [RUTAS] entry, ZVKNOMINA in either
    // case takes RutaFicheros plus "PROGRAMA/", which is "/PROGRAMA/" when RutaFicheros is missing
    // too. OTRO ignores RutaFicheros and falls back to the program folder.
    const Caso casos[] = {
        {"ZVKFACTURACION", nullptr, nullptr, dir_.path() + QLatin1Char('/')},
        {"ZVKFACTURACION", "D:\\Datos", nullptr, QStringLiteral("D:/Datos/")},
        {"ZVKFACTURACION", "/srv/zvk/", nullptr, QStringLiteral("/srv/zvk/")},
        {"ZVKNOMINA", nullptr, "D:\\Nominas", QStringLiteral("D:/Nominas/PROGRAMA/")},
        {"zvknomina", nullptr, nullptr, QStringLiteral("/PROGRAMA/")},
        {"OTRO", nullptr, "D:\\Nominas", dir_.path() + QLatin1Char('/')},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + (c.rutas ? c.rutas : "-"));
        // The rows share one folder, so both files go first; otherwise the fifth row would find
        // the RutaFicheros written by the fourth.
        QFile::remove(ini());
        QFile::remove(dir_.file(QStringLiteral("ZVK.INI")));
        GrabarUpdateIni(QStringLiteral("SERVIDOR"), QStringLiteral("url"), QStringLiteral("servidor"));
        if (c.rutas)
            GrabarUpdateIni(QStringLiteral("RUTAS"), QString::fromUtf8(c.codigo), QString::fromUtf8(c.rutas));
        if (c.rutaFicheros)
            GrabarIni(dir_.file(QStringLiteral("ZVK.INI")), QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"),
                      QString::fromUtf8(c.rutaFicheros));
        CodigoProducto = QString::fromUtf8(c.codigo);
        CargarConfiguracion();
        EXPECT_EQ(RutaDescarga, c.esperada);
    }
}

TEST_F(UpdateIni, NamesAreMatchedWithoutRegardToCase)
{
    dir_.write(QStringLiteral("update.ini"), "[servidor]\r\nURL=srv.zvk.example\r\n[rutas]\r\nzvkfacturacion=/datos\r\n");
    CodigoProducto = QStringLiteral("ZVKFACTURACION");
    CargarConfiguracion();
    EXPECT_EQ(ServidorURL, QStringLiteral("srv.zvk.example"));
    EXPECT_EQ(RutaDescarga, QStringLiteral("/datos/"));
    EXPECT_FALSE(QFile::exists(dir_.file(QStringLiteral("UPDATE.INI")))) << "the existing file is used, no second one made";
}

TEST_F(UpdateIni, MostrarTodosTakesNumbersAndBooleanWords)
{
    // The second argument of LeerBooleano is the answer for text that is neither a number nor a
    // known word: "quizá" gives true here and false in the call after the loop.
    const std::pair<const char *, bool> casos[] = {
        {"1", true}, {"0", false}, {"-1", true}, {"2,5", true}, {" 0 ", false},
        {"True", true}, {"true", true}, {"Verdadero", true}, {"False", false}, {"FALSO", false}, {"falso", false},
        {"quizá", true}, {"", true}, {"Sí", true},
    };
    for (const auto &[texto, valor] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(LeerBooleano(QString::fromUtf8(texto), true), valor);
    }
    EXPECT_FALSE(LeerBooleano(QStringLiteral("quizá"), false));
    // A load without this key gives true, so the false below can only come from the file.
    GrabarUpdateIni(QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS"), QStringLiteral("Falso"));
    CargarConfiguracion();
    EXPECT_FALSE(SoloDesactualizados);
}

TEST_F(UpdateIni, TheUserIsScrambledAndThePasswordEncrypted)
{
    CodigoProducto = QStringLiteral("ZVKFACTURACION");
    ServidorURL = QStringLiteral("srv.zvk.example");
    UsuarioActualizacion = QStringLiteral("DESPACHO7");
    PasswordActualizacion = QStringLiteral("clave secreta");
    RutaDescarga = QStringLiteral("/srv/zvk/");
    SoloDesactualizados = false;
    QString error;
    // The first argument ends up as RESIDENTE, read back as "1" further down.
    ASSERT_TRUE(GrabarConfiguracion(true, &error)) << error.toStdString();
    const QByteArray texto = dir_.read(QStringLiteral("UPDATE.INI"));
    EXPECT_FALSE(texto.contains("clave secreta"));
    EXPECT_FALSE(texto.contains("DESPACHO7"));
    EXPECT_TRUE(credentials::isEncryptedServicePassword(
        LeerIni(ini(), QStringLiteral("USUARIO"), QStringLiteral("password"), QString())));
    EXPECT_EQ(modo(ini()), 0600);
    // In the settings window's order.
    const QList<QByteArray> lineas = texto.split('\n');
    QStringList claves;
    // Keeps the key of each line and drops its value: "url=srv.zvk.example" gives "url", and a
    // header such as "[RUTAS]" stays whole. Trimming removes the carriage return left by splitting
    // at line feeds, and the empty pieces are removed afterwards.
    for (const QByteArray &l : lineas)
        claves << QString::fromUtf8(l.contains('=') ? l.left(l.indexOf('=')) : l).trimmed();
    claves.removeAll(QString());
    EXPECT_EQ(claves, (QStringList{QStringLiteral("[SERVIDOR]"), QStringLiteral("url"), QStringLiteral("RESIDENTE"),
                                    QStringLiteral("[USUARIO]"), QStringLiteral("USUARIO"), QStringLiteral("password"),
                                    QStringLiteral("[RUTAS]"), QStringLiteral("ZVKFACTURACION"),
                                    QStringLiteral("[REGISTROS]"), QStringLiteral("MOSTRARTODOS")}));
    EXPECT_EQ(LeerIni(ini(), QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE"), QString()), QStringLiteral("1"));
    EXPECT_EQ(LeerIni(ini(), QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS"), QString()), QStringLiteral("0"));

    // The variables still hold what was just saved; without this reset the checks below would pass
    // even if nothing were read from the file.
    Valores.reset();
    CodigoProducto = QStringLiteral("ZVKFACTURACION");
    CargarConfiguracion();
    EXPECT_EQ(ServidorURL, QStringLiteral("srv.zvk.example"));
    EXPECT_EQ(UsuarioActualizacion, QStringLiteral("DESPACHO7"));
    EXPECT_EQ(PasswordActualizacion, QStringLiteral("clave secreta"));
    EXPECT_EQ(RutaDescarga, QStringLiteral("/srv/zvk/"));
    EXPECT_FALSE(SoloDesactualizados);
}

TEST_F(UpdateIni, AScrambledPasswordStillReads)
{
    GrabarUpdateIni(QStringLiteral("USUARIO"), QStringLiteral("USUARIO"), CodificarClave(QStringLiteral("ANA"), true));
    // Stored with CodificarClave instead of the encryption GrabarConfiguracion uses, so the load
    // has to recognise both forms.
    GrabarUpdateIni(QStringLiteral("USUARIO"), QStringLiteral("password"), CodificarClave(QStringLiteral("vieja"), true));
    CargarConfiguracion();
    EXPECT_EQ(UsuarioActualizacion, QStringLiteral("ANA"));
    EXPECT_EQ(PasswordActualizacion, QStringLiteral("vieja"));
}

} // namespace
