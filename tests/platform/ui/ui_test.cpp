/*
 * Tests message boxes, dialogs, exit cleanups, the wait cursor and the twips conversions. Calls to
 * ui:: are answered by scripted services: a test queues its answers first, makes the call, then
 * reads what was recorded. A call that finds no matching script is reported as a test failure,
 * which EXPECT_NONFATAL_FAILURE catches and compares by its text.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/scripted.h"

#include <QGuiApplication>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(MessageBox, StyleCarriesButtonsIconAndDefault)
{
    const auto r = ui::MessageBoxRequest::fromStyle(
        QStringLiteral("x"), ui::vbAbortRetryIgnore + ui::vbCritical + ui::vbDefaultButton3, {});
    EXPECT_EQ(r.buttons, ui::vbAbortRetryIgnore);
    EXPECT_EQ(r.icon, ui::vbCritical);
    // Buttons are counted from 0, so the third one is 2.
    EXPECT_EQ(r.defaultButton, 2);
}

TEST(MessageBox, UnexpectedBoxFailsWithItsTextAndDoesNotWait)
{
    ui::MsgBoxResult result = ui::vbOK;
    EXPECT_NONFATAL_FAILURE(
        result = ui::MsgBox(QStringLiteral("No existe el fichero"), ui::vbYesNo),
        "No existe el fichero");
    // The box still returns a value, so its caller runs on; for Yes/No that value is vbNo.
    EXPECT_EQ(result, ui::vbNo);
}

TEST(MessageBox, WrongTextFailsTheExpectation)
{
    test::messageBoxes().expect(QStringLiteral("Texto esperado"), ui::vbOK);
    EXPECT_NONFATAL_FAILURE(ui::MsgBox(QStringLiteral("Otro texto")), "Otro texto");
}

TEST(Dialogs, ScriptedAnswersAndCancel)
{
    test::dialogs().inputs.push_back(QStringLiteral("2025"));
    // No value stands for Cancel, which InputBox turns into an empty string.
    test::dialogs().inputs.push_back(std::nullopt);
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ejercicio"), QStringLiteral("Cambio")),
              QStringLiteral("2025"));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ejercicio")), QString());
    EXPECT_EQ(test::dialogs().asked.size(), 2u);
    EXPECT_NONFATAL_FAILURE(ui::dialogs().openFile(QStringLiteral("Abrir base de datos"), {}, {},
                                                   nullptr),
                            "Abrir base de datos");
}

TEST(ExitService, RecordsAndRunsCleanupsNewestFirst)
{
    QString order;
    ui::addExitCleanup([&] { order += QLatin1Char('a'); });
    const int b = ui::addExitCleanup([&] { order += QLatin1Char('b'); });
    ui::addExitCleanup([&] { order += QLatin1Char('c'); });
    // Taking out b by its number leaves a and c, which run as c and then a.
    ui::removeExitCleanup(b);
    ui::runExitCleanups();
    EXPECT_EQ(order, QStringLiteral("ca"));
    // The recorder notes the code and returns, so the checks below can run.
    ui::exitProcess(3);
    ASSERT_TRUE(test::exits().exited());
    EXPECT_EQ(test::exits().codes.front(), 3);
}

TEST(WaitCursor, RestoredOnEveryPath)
{
    {
        ui::WaitCursor w;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        try {
            ui::WaitCursor inner;
            throw 1;
        } catch (int) {
        }
        // Qt stacks override cursors: unwinding inner takes off its own and leaves the one w set.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        w.restore();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Twips, FifteenPerPixelAt96Dpi)
{
    EXPECT_DOUBLE_EQ(ui::twipsPerPixelX(), 15.0);
    // A twip is 1/1440 of an inch, so 1440 / 15 = 96 pixels.
    EXPECT_EQ(ui::twipsToPixelsX(1440), 96);
    EXPECT_EQ(ui::pixelsToTwipsY(10), 150);
}

} // namespace
