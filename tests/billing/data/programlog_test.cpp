/*
 * Exercises the log and settings writers against a temporary program folder and compares the bytes
 * they leave there. A scripted clock supplies the date and time at the head of each log entry, so
 * whole lines can be compared.
 */
#include "billing/data/programlog.h"

#include "common/credentials.h"
#include "common/settingsfile.h"

#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProgramLog, AppendsOneLinePerCallInTheFixedLayout)
{
    test::TempProgramDir dir;
    test::clock().current = QDateTime(QDate(2011, 3, 5), QTime(9, 3, 0));
    EscribirLog("Entrada de Administrador");
    test::clock().current = QDateTime(QDate(2011, 3, 15), QTime(10, 23, 45));
    // Carriage return, line feed, tab, 0x7F and U+2028 each become one blank, hence the two blanks
    // after Nombre, and a text cannot start a second entry. The literal is split after \x7f
    // because the c of control would be read as another hex digit.
    EscribirLog("Nombre\r\n05/03/2011 | 09:03:00 | falso\tcon\x7f" "control\u2028fin");
    EscribirLog("");
    EXPECT_EQ(QString::fromUtf8(dir.read("BRENOVIA.LOG")),
              "05/03/2011 | 09:03:00 | Entrada de Administrador\r\n"
              "15/03/2011 | 10:23:45 | Nombre  05/03/2011 | 09:03:00 | falso con control fin\r\n"
              "15/03/2011 | 10:23:45 | \r\n");
}

TEST(ProgramLog, AppendsToTheExistingFileWhateverItsCaseAndFailsLoudly)
{
    test::TempProgramDir dir;
    dir.write("brenovia.log", "línea anterior\r\n");
    // The expected stamp relies on the scripted clock standing at 21/12/2026 10:00:00, which this
    // test does not set itself.
    EscribirLog("nueva");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"brenovia.log"});
    EXPECT_EQ(QString::fromUtf8(dir.read("brenovia.log")),
              "línea anterior\r\n21/12/2026 | 10:00:00 | nueva\r\n");

    QFile::remove(dir.file("brenovia.log"));
    QDir(dir.path()).mkdir("BRENOVIA.LOG"); // a folder in the way: the file cannot be opened
    EXPECT_THROW(EscribirLog("perdida"), LogError);
}

TEST(ProgramLog, ServicePasswordsReachNeitherTheSettingsNorTheLogReadably)
{
    test::TempProgramDir dir;
    QTemporaryDir config;
    // Set before the password is stored, so that anything kept under the user's configuration
    // folder goes to a temporary one.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto stored = credentials::storeServicePassword("Pa55-correo");
    ASSERT_TRUE(stored);
    GrabarIni(dir.file("ZVK.INI"), "servidor", "Password", *stored);
    EscribirLog("Configuración del servidor guardada: " + LeerIni(dir.file("ZVK.INI"), "servidor", "Password", ""));
    for (const char *file : {"ZVK.INI", "BRENOVIA.LOG"})
        EXPECT_FALSE(dir.read(file).contains("Pa55")) << file;
    EXPECT_EQ(credentials::readServicePassword(LeerIni(dir.file("ZVK.INI"), "servidor", "Password", "")),
              "Pa55-correo");
}

} // namespace
