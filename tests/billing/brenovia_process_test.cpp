// The brenovia program as real processes in temporary program folders.
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/shell/singleinstance.h"
#include "tests/support/tempdir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Takes the program from the suite's directory, not from the temporary program folder each test
// sets up for its settings and databases.
QString brenovia() { return test::suiteDir() + QStringLiteral("/brenovia"); }

// Polls by connecting as a client would. Each round waits up to 200 ms for the connection and then
// sleeps 50 ms, so a failing call can overrun `ms` by about a quarter of a second. The probing
// socket is dropped on return, so the listening program sees a connection that sends nothing.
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

// A brenovia process offscreen whose boxes take `answers` and whose log lines are read back.
class Brenovia {
public:
    // Starts the program at once and does not wait for it; the tests follow with waitForStarted,
    // waitFor or ends. Declare the TempProgramDir before this object: locals are destroyed in
    // reverse order, so the process is then gone before the folder object is.
    explicit Brenovia(const QString &answers = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.*.info=true"));
        env.insert(QStringLiteral("ZVK_SPLASH_MS"), QStringLiteral("50"));
        // A null string leaves the variable as inherited, while an empty but non-null one would
        // still set it.
        if (!answers.isNull())
            env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), answers);
        process.setProcessEnvironment(env);
        // Qt writes its log lines to standard error by default; merging the channels lets one
        // readAll collect them together with standard output.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(brenovia(), {});
    }
    // Covers tests that leave the program running at its login and tests cut short by a failed
    // ASSERT. The kill needs no cooperation from the program, and the wait lets it finish before
    // the QProcess is destroyed.
    ~Brenovia()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Waits until the output holds `text`; false when the program ended or time ran out.
    bool waitFor(const QByteArray &text, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !out.contains(text)) {
            // The short wait keeps the loop coming back to the clock and the process state even
            // when the program prints nothing.
            process.waitForReadyRead(100);
            out += process.readAll();
            if (process.state() == QProcess::NotRunning) {
                // Picks up what arrived between the read above and the moment the end was noticed,
                // so the last lines of a program that ends are searched too.
                out += process.readAll();
                break;
            }
        }
        return out.contains(text);
    }
    // True only for a normal exit within `ms`; a crash or a timeout gives false, and the exit code
    // is left to the caller. QProcess::waitForFinished also returns false for a process already
    // known to have finished, so call this once and not after a waitFor that saw the end.
    bool ends(int ms = 10000)
    {
        const bool ended = process.waitForFinished(ms);
        out += process.readAll();
        return ended && process.exitStatus() == QProcess::NormalExit;
    }
    QProcess process;
    // Everything read so far. It only grows, so a test can look for several texts in any order.
    QByteArray out;
};

TEST(Brenovia, SecondStartHandsOverToTheFirstAndEnds)
{
    test::TempProgramDir dir;
    Brenovia first;
    ASSERT_TRUE(first.process.waitForStarted(5000));
    // The second program may start only when the first one listens; before that it could find
    // nobody to hand over to and become the first itself. The temporary SingleInstance serves just
    // to work out the key.
    ASSERT_TRUE(waitUntilListening(shell::SingleInstance(QStringLiteral("brenovia")).key()));

    Brenovia second;
    ASSERT_TRUE(second.ends());
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(first.waitFor("activation requested", 5000)) << first.out.constData();
    EXPECT_EQ(first.process.state(), QProcess::Running);
}

TEST(Brenovia, WithoutSettingsItAsksWritesTheDefaultDatabaseAndEnds)
{
    test::TempProgramDir dir;
    // The answers are used up in order: "si" for the question about a new database, "aceptar" for
    // the message that it has been configured.
    Brenovia p(QStringLiteral("si,aceptar"));
    ASSERT_TRUE(p.ends()) << p.out.constData();
    EXPECT_EQ(p.process.exitCode(), 0);
    EXPECT_TRUE(p.out.contains("No se ha localizado la base de datos | ¿Desea crear una nueva base de datos en blanco?"))
        << p.out.constData();
    EXPECT_TRUE(p.out.contains("La base de datos has sido configurada correctamente"));
    const QString ini = dir.file(QStringLiteral("ZVK.INI"));
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), {}),
              dir.file(QStringLiteral("Tarvelo.mdb")));
    // Only the length is compared, four characters as in 2024, so the test is not tied to one
    // year.
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), {}).size(), 4);
    // This run only records the path in the settings; the file itself is not created yet.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Tarvelo.mdb"))));
}

TEST(Brenovia, AConfiguredNewDatabaseIsCreatedWithItsSchemaBeforeTheLogin)
{
    test::TempProgramDir dir;
    const QString ruta = dir.file(QStringLiteral("Despacho.mdb"));
    // The settings name a file that does not exist, in a folder that does, which is the case where
    // the program creates the database itself.
    GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), ruta);
    GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"),
              QStringLiteral("2024"));
    for (const char *clave : {"PassAdministrador", "PassUsuario"})
        GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("ModuloComprobacionBBDD"), QString::fromLatin1(clave),
                  QStringLiteral("Clave-1"));
    Brenovia p(QStringLiteral("aceptar")); // the working-year notice
    // The login line is the signal that the database is ready; looking at the tables before it
    // would race with their creation.
    ASSERT_TRUE(p.waitFor("zvk.start: login")) << p.out.constData();
    EXPECT_TRUE(p.out.contains("Está trabajando con el ejercicio 2024"));
    EXPECT_EQ(p.process.state(), QProcess::Running);
    const db::Database bd = db::Database::open(ruta, db::OpenMode::ReadOnly);
    // FACTURAS2018 beside FACTURAS2024 shows that yearly tables are created for an earlier year as
    // well as for the working year 2024.
    for (const char *tabla : {"CLIENTES", "USUARIOS", "FACTURAS2018", "FACTURAS2024", "ALBARANES2024"})
        EXPECT_TRUE(bd.hasTable(QString::fromLatin1(tabla))) << tabla;
    EXPECT_EQ(bd.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInteger(), 2);
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("TEMPORAL.MDB"))));
}

TEST(Brenovia, AMissingDatabaseFileEndsWithItsMessage)
{
    test::TempProgramDir dir;
    // The folder "sin carpeta" is never created, so unlike the previous test the program has no
    // place to create the file and must stop with its message.
    const QString ruta = dir.file(QStringLiteral("sin carpeta/Tarvelo.mdb"));
    GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), ruta);
    Brenovia p(QStringLiteral("aceptar"));
    ASSERT_TRUE(p.ends()) << p.out.constData();
    EXPECT_TRUE(p.out.contains(("No se localizó la base de datos " + ruta + ".").toUtf8())) << p.out.constData();
    EXPECT_FALSE(p.out.contains("zvk.start: login"));
}

} // namespace
