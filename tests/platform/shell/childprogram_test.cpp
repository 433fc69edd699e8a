// A child program of the running program: started with its arguments, stopped on request,
// and never left behind.
#include "platform/shell/childprogram.h"
#include "tests/support/child.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

bool vivo(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

// Waits until the process has gone (and is no zombie of ours).
bool termina(qint64 pid, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!estado.open(QIODevice::ReadOnly) || estado.readAll().contains(") Z "))
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(ChildProgram, StopsWithSigtermOrElseSigkill)
{
    test::TempProgramDir dir;
    for (const bool ignoraTerm : {false, true}) {
        SCOPED_TRACE(ignoraTerm);
        const QString listo = dir.file(QStringLiteral("listo%1").arg(ignoraTerm));
        const QString guion = (ignoraTerm ? QStringLiteral("trap '' TERM; ") : QString())
            + QStringLiteral("touch '%1'; exec sleep 30").arg(listo);
        shell::ChildProgram hijo;
        ASSERT_TRUE(hijo.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), guion}));
        EXPECT_TRUE(hijo.running());
        const qint64 pid = hijo.processId();
        EXPECT_TRUE(vivo(pid));
        EXPECT_FALSE(hijo.start(QStringLiteral("/bin/true"), {})) << "one at a time";
        QElapsedTimer espera;
        espera.start();
        while (!QFile::exists(listo) && espera.elapsed() < 5000)
            QThread::msleep(10);
        QElapsedTimer t;
        t.start();
        // A program that heeds SIGTERM ends long before a generous grace; one that ignores it
        // is killed once a short one has passed.
        const int gracia = ignoraTerm ? 400 : 10000;
        hijo.stop(gracia);
        EXPECT_EQ(t.elapsed() >= gracia, ignoraTerm) << t.elapsed() << " ms";
        EXPECT_LT(t.elapsed(), gracia + 3000);
        EXPECT_FALSE(hijo.running());
        EXPECT_EQ(hijo.processId(), 0);
        EXPECT_TRUE(termina(pid));
    }
}

TEST(ChildProgram, AProgramThatIsNotThereDoesNotStart)
{
    shell::ChildProgram hijo;
    EXPECT_FALSE(hijo.start(QStringLiteral("/no/existe/programa"), {}));
    EXPECT_FALSE(hijo.running());
    hijo.stop();
}

// A process that starts a child program, says its id and waits to be killed.
ZVK_TEST_CHILD(padreDeUnPrograma)
{
    shell::ChildProgram hijo;
    if (!hijo.start(QStringLiteral("sleep"), {QStringLiteral("30")}))
        return 1;
    std::printf("%lld\n", hijo.processId());
    std::fflush(stdout);
    QThread::sleep(30);
    return 0;
}

TEST(ChildProgram, EndsWhenItsParentIsKilled)
{
    const auto padre = test::startChild(QStringLiteral("padreDeUnPrograma"));
    ASSERT_TRUE(padre->waitForReadyRead(5000));
    const qint64 pid = padre->readLine().trimmed().toLongLong();
    ASSERT_TRUE(vivo(pid));
    padre->kill(); // no clean-up of its own runs
    padre->waitForFinished();
    EXPECT_TRUE(termina(pid));
}

} // namespace
