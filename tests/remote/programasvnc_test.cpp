// The remote-desktop programs: where they are found and how they are started and stopped.
#include "remote/programasvnc.h"
#include "tests/remote/vncfalso.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

TEST(ProgramasVnc, CommandLinesKeepTheServerLocalAndNameThePort)
{
    // With DISPLAY set, its value leads the argument list; once it is unset below, the option
    // disappears and "-localhost" comes first.
    qputenv("DISPLAY", ":3");
    EXPECT_EQ(ProgramasVnc::ArgumentosServidor(5901, QStringLiteral("/tmp/d/clave")),
              (QStringList{"-display", ":3", "-localhost", "-rfbport", "5901", "-passwdfile", "rm:/tmp/d/clave",
                           "-forever", "-quiet"}));
    qunsetenv("DISPLAY");
    EXPECT_EQ(ProgramasVnc::ArgumentosServidor(5901, QStringLiteral("/c")).first(), QStringLiteral("-localhost"));
    // "::" names a port, a single ":" a display.
    EXPECT_EQ(ProgramasVnc::ArgumentosVisor(5901), QStringList{QStringLiteral("127.0.0.1::5901")});
}

TEST(ProgramasVnc, ProgramsAreFoundOnThePathOrByTheirPath)
{
    test::TempProgramDir dir;
    const QString visor = test::programaQueEspera(dir, QStringLiteral("xtigervncviewer"));
    dir.write(QStringLiteral("noejecutable"), "#!/bin/sh\n");
    const QByteArray path = qgetenv("PATH");
    // The test's folder goes in front, so its own xtigervncviewer is found before an installed
    // one. The old value is kept to be put back at the end.
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("xtigervncviewer")), visor);
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral(" xtigervncviewer ")), visor);
    EXPECT_EQ(ProgramasVnc::Programa(visor), visor);
    // The file exists but may not be executed, so it counts as not found, both by name here and by
    // full path below.
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("noejecutable")), QString());
    EXPECT_EQ(ProgramasVnc::Programa(dir.file(QStringLiteral("noejecutable"))), QString());
    EXPECT_EQ(ProgramasVnc::Programa(QStringLiteral("no-existe-vnc")), QString());
    EXPECT_EQ(ProgramasVnc::Programa(QString()), QString());

    // The viewer goes through the shell's program starter with its argument list.
    ProgramasVnc vnc(QStringLiteral("no-existe-vnc"), QStringLiteral("xtigervncviewer"));
    // The server's program does not exist here, and the viewer must start all the same.
    EXPECT_TRUE(vnc.IniciarVisor(5901));
    // An ASSERT, because the entry is indexed right afterwards.
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, visor);
    EXPECT_EQ(test::shell().started[0].arguments, QStringList{QStringLiteral("127.0.0.1::5901")});
    EXPECT_TRUE(test::shell().started[0].environment.isEmpty());
    // With the server's password, the viewer finds it in its environment, not its arguments.
    EXPECT_TRUE(vnc.IniciarVisor(5902, QStringLiteral("Ab3dE6gH")));
    ASSERT_EQ(test::shell().started.size(), 2u);
    EXPECT_EQ(test::shell().started[1].arguments, QStringList{QStringLiteral("127.0.0.1::5902")});
    EXPECT_EQ(test::shell().started[1].environment, QStringList{QStringLiteral("VNC_PASSWORD=Ab3dE6gH")});
    EXPECT_FALSE(vnc.IniciarServidor(5901)) << "a server that is not there";
    EXPECT_FALSE(vnc.ServidorIniciado());
    // PATH belongs to the whole process, so later tests would otherwise search this test's folder
    // as well.
    qputenv("PATH", path);
}

TEST(ProgramasVnc, TheServerRunsUntilItIsClosed)
{
    test::TempProgramDir dir;
    // Both kinds of program, servidor0 and servidor1, must be reported as stopped after
    // CerrarServidor, so closing may not rely on the program's cooperation.
    for (const bool ignoraTerm : {false, true}) {
        SCOPED_TRACE(ignoraTerm);
        const QString servidor
            = test::programaQueEspera(dir, QStringLiteral("servidor%1").arg(ignoraTerm), ignoraTerm);
        ProgramasVnc vnc(servidor, {});
        ASSERT_TRUE(vnc.IniciarServidor(6123));
        EXPECT_TRUE(vnc.ServidorIniciado());
        EXPECT_TRUE(test::argumentosDe(servidor).contains(QStringLiteral("6123")));
        // The refused second start must leave the first server running, since it is closed just
        // below.
        EXPECT_FALSE(vnc.IniciarServidor(6123)) << "one server per run";
        vnc.CerrarServidor();
        EXPECT_FALSE(vnc.ServidorIniciado());
        // The password lasts as long as its server; anyone who needs it has to ask before closing.
        EXPECT_EQ(vnc.ClaveServidor(), QString());
    }
}

TEST(ProgramasVnc, EachServerTakesAPasswordOfItsOwnThatNoCommandLineShows)
{
    test::TempProgramDir dir;
    QStringList claves;
    for (int i = 0; i < 2; ++i) {
        const QString servidor = test::programaQueEspera(dir, QStringLiteral("servidor%1").arg(i));
        ProgramasVnc vnc(servidor, {});
        ASSERT_TRUE(vnc.IniciarServidor(6123));
        const QString clave = vnc.ClaveServidor();
        // Eight is also as much as classic VNC authentication uses of a password, so more
        // characters would add nothing.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{8}$")).match(clave).hasMatch())
            << clave.toStdString();
        EXPECT_EQ(test::claveDe(servidor), clave) << "the server read it from its file";
        const QStringList args = test::argumentosDe(servidor);
        EXPECT_FALSE(args.join(' ').contains(clave));
        // The argument after "-passwdfile" reads "rm:" and then the path; mid(3) drops those three
        // characters.
        const QString fichero = args.at(args.indexOf(QStringLiteral("-passwdfile")) + 1).mid(3);
        // Checked only after claveDe has shown that the server read the password, as the file has
        // to exist until then.
        EXPECT_FALSE(QFileInfo::exists(fichero)) << "removed once read";
        EXPECT_EQ(QFile::permissions(QFileInfo(fichero).path())
                      & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions())
            << "a folder of this user alone";
        claves << clave;
        vnc.CerrarServidor();
        // Closing the server removes the folder too, not just the file inside it.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(fichero).path())) << "nothing left behind";
    }
    EXPECT_NE(claves[0], claves[1]);
}

} // namespace
