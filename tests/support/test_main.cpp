// The one main of every test executable: the Qt application offscreen (a QApplication for
// tests of windows, a QGuiApplication for logic), scripted services installed fresh before
// each test, a guard against modal windows left open, and a configuration folder of its own,
// so that no test touches the user's.
#include "tests/support/child.h"
#include "tests/support/scripted.h"

#include <QTemporaryDir>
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
} // namespace

int main(int argc, char **argv)
{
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
