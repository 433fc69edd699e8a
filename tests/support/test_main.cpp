// The one main of every test executable: the Qt application offscreen (a QApplication for
// tests of windows, a QGuiApplication for logic), scripted services installed fresh before
// each test, a guard against modal windows left open, and a configuration folder of its own,
// so that no test touches the user's.
#include "tests/support/child.h"
#include "tests/support/scripted.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef ZVK_TEST_WINDOWS
#include "tests/support/modal.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {
class ServiceReset final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { test::installScriptedServices(); }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
#ifdef ZVK_TEST_WINDOWS
        test::endModalWatches();
#endif
    }
};

#ifdef ZVK_TEST_SCREEN
// A test program of windows laid out for a screen of a given size (ZVK_TEST_SCREEN, "1600x1000")
// gets an offscreen screen of that size at 96 DPI, however it is started.
QByteArray offscreenWithScreen(QTemporaryFile &config)
{
    const QList<QByteArray> size = QByteArray(ZVK_TEST_SCREEN).split('x');
    config.open();
    config.write("{\"screens\": [{\"name\": \"pantalla\", \"x\": 0, \"y\": 0, \"width\": " + size.value(0)
                 + ", \"height\": " + size.value(1) + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    config.close();
    return "offscreen:configfile=" + QFile::encodeName(config.fileName());
}
#endif
} // namespace

int main(int argc, char **argv)
{
#ifdef ZVK_TEST_SCREEN
    QTemporaryFile screenConfig;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", offscreenWithScreen(screenConfig));
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    int childExit = 0;
    test::installScriptedServices();
    if (test::runChildIfAsked(app.arguments(), &childExit))
        return childExit; // a child keeps the configuration folder of its test
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    TestApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
#ifdef ZVK_TEST_WINDOWS
    test::startModalWatchdog();
#endif
    return RUN_ALL_TESTS();
}
