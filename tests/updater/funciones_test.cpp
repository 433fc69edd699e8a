/*
 * Tests the updater's helper functions for logging, folder creation, folder choice, the settings
 * lookup and the address check. The fixture pairs scripted clock and dialogs with a temporary
 * program folder, so log stamps are exact and files land where the test can read them. Several
 * cases pin down return values that differ from what the function did on disk, which callers may
 * depend on.
 */
#include "common/settingsfile.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "updater/funciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace updater;

namespace {

class Funciones : public test::ScriptedTest {
protected:
    test::TempProgramDir dir_;
};

TEST_F(Funciones, LogLinesAreExactAndOneLineEach)
{
    // Single-digit day, month, hour and minute show that each part is padded to two digits.
    test::clock().current = QDateTime(QDate(2011, 5, 20), QTime(9, 5, 7));
    EscribirLogActualizacion(QStringLiteral("Entramos en la busqueda de actualizaciones"));
    test::clock().current = QDateTime(QDate(2011, 12, 1), QTime(23, 0, 59));
    EscribirLogActualizacion(QStringLiteral("a|b|c"));
    // Each control character becomes one space, so CR LF leaves two and the entry stays on one
    // line. The bars of the entry before are kept although the bar also separates the fields, so a
    // reader may split on the first two bars only.
    EscribirLogActualizacion(QStringLiteral("uno\tdos\r\ntres\x01ñ"));
    // A null text still writes a stamped line.
    EscribirLogActualizacion(QString());
    EXPECT_EQ(ArchivoLog(), dir_.file(QStringLiteral("Tosvari.log")));
    EXPECT_EQ(QString::fromUtf8(dir_.read(QStringLiteral("Tosvari.log"))),
              QStringLiteral("20/05/2011|09:05:07|Entramos en la busqueda de actualizaciones\r\n"
                             "01/12/2011|23:00:59|a|b|c\r\n"
                             "01/12/2011|23:00:59|uno dos  tres ñ\r\n"
                             "01/12/2011|23:00:59|\r\n"));
}

TEST_F(Funciones, AnExistingLogOfAnotherSpellingIsAppendedTo)
{
    // The log is looked up without regard to case; on a case-sensitive file system a second file
    // would otherwise appear beside this one.
    dir_.write(QStringLiteral("TOSVARI.LOG"), "antes\r\n");
    test::clock().current = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    EscribirLogActualizacion(QStringLiteral("después"));
    EXPECT_EQ(QString::fromUtf8(dir_.read(QStringLiteral("TOSVARI.LOG"))),
              QStringLiteral("antes\r\n02/01/2026|03:04:05|después\r\n"));
}

TEST_F(Funciones, ALogThatCannotBeWrittenLosesTheLineOnly)
{
    // A folder under the log's name makes opening it fail; the call must return normally and leave
    // the folder alone.
    ASSERT_TRUE(QDir().mkdir(dir_.file(QStringLiteral("Tosvari.log"))));
    EscribirLogActualizacion(QStringLiteral("perdida"));
    EXPECT_TRUE(QFileInfo(dir_.file(QStringLiteral("Tosvari.log"))).isDir());
}

TEST_F(Funciones, CrearRutaCompletaKeepsItsResults)
{
    struct Caso {
        QString ruta;
        bool resultado;
        QStringList existen;
    };
    const QString base = dir_.path();
    dir_.write(QStringLiteral("fichero"), "x");
    QDir().mkpath(base + QStringLiteral("/ya/existe"));
    // True means that the last folder was newly made and the path had no final separator.
    // "/Y/PROGRAMA/" creates both folders and still gives false, as does a folder that already
    // exists, so false alone does not mean that the folder is absent. Backslashes work as
    // separators, and a file in the way or an empty path gives false.
    const Caso casos[] = {
        {base + QStringLiteral("/Z/PROGRAMA"), true, {QStringLiteral("Z"), QStringLiteral("Z/PROGRAMA")}},
        {base + QStringLiteral("/Y/PROGRAMA/"), false, {QStringLiteral("Y"), QStringLiteral("Y/PROGRAMA")}},
        {QString(base).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\X\\P"), true, {QStringLiteral("X/P")}},
        {base + QStringLiteral("/ya/existe"), false, {QStringLiteral("ya/existe")}},
        {base + QStringLiteral("/YA/nueva"), true, {QStringLiteral("ya/nueva")}},
        {base + QStringLiteral("/fichero/debajo"), false, {}},
        {QString(), false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        EXPECT_EQ(CrearRutaCompleta(c.ruta), c.resultado);
        for (const QString &e : c.existen)
            EXPECT_TRUE(QFileInfo(base + QLatin1Char('/') + e).isDir()) << e.toStdString();
    }
    // "/YA/nueva" was made inside "ya", so no second folder differing only in case exists.
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/YA"))) << "the existing folder's spelling is used";
}

TEST_F(Funciones, SeleccionarCarpetaEndsTheFolderWithItsSeparator)
{
    // Answers for five successive dialogs. The separator is added just when it is missing, so "/"
    // is not doubled; a blank answer and no answer both give an empty string.
    test::dialogs().folders = {QStringLiteral("/srv/datos"), QStringLiteral("/srv/datos/"), QStringLiteral("/"),
                               QStringLiteral("  "), std::nullopt};
    EXPECT_EQ(SeleccionarCarpeta(), QStringLiteral("/srv/datos/"));
    EXPECT_EQ(SeleccionarCarpeta(), QStringLiteral("/srv/datos/"));
    EXPECT_EQ(SeleccionarCarpeta(), QStringLiteral("/"));
    EXPECT_EQ(SeleccionarCarpeta(), QString());
    EXPECT_EQ(SeleccionarCarpeta(), QString());
    // One dialog per call. The assertion also guards the index on the next line.
    ASSERT_EQ(test::dialogs().asked.size(), 5u);
    EXPECT_EQ(test::dialogs().asked[0].kind, QStringLiteral("folder"));
}

TEST_F(Funciones, ObtenerRutaFicherosReadsThePayrollFolder)
{
    // Without the setting the result is empty. The second call must see the value written in
    // between, so that empty result may not be remembered.
    EXPECT_EQ(ObtenerRutaFicheros(), QString());
    GrabarIni(dir_.file(QStringLiteral("ZVK.INI")), QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"),
              QStringLiteral("D:\\Nominas"));
    EXPECT_EQ(ObtenerRutaFicheros(), QStringLiteral("D:\\Nominas"));
}

TEST_F(Funciones, ServidorAccesibleIsFalseForWhatIsNoAddress)
{
    // Three numbers do not make an address, even after trimming, and a host name does not count as
    // one either.
    EXPECT_FALSE(ServidorAccesible(QStringLiteral("  10.1.2  ")));
    EXPECT_FALSE(ServidorAccesible(QStringLiteral("actualizaciones.zvk.example")));
    EXPECT_FALSE(ServidorAccesible(QString()));
}

} // namespace
