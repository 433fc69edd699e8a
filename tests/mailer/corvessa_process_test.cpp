// The corvessa program as real processes in temporary program folders: the start-ups that
// end with their messages, a start-up that stays, and the temporary database it creates,
// column for column as the billing program makes it.
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "tests/support/instalacioncorreo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A program of build/suite, offscreen, whose boxes take `answers` and are written to its log.
class Programa {
public:
    // The logging rule turns on the info lines of zvk.*, which the tests search for, and merging
    // the channels brings them into the one salida. The start is not waited for; a program that
    // cannot start shows up later as a failed termina() or esperar().
    Programa(const QString &nombre, const QString &answers)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.*.info=true"));
        env.insert(QStringLiteral("ZVK_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), answers);
        proceso.setProcessEnvironment(env);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(test::suiteDir() + QLatin1Char('/') + nombre, {});
    }
    ~Programa()
    {
        // A program still open is ended here. The tests declare it after its installation, so it
        // is gone before the temporary folder is.
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished(5000);
        }
    }
    bool termina(int ms = 15000)
    {
        // False on a timeout or a crash. An exit code other than 0 still counts as ended, so
        // callers check it separately.
        const bool fin = proceso.waitForFinished(ms);
        salida += proceso.readAll();
        return fin && proceso.exitStatus() == QProcess::NormalExit;
    }
    // Waits until `hecho` holds or the program ends.
    bool esperar(const std::function<bool()> &hecho, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        // The condition may look at files as well as at salida, so it is tried again after waits
        // of at most 50 ms even if no output comes. Once the program has ended, it gets one last
        // try with the final output.
        while (t.elapsed() < ms) {
            if (hecho())
                return true;
            proceso.waitForReadyRead(50);
            salida += proceso.readAll();
            if (proceso.state() == QProcess::NotRunning)
                return hecho();
        }
        return false;
    }
    QProcess proceso;
    QByteArray salida;
};

// The columns of INFORMETMP2008 as SQLite reports them.
QStringList tablaInforme(const QString &ruta)
{
    const db::Database bd = db::Database::open(ruta, db::OpenMode::ReadOnly);
    QStringList r;
    for (const db::Row &c : bd.query(QStringLiteral("PRAGMA table_info(INFORMETMP2008)")))
        r << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(c.text(0), c.text(1), c.text(2), c.text(3), c.text(4), c.text(5));
    // The CREATE statement goes after the columns, so a difference that table_info does not report
    // also counts.
    r << bd.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'INFORMETMP2008'")).toText();
    return r;
}

bool tieneTabla(const QString &ruta)
{
    if (!QFileInfo::exists(ruta))
        return false;
    // Called over and over while another process is making the file. A file that cannot be read
    // yet counts as a table not there yet, so esperar() goes on trying.
    try {
        return db::Database::open(ruta, db::OpenMode::ReadOnly).hasTable(u"INFORMETMP2008");
    } catch (const db::Error &) {
        return false;
    }
}

TEST(CorvessaProceso, IsAProgramOfTheSuite)
{
    QFile f(test::suiteDir() + QStringLiteral("/corvessa"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two literals, because E is a hex digit and "\x7fELF" would take it into the escape.
    EXPECT_TRUE(f.read(4).startsWith("\x7f" "ELF")) << "the billing program starts it as a program";
    EXPECT_TRUE(QFileInfo(f).isExecutable());
}

TEST(CorvessaProceso, StartUpsWithoutASourceShowTheirMessagesAndEnd)
{
    struct Caso {
        const char *nombre;
        bool configurar;
        std::vector<const char *> mensajes;
    };
    const Caso casos[] = {
        {"nothing configured", false, {"No se ha podido localizar la aplicación de origen", "Ruta de la BBDD no configurada"}},
        {"database missing", true, {"Ruta de la BBDD no configurada"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::InstalacionCorreo inst;
        // A Windows path with nothing behind it here. A database is configured, so the message
        // about the source application is not expected, just the second one.
        if (c.configurar)
            inst.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("D:\\Datos\\Tarvelo.mdb"));
        Programa p(QStringLiteral("corvessa"), QStringLiteral("aceptar,aceptar,aceptar"));
        ASSERT_TRUE(p.termina()) << p.salida.constData();
        EXPECT_EQ(p.proceso.exitCode(), 0);
        // Keeps the messages in order: each search begins after the last hit. A missing one gives
        // -1, which fails EXPECT_GE because desde is at least 0.
        qsizetype desde = 0;
        for (const char *m : c.mensajes) {
            const qsizetype en = p.salida.indexOf(QByteArray("box [Aviso] ") + m, desde);
            EXPECT_GE(en, desde) << m << "\n" << p.salida.constData();
            desde = en + 1;
        }
        // A box that is not in the list adds a log line and fails the case.
        EXPECT_EQ(p.salida.count("zvk.ui"), qsizetype(c.mensajes.size())) << p.salida.constData();
        EXPECT_FALSE(QFileInfo::exists(inst.dir.file(QStringLiteral("TEMPORAL.MDB"))));
    }
}

TEST(CorvessaProceso, CreatesTheTemporaryDatabaseAsTheBillingProgramDoes)
{
    // The billing program's copy, made at its start-up.
    test::InstalacionCorreo brenovia;
    brenovia.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), brenovia.dir.file(QStringLiteral("Tarvelo.mdb")));
    brenovia.grabar(QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QString::number(QDate::currentDate().year()));
    for (const char *clave : {"PassAdministrador", "PassUsuario"})
        brenovia.grabar(QStringLiteral("ModuloComprobacionBBDD"), QString::fromLatin1(clave), QStringLiteral("Clave-1"));
    const QString suTemporal = brenovia.dir.file(QStringLiteral("TEMPORAL.MDB"));
    {
        // The block ends the billing program before its database is read. The login line in its
        // log is the sign that the start-up has got past making the file.
        Programa b(QStringLiteral("brenovia"), QStringLiteral("aceptar,aceptar"));
        ASSERT_TRUE(b.esperar([&] { return b.salida.contains("zvk.start: login"); })) << b.salida.constData();
    }
    ASSERT_TRUE(tieneTabla(suTemporal));

    test::InstalacionCorreo inst;
    inst.baseFacturacion();
    const QString temporal = inst.dir.file(QStringLiteral("TEMPORAL.MDB"));
    Programa p(QStringLiteral("corvessa"), QString());
    ASSERT_TRUE(p.esperar([&] { return tieneTabla(temporal); })) << p.salida.constData();
    EXPECT_EQ(p.proceso.state(), QProcess::Running) << "the window stays open";
    EXPECT_EQ(tablaInforme(temporal).join(QLatin1Char('\n')).toStdString(), tablaInforme(suTemporal).join(QLatin1Char('\n')).toStdString());
}

} // namespace
