// The one main of every test executable: a QApplication offscreen, scripted services
// installed fresh before each test, a guard against modal windows left open, and a
// configuration folder of its own, so that no test touches the user's.
#include "tests/support/child.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
class ServiceReset final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { test::installScriptedServices(); }
    void OnTestEnd(const ::testing::TestInfo &) override {}
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int childExit = 0;
    test::installScriptedServices();
    if (test::runChildIfAsked(app.arguments(), &childExit))
        return childExit; // a child keeps the configuration folder of its test
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
    test::startModalWatchdog();
    return RUN_ALL_TESTS();
}
