// The brenovia program as real processes.
#include "platform/shell/singleinstance.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString brenovia() { return test::suiteDir() + QStringLiteral("/brenovia"); }

bool waitUntilListening(const QString &key, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QLocalSocket s;
        s.connectToServer(key);
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(Brenovia, SecondStartHandsOverToTheFirstAndEnds)
{
    test::TempProgramDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.start.info=true"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(brenovia(), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(waitUntilListening(shell::SingleInstance(QStringLiteral("brenovia")).key()));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(brenovia(), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < 5000 && !out.contains("activation requested")) {
        first.waitForReadyRead(100);
        out += first.readAll();
    }
    EXPECT_TRUE(out.contains("activation requested")) << out.constData();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

} // namespace
