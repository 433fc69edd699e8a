// The hand-off to the outside mail utility: a fake utility (a script installed as
// "ZVKMAIL.EXE") creates the queue and records its starts; the waits run on a clock that
// moves one second at every reading; the rows are read back with the sqlite3 program.
#include "billing/invoices/colacorreo.h"
#include "tests/support/scripted.h"
#include "platform/db/database.h"
#include "tests/support/motores.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using billing::ColaCorreo;

// A clock that moves one second every time it is read.
class RelojQueAvanza final : public ui::ClockService {
public:
    // Mutable because now() is const and yet moves the time. Reading t directly, as hora() does,
    // leaves the clock where it is, so measuring a wait adds nothing to it.
    mutable QDateTime t = QDateTime(QDate(2024, 5, 17), QTime(9, 30, 15));
    QDateTime now() const override
    {
        t = t.addSecs(1);
        return t;
    }
};

// Starts programs for real and records them.
class ShellQueArranca final : public shell::ShellService {
public:
    QStringList arrancados;
    bool openUrl(const QUrl &) override { return false; }
    // The start is recorded before it is tried, so a program that fails to start is listed too. An
    // entry is the program, a bar and the arguments, hence a bar at the end when there are none.
    // The program runs detached: this returns without waiting for it to finish.
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDir) override
    {
        arrancados << program + QLatin1Char('|') + arguments.join(u' ');
        return QProcess::startDetached(program, arguments, workingDir);
    }
};

// The fake utility puts this text between double quotes in a shell script, so it must not contain
// double quotes, dollar signs or backquotes.
const QByteArray kTabla = "CREATE TABLE mensajes (id INTEGER PRIMARY KEY AUTOINCREMENT, fecha DATE, "
                          "DESTINO_Nombre TEXT(255), Destino_mail TEXT(255), Asunto TEXT(255), CUERPO MEMO TEXT, "
                          "ESTADO TEXT(255), Fichero LONGBINARY, nombre TEXT(255));";

// Puts a temporary program folder, the moving clock and the recording shell around one queue
// object. Members are destroyed in reverse order, so the queue object goes before the services and
// the folder goes last.
class Cola : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    ui::ScopedService<ui::ClockService> reloj{std::make_unique<RelojQueAvanza>()};
    ui::ScopedService<shell::ShellService> shell{std::make_unique<ShellQueArranca>()};
    ColaCorreo cola;

    void SetUp() override { ZVK_SOLO_EN_FICHERO("the queue is the mail utility's own file"); }

    ShellQueArranca &arranques() { return static_cast<ShellQueArranca &>(*shell); }
    QDateTime hora() const { return static_cast<RelojQueAvanza &>(*reloj).t; }

    // The fake utility: it creates its queue when there is none and logs each start.
    void instalarUtilidad()
    {
        // The script first changes to its own folder, so the log and the queue land beside it
        // whatever folder it was started from. It creates the table only when the queue file is
        // missing and so leaves an existing queue alone.
        const QString script = dir.write(QStringLiteral("ZVKMAIL.EXE"),
                                         "#!/bin/sh\n"
                                         "cd \"$(dirname \"$0\")\"\n"
                                         "echo arranque >> arranques.log\n"
                                         "[ -f ZVKMail.mdb ] || sqlite3 ZVKMail.mdb \"" + kTabla + "\"\n");
        // A file just written is not executable; without this permission the start would fail.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Makes the queue beforehand, without the utility. With conTabla false the file exists but
    // holds only an unrelated table. A failed ASSERT here leaves this helper, not the test that
    // called it.
    void crearCola(bool conTabla = true)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {dir.file(QStringLiteral("ZVKMail.mdb")),
                                            conTabla ? QString::fromLatin1(kTabla) : QStringLiteral("CREATE TABLE otra (x);")});
        ASSERT_TRUE(p.waitForFinished(10000));
    }
    // Reads the queue from a separate process, so it sees only what has been committed to the
    // file.
    QString sqlite3(const QString &sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {dir.file(QStringLiteral("ZVKMail.mdb")), sql});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The starts the fake utility logged, once it has had the time to log them.
    int inicios()
    {
        // Real time is used here, not the test clock, since the utility is a real process: up to
        // 100 turns of 20 ms, about two seconds, for the log to appear.
        for (int i = 0; i < 100 && !QFile::exists(dir.file(QStringLiteral("arranques.log"))); ++i)
            QThread::msleep(20);
        // The further pause gives a second start, which would be an error, the time to be logged
        // and counted.
        QThread::msleep(100);
        return dir.read(QStringLiteral("arranques.log")).count("arranque");
    }
    // The texts carry the entry's number, so a row read back shows which entry it came from. An
    // empty enUso leaves the entry filled but not to be sent.
    void mensaje(int i, const QString &enUso)
    {
        cola.Mensajes[size_t(i)] = {QStringLiteral("0"), enUso, QStringLiteral("Cliente %1").arg(i),
                                    QStringLiteral("c%1@ejemplo.es").arg(i), QStringLiteral("Factura %1").arg(i),
                                    QStringLiteral("Línea 1\r\nLínea 2 de %1").arg(i)};
    }
};

TEST_F(Cola, QueuesTheRecordsInUseInOrderAndStartsTheUtilityOnce)
{
    instalarUtilidad();
    crearCola();
    // With 1001 entries the valid indexes run from 0 to 1000, so the messages below include the
    // first and the last.
    ASSERT_EQ(cola.Mensajes.size(), 1001u);
    mensaje(0, QStringLiteral("X"));
    mensaje(5, QString()); // filled, but not in use
    // "S" has to count as in use just like the "X" of the other entries.
    mensaje(7, QStringLiteral("S"));
    mensaje(1000, QStringLiteral("X"));
    const QDateTime antes = hora();
    cola.EnviarCorreoPendiente();
    EXPECT_LT(antes.secsTo(hora()), 10); // the queue was there: no wait
    // The rows must follow the order of the list, 0, 7 and 1000, without the unused 5. The date
    // comes from the test clock and is stored without the time; with no document, Fichero and
    // nombre stay NULL.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT fecha, DESTINO_Nombre, Destino_mail, Asunto, ESTADO, "
                                     "Fichero IS NULL, nombre IS NULL FROM mensajes ORDER BY id")),
              QStringLiteral("2024-05-17|Cliente 0|c0@ejemplo.es|Factura 0|PENDIENTE|1|1\n"
                             "2024-05-17|Cliente 7|c7@ejemplo.es|Factura 7|PENDIENTE|1|1\n"
                             "2024-05-17|Cliente 1000|c1000@ejemplo.es|Factura 1000|PENDIENTE|1|1"));
    // The body is compared inside sqlite3, byte by byte, because its CR LF could not be told apart
    // from the line ends of the program's output.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT hex(CUERPO) = hex('Línea 1' || char(13, 10) || 'Línea 2 de 1000') "
                                     "FROM mensajes WHERE id = 3")),
              QStringLiteral("1"));
    // Three messages, but a single start with no arguments. The shell's record and the utility's
    // own log are both checked.
    EXPECT_EQ(arranques().arrancados, QStringList({dir.file(QStringLiteral("ZVKMAIL.EXE")) + QLatin1Char('|')}));
    EXPECT_EQ(inicios(), 1);
    // The whole list is emptied after a successful hand-off, including entry 5, which was filled
    // but not sent.
    for (const auto &m : cola.Mensajes)
        EXPECT_TRUE(m.enUso.isEmpty() && m.nombre.isEmpty());
}

TEST_F(Cola, TheEdgeCasesOfTheHandOff)
{
    // For "no queue, one message" the utility is started once, the wait lasts until it has made
    // the queue, and then the row goes in without a second start. A null filas means that the
    // queue is not read, and a null aviso that no message box is expected.
    const struct {
        const char *caso;
        bool utilidad, conCola;
        int enUso;
        int arranques;
        bool espera;
        const char *filas;
        const char *aviso;
    } casos[] = {
        {"empty list, queue there", true, true, 0, 1, false, "0", nullptr},
        {"empty list, no queue", true, false, 0, 1, true, "0", nullptr},
        {"no queue, one message", true, false, 1, 1, true, "1", nullptr},
        {"no utility", false, false, 1, 0, false, nullptr,
         "No dispone de la utilidad ZVK Mail. Consulte a su proveedor."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case has its own folder and list, so no queue or message is carried over from the
        // previous one. The shell service is shared, and its record is therefore cleared.
        test::TempProgramDir propio;
        ColaCorreo cola;
        ShellQueArranca &s = static_cast<ShellQueArranca &>(*shell);
        s.arrancados.clear();
        if (c.utilidad) {
            // The name is in small letters here and in capitals in the fixture; the utility has to
            // be found under both.
            const QString script = propio.write(QStringLiteral("zvkmail.exe"),
                                                "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n"
                                                "[ -f ZVKMail.mdb ] || sqlite3 ZVKMail.mdb \"" + kTabla + "\"\n");
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (c.conCola) {
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {propio.file(QStringLiteral("ZVKMail.mdb")), QString::fromLatin1(kTabla)});
            ASSERT_TRUE(p.waitForFinished(10000));
        }
        if (c.enUso)
            cola.Mensajes[3] = {{}, QStringLiteral("X"), QStringLiteral("Ana"), QStringLiteral("a@b.es"),
                                QStringLiteral("Asunto"), QStringLiteral("Cuerpo")};
        if (c.aviso)
            test::messageBoxes().expect(QString::fromUtf8(c.aviso));
        const QDateTime antes = hora();
        cola.EnviarCorreoPendiente();
        EXPECT_EQ(int(s.arrancados.size()), c.arranques);
        // The clock moves only when it is read, so the seconds passed show whether the code polled
        // it while waiting. Ten or more count as a wait.
        EXPECT_EQ(antes.secsTo(hora()) >= 10, c.espera);
        if (c.filas) {
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {propio.file(QStringLiteral("ZVKMail.mdb")),
                                                QStringLiteral("SELECT COUNT(*) FROM mensajes")});
            ASSERT_TRUE(p.waitForFinished(10000));
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.filas));
        }
        if (c.aviso) {
            EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
            EXPECT_EQ(cola.Mensajes[3].nombre, QStringLiteral("Ana")); // the list is left as it was
            EXPECT_FALSE(QFile::exists(propio.file(QStringLiteral("ZVKMail.mdb"))));
        }
    }
}

TEST_F(Cola, AQueueThatCannotTakeTheRowIsToldAndTheListKept)
{
    instalarUtilidad();
    // The queue file is there, so nothing has to be created, but it lacks the table the message
    // needs.
    crearCola(false);
    mensaje(2, QStringLiteral("X"));
    test::messageBoxes().expect(QStringLiteral("La cola de mensajes de ZVK Mail no tiene su tabla de mensajes. "
                                               "El mensaje no se ha enviado."));
    cola.EnviarCorreoPendiente();
    // After the failure the message stays in the list and the utility is not started.
    EXPECT_EQ(cola.Mensajes[2].nombre, QStringLiteral("Cliente 2"));
    EXPECT_TRUE(arranques().arrancados.isEmpty());

    // A queue another program holds locked.
    QFile::remove(dir.file(QStringLiteral("ZVKMail.mdb")));
    crearCola();
    db::Database otro = db::Database::open(dir.file(QStringLiteral("ZVKMail.mdb")));
    otro.begin();
    // The DELETE takes the write lock even though the table is empty, and the open transaction
    // holds it until the rollback, so no row can be added meanwhile.
    otro.execute(QStringLiteral("DELETE FROM mensajes"));
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(cola.EncolarMensaje(QStringLiteral("Ana"), QStringLiteral("a@b.es"), QStringLiteral("A"),
                                     QStringLiteral("C"), QString()));
    // Only the beginning is compared; the text after the colon is left open.
    EXPECT_TRUE(test::messageBoxes().shown().back().text.startsWith(
        QStringLiteral("No se ha podido añadir el mensaje a la cola de ZVK Mail: ")));
    otro.rollback();
}

TEST_F(Cola, ADocumentIsStoredByteForByteOnceItExists)
{
    crearCola();
    // The data holds a zero byte, at which a C string would end, so the length is given. The high
    // bytes and the CR LF would show any conversion to text on the way.
    QByteArray bytes("%PDF\0\xff\r\n\x80 fin", 12);
    const QString documento = dir.write(QStringLiteral("factura 57.pdf"), bytes);
    ASSERT_TRUE(cola.EncolarMensaje(QStringLiteral("Ana"), QStringLiteral("a@b.es"), QStringLiteral("Factura"),
                                    QStringLiteral("Adjunta"), documento));
    // The document must be stored as a blob, and nombre takes the file name without its folder.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT hex(Fichero), typeof(Fichero), nombre FROM mensajes")),
              QString::fromLatin1(bytes.toHex().toUpper()) + QStringLiteral("|blob|factura 57.pdf"));

    // A document that does not appear: 3 seconds, then 5 more at each yes.
    const QDateTime antes = hora();
    test::messageBoxes().expect(QStringLiteral("Se agotó el tiempo de espera del documento.\n¿Desea esperar 5 segundos mas?"),
                                ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se agotó el tiempo de espera del documento.\n¿Desea esperar 5 segundos mas?"),
                                ui::vbNo);
    // Giving up on the document does not give up the message: the call succeeds and the row is
    // stored with a NULL document.
    ASSERT_TRUE(cola.EncolarMensaje(QStringLiteral("Bea"), QStringLiteral("b@b.es"), QStringLiteral("Factura"),
                                    QStringLiteral("Sin adjunto"), dir.file(QStringLiteral("no está.pdf"))));
    // Three seconds and one extension of five make 8. It is a lower bound because other readings
    // of the clock add to it.
    EXPECT_GE(antes.secsTo(hora()), 8);
    EXPECT_EQ(test::messageBoxes().shown()[0].icon, ui::vbQuestion);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT DESTINO_Nombre, Fichero IS NULL FROM mensajes ORDER BY id")),
              QStringLiteral("Ana|0\nBea|1"));
}

} // namespace
