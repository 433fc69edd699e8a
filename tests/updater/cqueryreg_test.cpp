/*
 * Checks that cQueryReg keeps the registry-style start-up value as a desktop autostart entry,
 * using a temporary configuration home so the user's own entries stay untouched. Values are
 * written through SetReg, then looked at from three sides: the file itself, the entry as
 * autostart::readEntry parses it, and the text GetRegString gives back. Failures are expected as
 * codes other than 0, or as an empty string when reading.
 */
#include "platform/autostart/autostart.h"
#include "tests/support/tempconfighome.h"
#include "tests/support/tool.h"
#include "updater/cqueryreg.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using updater::cQueryReg;

namespace {

// The same entry must also answer to HKLM without the final backslash, and to a lower-case
// hkey_current_user spelling with blanks around it.
const QString kRun = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\");

class Registro : public ::testing::Test {
protected:
    // The file name is derived from the value name: "ZVK Update" becomes zvk-update, in lower case
    // with a dash for the blank.
    QString entrada() const { return home_.file(QStringLiteral("autostart/zvk-update.desktop")); }

    test::TempConfigHome home_;
    cQueryReg reg_;
};

TEST_F(Registro, TheStartUpValueIsAnAutostartEntry)
{
    // The blank, the accent and the dollar sign test the escaping, since a desktop entry gives
    // blanks and "$" a special meaning in its command.
    const QString programa = QStringLiteral("/home/ana maría/ZVK $uite/tosvari");
    EXPECT_EQ(reg_.GetRegString(kRun, QStringLiteral("ZVK Update")), QString());
    EXPECT_EQ(reg_.SetReg(kRun, QStringLiteral("ZVK Update"),
                          QLatin1Char('"') + programa + QStringLiteral("\" ZVKFACTURACION|LIVE"), 1, true),
              0);
    ASSERT_TRUE(QFile::exists(entrada()));
    // An outside tool judges the file, so a mistake shared by the writing and reading code would
    // still show.
    test::runTool(QStringLiteral("desktop-file-validate"), {entrada()});
    const auto e = autostart::readEntry(QStringLiteral("zvk-update.desktop"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, QStringLiteral("ZVK Update"));
    EXPECT_EQ(e->command, (QStringList{programa, QStringLiteral("ZVKFACTURACION|LIVE")}));
    // Reading must rebuild the quotes around the program, which the parsed command above no longer
    // has.
    EXPECT_EQ(reg_.GetRegString(kRun, QStringLiteral("ZVK Update")),
              QLatin1Char('"') + programa + QStringLiteral("\" ZVKFACTURACION|LIVE"));

    // The same key in its other spellings.
    for (const QString &clave : {QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                 QStringLiteral("  hkey_current_user\\software\\microsoft\\windows\\currentversion\\run\\ ")})
        EXPECT_FALSE(reg_.GetRegString(clave, QStringLiteral("ZVK Update")).isEmpty()) << clave.toStdString();

    EXPECT_EQ(reg_.DeleteKey(kRun, QStringLiteral("ZVK Update")), 0);
    EXPECT_FALSE(QFile::exists(entrada()));
    EXPECT_EQ(reg_.GetRegString(kRun, QStringLiteral("ZVK Update")), QString());
    // The first deletion returned 0; repeating it reports that the value does not exist.
    EXPECT_EQ(reg_.DeleteKey(kRun, QStringLiteral("ZVK Update")), cQueryReg::kNoExiste);
}

TEST_F(Registro, AProductCodeWithBlanksStaysOneArgument)
{
    // Everything after the closing quote and its blank is one argument, so "ABC LIVE|LIVE" must
    // not be split at its inner blank.
    ASSERT_EQ(reg_.SetReg(kRun, QStringLiteral("ZVK Update"), QStringLiteral("\"/opt/zvk/tosvari\" ABC LIVE|LIVE")), 0);
    const auto e = autostart::readEntry(QStringLiteral("zvk-update.desktop"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->command, (QStringList{QStringLiteral("/opt/zvk/tosvari"), QStringLiteral("ABC LIVE|LIVE")}));
}

TEST_F(Registro, WhatCannotBeDoneGivesAnErrorCode)
{
    EXPECT_EQ(reg_.GetRegString(QStringLiteral("HKLM\\SOFTWARE\\Otra"), QStringLiteral("ZVK Update")), QString());
    EXPECT_EQ(reg_.SetReg(QStringLiteral("HKLM\\SOFTWARE\\Otra"), QStringLiteral("ZVK Update"), QStringLiteral("\"/x\"")),
              cQueryReg::kNoExiste);
    // Type 4 is refused, while the first test passes 1 and the other calls leave the type out.
    EXPECT_EQ(reg_.SetReg(kRun, QStringLiteral("ZVK Update"), QStringLiteral("4"), 4), cQueryReg::kParametroIncorrecto);
    EXPECT_EQ(reg_.SetReg(kRun, QStringLiteral("ZVK Update"), QStringLiteral("\"/sin/cierre")),
              cQueryReg::kParametroIncorrecto);
    EXPECT_EQ(reg_.DeleteKey(kRun), cQueryReg::kAccesoDenegado) << "the start-up key itself is never deleted";
    EXPECT_EQ(cQueryReg::ArchivoDeValor(QStringLiteral("ZVK Update")), QStringLiteral("zvk-update.desktop"));
    // A name without usable characters gives no file name, so no path outside the autostart folder
    // can result.
    EXPECT_EQ(cQueryReg::ArchivoDeValor(QStringLiteral("../..")), QString());

    // A folder that cannot be written: a file stands where the autostart folder goes.
    QFile bloqueo(home_.file(QStringLiteral("autostart")));
    // Opening for writing creates the file. It works only because none of the refused calls above
    // has made a folder of that name.
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // Just a failure is required here, not a particular code.
    EXPECT_NE(reg_.SetReg(kRun, QStringLiteral("ZVK Update"), QStringLiteral("\"/opt/zvk/tosvari\" ZVKFACTURACION|LIVE")), 0);
}

} // namespace
