#include "platform/shell/shell.h"
#include "platform/shell/singleinstance.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString probe() { return test::testHelpersDir() + QStringLiteral("/zvk_test_probe"); }

bool waitForFile(const QString &path, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (QFile::exists(path) && QFile(path).size() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(StartProgram, ArgumentsArriveIntactWithoutAShell)
{
    test::TempProgramDir dir;
    const QString out = dir.file(QStringLiteral("args.txt"));
    const QStringList args = {
        QStringLiteral("ZVKFACTURACION"),
        QStringLiteral("con espacios"),
        QStringLiteral("\"comillas\" y 'simples'"),
        QStringLiteral("$(touch %1/pwned); rm -rf x | y && z > w").arg(dir.path()),
        QStringLiteral("*"),
        QStringLiteral(""),
        QStringLiteral("ñandú €"),
    };
    ui::ScopedService<shell::ShellService> real(nullptr); // the Qt implementation
    ASSERT_TRUE(shell::startProgram(probe(), QStringList{QStringLiteral("argv"), out} + args,
                                    dir.path()));
    ASSERT_TRUE(waitForFile(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList got = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    got.removeLast();
    EXPECT_EQ(got, args);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("pwned"))));
}

TEST(SingleInstance, SecondCopyHandsOverAndEnds)
{
    test::TempProgramDir dir;
    QProcess first;
    first.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(first.waitForReadyRead(5000));
    EXPECT_EQ(first.readLine().trimmed(), QByteArray("primary"));

    QProcess second;
    second.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("secondary"));
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(first.waitForFinished(5000)) << "first copy got no hand-over";
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), QByteArray("activated"));
}

TEST(SingleInstance, StaleSocketOfACrashedCopyIsReplaced)
{
    test::TempProgramDir dir;
    QProcess crashed;
    crashed.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(crashed.waitForReadyRead(5000));
    crashed.kill(); // leaves its socket file behind
    crashed.waitForFinished(5000);

    QProcess next;
    next.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(next.waitForReadyRead(5000));
    EXPECT_EQ(next.readLine().trimmed(), QByteArray("primary"));
    next.kill();
    next.waitForFinished(5000);
}

TEST(SingleInstance, KeyDependsOnProgramFolderAndProgram)
{
    QString a, b, c;
    {
        test::TempProgramDir d1;
        a = shell::SingleInstance(QStringLiteral("brenovia")).key();
        c = shell::SingleInstance(QStringLiteral("corvessa")).key();
    }
    {
        test::TempProgramDir d2;
        b = shell::SingleInstance(QStringLiteral("brenovia")).key();
    }
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
}

TEST(OpenDocument, GoesThroughTheShellServiceAsAFileUrl)
{
    EXPECT_TRUE(shell::openDocument(QStringLiteral("/tmp/MANUAL ZVK BRENOVIA.PDF")));
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), QStringLiteral("/tmp/MANUAL ZVK BRENOVIA.PDF"));
}

} // namespace
