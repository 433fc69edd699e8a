/*
 * Plays two copies of the program inside one process: both use the same instance name, so the
 * second is refused, ends with exit code 0 and has the first one's minimised window restored. The
 * exit is recorded by the test support, so the test itself goes on.
 */
#include "billing/widgets/traeralfrente.h"
#include "platform/shell/singleinstance.h"
#include "tests/support/scripted.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using TraerAlFrente = test::ScriptedTest;

TEST_F(TraerAlFrente, SecondCopyBringsTheFirstToTheFrontAndEnds)
{
    QWidget principal;
    principal.showMinimized();
    ASSERT_TRUE(principal.isMinimized());
    shell::SingleInstance primera(QStringLiteral("prueba"));
    ASSERT_TRUE(billing::ActivarInstanciaPrevia(primera, &principal));
    EXPECT_FALSE(test::exits().exited());

    shell::SingleInstance segunda(QStringLiteral("prueba"));
    EXPECT_FALSE(billing::ActivarInstanciaPrevia(segunda, nullptr));
    ASSERT_EQ(test::exits().codes, std::vector<int>{0});

    QElapsedTimer t;
    t.start();
    // The restoring needs the event loop, so events are run until the window is back or three
    // seconds have passed.
    while (principal.isMinimized() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(principal.isMinimized()) << "the first copy's window was not restored";
}

} // namespace
