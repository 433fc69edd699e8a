/*
 * Starts programs, runs one copy of a program at a time and opens documents, checking what comes
 * out at the other end. The first two groups run a helper program that reports what it received
 * through a file or its standard output, so each result is seen from outside the process. The
 * document tests ask the shell service instead: the scripted one records the urls it is given, and
 * a ScopedService holding null puts the Qt implementation in its place until the end of its block.
 * Whether a type has a program is decided by desktop folders that EscritorioVacio redirects
 * through the environment.
 */
#include "platform/shell/shell.h"
#include "platform/shell/singleinstance.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString probe() { return test::testHelpersDir() + QStringLiteral("/zvk_test_probe"); }

// Polls every 20 ms until the file exists and has content, or gives false once the time is up.
// Existence alone would be too early, since a file just created is still empty.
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
    // A shell would change every one of these except the first and perhaps the last: it splits at
    // blanks, takes quotes away, expands the star and drops the empty argument. The fourth would
    // also create the file "pwned", which is looked for at the end.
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
    // The helper ends each argument with a line break, so the split leaves one empty piece too
    // many at the end. Only that one is removed; skipping all empty pieces would also lose the
    // empty argument.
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
    // The second copy starts only after the first has said its line; otherwise either could become
    // the primary one.
    ASSERT_TRUE(first.waitForReadyRead(5000));
    EXPECT_EQ(first.readLine().trimmed(), QByteArray("primary"));

    QProcess second;
    second.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("secondary"));
    EXPECT_EQ(second.exitCode(), 0);

    // The first copy ends by itself once it has been activated. Its "primary" line was already
    // read, so only "activated" remains in its output.
    ASSERT_TRUE(first.waitForFinished(5000)) << "first copy got no hand-over";
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), QByteArray("activated"));
}

TEST(SingleInstance, StaleSocketOfACrashedCopyIsReplaced)
{
    test::TempProgramDir dir;
    QProcess crashed;
    crashed.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(crashed.waitForReadyRead(5000));
    // SIGKILL cannot be caught, so no destructor of the copy runs.
    crashed.kill(); // leaves its socket file behind
    crashed.waitForFinished(5000);

    QProcess next;
    next.start(probe(), {QStringLiteral("single"), QStringLiteral("probe")});
    ASSERT_TRUE(next.waitForReadyRead(5000));
    // A leftover socket that counted as a living copy would give "secondary" here.
    EXPECT_EQ(next.readLine().trimmed(), QByteArray("primary"));
    next.kill();
    next.waitForFinished(5000);
}

TEST(SingleInstance, KeyDependsOnProgramFolderAndProgram)
{
    // Each block has its own program folder. a and b share the name and differ in the folder; a
    // and c share the folder and differ in the name, so each inequality depends on one part of the
    // key.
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

// The user's desktop folders of a test, empty but for the programs the test writes there (the
// system's folders stay, for the database of file types).
class EscritorioVacio {
public:
    // Each variable's name doubles as the name of its folder under dir_, and programaPara writes
    // to those same paths. The old value is saved before it is overwritten. The folders are not
    // created here, so there is nothing in them until a test adds a program.
    EscritorioVacio()
    {
        for (const char *v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            antes_.emplace_back(v, qgetenv(v));
            qputenv(v, dir_.filePath(QString::fromLatin1(v)).toUtf8());
        }
    }
    // A variable that was not set comes back empty, which the XDG base directory rules treat as
    // not set. This body runs before dir_ is destroyed, so the variables no longer point at the
    // folder when it goes.
    ~EscritorioVacio()
    {
        for (const auto &[v, valor] : antes_)
            qputenv(v, valor);
    }
    // Two files are needed: the desktop entry declares a program for the type, and mimeapps.list
    // makes it the default one. An ASSERT that fails here leaves only this method, not the calling
    // test.
    void programaPara(const QString &tipo)
    {
        QDir().mkpath(dir_.filePath(QStringLiteral("XDG_DATA_HOME/applications")));
        QFile visor(dir_.filePath(QStringLiteral("XDG_DATA_HOME/applications/visor.desktop")));
        ASSERT_TRUE(visor.open(QIODevice::WriteOnly));
        visor.write("[Desktop Entry]\nType=Application\nName=Visor\nExec=true %f\nMimeType=" + tipo.toUtf8() + ";\n");
        visor.close();
        QDir().mkpath(dir_.filePath(QStringLiteral("XDG_CONFIG_HOME")));
        QFile lista(dir_.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        lista.write("[Default Applications]\n" + tipo.toUtf8() + "=visor.desktop\n");
    }

private:
    QTemporaryDir dir_;
    // The names point at string literals, which outlive the object, so no copy is needed.
    std::vector<std::pair<const char *, QByteArray>> antes_;
};

TEST(OpenDocument, AFileWhoseTypeHasNoProgramIsNotOpened)
{
    test::TempProgramDir dir;
    // A type no desktop has a program for, and one the test gives a program.
    const QString almacen = dir.write(QStringLiteral("claves del despacho.jks"), "x");
    const QString pdf = dir.write(QStringLiteral("Factura 000001.pdf"), "%PDF-1.4");
    EscritorioVacio escritorio;
    EXPECT_FALSE(shell::hasDefaultProgram(almacen));
    // The system's own service (the scripted one set aside) refuses it, starting nothing.
    {
        const ui::ScopedService<shell::ShellService> propio(nullptr);
        EXPECT_FALSE(shell::openDocument(almacen));
    }
    // The scripted service is back in place and has recorded nothing, so the refused call did not
    // reach it.
    EXPECT_TRUE(test::shell().opened.empty());
    escritorio.programaPara(QStringLiteral("application/pdf"));
    EXPECT_TRUE(shell::hasDefaultProgram(pdf));
}

// The test creates no such file: the scripted service only records the url. The blanks in the name
// must survive the trip from path to url and back.
TEST(OpenDocument, GoesThroughTheShellServiceAsAFileUrl)
{
    EXPECT_TRUE(shell::openDocument(QStringLiteral("/tmp/MANUAL ZVK BRENOVIA.PDF")));
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), QStringLiteral("/tmp/MANUAL ZVK BRENOVIA.PDF"));
}

} // namespace
