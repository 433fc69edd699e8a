// The remote-desktop programs: where they are found and how they are started and stopped.
#include "remote/programasvnc.h"
#include "tests/remote/vncfalso.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

TEST(ProgramasVnc, CommandLinesKeepTheServerLocalAndNameThePort)
{
    qputenv("DISPLAY", ":3");
    EXPECT_EQ(ProgramasVnc::ArgumentosServidor(5901),
              (QStringList{"-display", ":3", "-localhost", "-rfbport", "5901", "-nopw", "-forever", "-quiet"}));
    qunsetenv("DISPLAY");
    EXPECT_EQ(ProgramasVnc::ArgumentosServidor(5901).first(), QStringLiteral("-localhost"));
    // "::" names a port, a single ":" a display.
    EXPECT_EQ(ProgramasVnc::ArgumentosVisor(5901), QStringList{QStringLiteral("127.0.0.1::5901")});
}

TEST(ProgramasVnc, ProgramsAreFoundOnThePathOrByTheirPath)
{
    test::TempProgramDir dir;
    const QString visor = test::programaQueEspera(dir, QStringLiteral("xtigervncviewer"));
    dir.write(QStringLiteral("noejecutable"), "#!/bin/sh\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("xtigervncviewer")), visor);
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral(" xtigervncviewer ")), visor);
    EXPECT_EQ(ProgramasVnc::Programa(visor), visor);
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("noejecutable")), QString());
    EXPECT_EQ(ProgramasVnc::Programa(dir.file(QStringLiteral("noejecutable"))), QString());
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("no-existe-vnc")), QString());
    EXPECT_EQ(ProgramasVnc::Programa(QString()), QString());

    // The viewer goes through the shell's program starter with its argument list.
    ProgramasVnc vnc(QStringLiteral("no-existe-vnc"), QStringLiteral("xtigervncviewer"));
    EXPECT_TRUE(vnc.IniciarVisor(5901));
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, visor);
    EXPECT_EQ(test::shell().started[0].arguments, QStringList{QStringLiteral("127.0.0.1::5901")});
    EXPECT_FALSE(vnc.IniciarServidor(5901)) << "a server that is not there";
    EXPECT_FALSE(vnc.ServidorIniciado());
    qputenv("PATH", path);
}

TEST(ProgramasVnc, TheServerRunsUntilItIsClosed)
{
    test::TempProgramDir dir;
    for (const bool ignoraTerm : {false, true}) {
        SCOPED_TRACE(ignoraTerm);
        const QString servidor
            = test::programaQueEspera(dir, QStringLiteral("servidor%1").arg(ignoraTerm), ignoraTerm);
        ProgramasVnc vnc(servidor, {});
        ASSERT_TRUE(vnc.IniciarServidor(6123));
        EXPECT_TRUE(vnc.ServidorIniciado());
        EXPECT_TRUE(test::argumentosDe(servidor).contains(QStringLiteral("6123")));
        EXPECT_FALSE(vnc.IniciarServidor(6123)) << "one server per run";
        vnc.CerrarServidor();
        EXPECT_FALSE(vnc.ServidorIniciado());
    }
}

} // namespace
