// The one main of every test executable: a QApplication offscreen, scripted services
// installed fresh before each test, and a guard against modal windows left open.
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QLocale>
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
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
    test::installScriptedServices();
    test::startModalWatchdog();
    return RUN_ALL_TESTS();
}
