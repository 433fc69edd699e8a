/*
 * Checks LeerIni and GrabarIni on real files in temporary folders: some tests compare the text a
 * read returns and the exact content a write leaves, others let several processes write one file
 * at once. The concurrent tests start helpers by the name given to ZVK_TEST_CHILD and hand them
 * paths, prefixes and counts as text. The writers run to the end of their count, while the editor
 * saves until its stop file appears, so a test has to create that file before it waits for the
 * process. The settings file and the stop file are what the processes share, and failures come
 * back as exit codes.
 */
#include "common/settingsfile.h"

#include "tests/support/child.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

namespace {

// Decodes the content so that accented literals compare as text. Bytes that are not valid UTF-8
// turn into replacement characters, so a file left in another encoding fails the comparison.
QString utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// Writes `count` keys "<prefix><n>" into section "Carga" of the file.
ZVK_TEST_CHILD(writeManyKeys)
{
    const QString file = args.value(0);
    const QString prefix = args.value(1);
    const int count = args.value(2).toInt();
    // One call per key gives two writers many chances to overlap. The first failed write ends the
    // child with 1, which the parent checks apart from the keys it counts.
    for (int i = 0; i < count; ++i) {
        if (!GrabarIni(file, QStringLiteral("Carga"), prefix + QString::number(i),
                       QStringLiteral("valor %1").arg(i)))
            return 1;
    }
    return 0;
}

// The section an editor keeps in memory; it saves it with a save counter after it.
const QByteArray kEditorSection = "[Facturación]\r\nBaseDatos=C:\\ZVK\\Tarvelo.mdb\r\n"
                                  "Ejercicio=2025\r\nGuardado=";

// An editor that keeps saving the settings file the way editors do: its own section from
// memory, the section "Carga" as it finds it on disk, into a new file renamed over the old
// one (rename(2) replaces it in one step; QFile::rename refuses to). Saves until the file
// `stop` appears.
ZVK_TEST_CHILD(editorSavesByRename)
{
    const QByteArray file = QFile::encodeName(args.value(0));
    const QString stop = args.value(1);
    // The temporary file lies beside the real one because rename(2) cannot move a file across file
    // systems.
    const QByteArray temp = file + "~";
    int saves = 0;
    // The stop file is looked for between saves only, so the last save is always complete.
    while (!QFile::exists(stop)) {
        // Stays empty when there is no file yet or it has no "[Carga]"; the first save then
        // creates a file with the editor's section alone.
        QByteArray others;
        QFile current(QFile::decodeName(file));
        if (current.open(QIODevice::ReadOnly)) {
            const QByteArray text = current.readAll();
            // Takes everything from the header to the end of the file, so this works only while
            // "Carga" is the last section.
            if (const qsizetype at = text.indexOf("[Carga]"); at >= 0)
                others = text.mid(at);
        }
        QFile out(QFile::decodeName(temp));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        // The counter goes up before it is written, so the first save reads "Guardado=1" and a
        // test can take 0 to mean that nothing was saved yet.
        out.write(kEditorSection + QByteArray::number(++saves) + "\r\n" + others);
        // Closing flushes the buffer; renaming earlier could put a file without its full text in
        // place.
        out.close();
        if (std::rename(temp.constData(), file.constData()) != 0)
            return 1;
    }
    return 0;
}

// Two writers of 200 keys each, through `fileA` and `fileB`, at once.
void writeKeysAtOnce(const QString &fileA, const QString &fileB)
{
    // Both children are started before either is waited for, otherwise the second would begin
    // after the first had finished and nothing would compete.
    auto a = test::startChild("writeManyKeys", {fileA, "A", "200"});
    auto b = test::startChild("writeManyKeys", {fileB, "B", "200"});
    // A fatal failure here leaves only this helper, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(a->waitForFinished(20000)) << a->readAll().constData();
    ASSERT_TRUE(b->waitForFinished(20000)) << b->readAll().constData();
    EXPECT_EQ(a->exitCode(), 0) << a->readAll().constData();
    EXPECT_EQ(b->exitCode(), 0) << b->readAll().constData();
}

// How many of the keys of writeKeysAtOnce read back from `file`.
int keysWrittenAtOnce(const QString &file)
{
    int found = 0;
    for (const QString prefix : {"A", "B"}) {
        // The comparison adds 1 or 0. The empty default never equals "valor 0" and the like, so a
        // missing key adds nothing, and a complete file gives 2 x 200 = 400. The limit has to
        // match the count passed to the writers.
        for (int i = 0; i < 200; ++i)
            found += LeerIni(file, "Carga", prefix + QString::number(i), "") == QString("valor %1").arg(i);
    }
    return found;
}

TEST(SettingsFile, MissingFileSectionOrKeyGivesTheDefaultAndCreatesNothing)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ejercicio", "2026"), "2026");
    // Hidden entries are counted too, so a leftover dot file made by a mere read would also fail
    // this.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    dir.write("ZVK.INI", "[Facturación]\r\nEjercicio=2025\r\n");
    EXPECT_EQ(LeerIni(ini, "Remesas", "Texto", "?"), "?");
    EXPECT_EQ(LeerIni(ini, "Facturación", "TipoIVA", "16"), "16");
}

TEST(SettingsFile, NamesAndFileMatchWithoutRegardToCase)
{
    test::TempProgramDir dir;
    ASSERT_TRUE(GrabarIni(dir.file("ZVK.INI"), "Facturación", "Ejercicio", "2025"));
    // The callers spell the path with Windows separators.
    const QString lower = dir.path() + "\\zvk.ini";
    EXPECT_EQ(LeerIni(lower, "facturación", "ejercicio", ""), "2025");
    // The accented letter matters here: folding only ASCII letters would leave "Ó" and "ó"
    // different and return the default.
    EXPECT_EQ(LeerIni(lower, "FACTURACIÓN", "EJERCICIO", ""), "2025");

    // A write under other spellings replaces the same key of the same file.
    ASSERT_TRUE(GrabarIni(lower, "FACTURACIÓN", "EJERCICIO", "2026"));
    // On a file system that tells case apart, using the path as spelled would have left a second
    // file, zvk.ini, next to the first.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ZVK.INI"});
    // Only the value changes; the section and the key keep the spelling of their first write.
    EXPECT_EQ(utf8(dir.read("ZVK.INI")), "[Facturación]\r\nEjercicio=2026\r\n");
}

TEST(SettingsFile, ValuesAreTrimmedUnquotedAndCut)
{
    // Blanks and tabs go first, then one pair of equal quotes, so a blank inside the quotes
    // survives. Unequal quotes or a lone one stay, the first "=" ends the name, and a no-break
    // space is not trimmed. Its literal is split in two because the "d" of "duro" would otherwise
    // be read as part of the hex escape.
    const struct {
        QByteArray line;
        QString value;
    } cases[] = {
        {"K=  dos blancos  ", "dos blancos"},
        {"K\t=\tcon tabulador\t", "con tabulador"},
        {"K=\"entre comillas \"", "entre comillas "},
        {"K='simples'", "simples"},
        {"K=\"distintas'", "\"distintas'"},
        {"K=\"", "\""},
        {"K=\"\"", ""},
        {"K=a=b", "a=b"},
        {"K=\xc2\xa0" "duro\xc2\xa0", QString(QChar(0xA0)) + "duro" + QChar(0xA0)},
        {"K=", ""},
    };
    test::TempProgramDir dir;
    for (const auto &c : cases) {
        dir.write("ZVK.INI", "[S]\r\n" + c.line + "\r\n");
        // The default differs from each expected value, so the empty results are known to come
        // from the file.
        EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "K", "def"), c.value) << c.line.constData();
    }

    const QString long300 = QString(300, QLatin1Char('x'));
    ASSERT_TRUE(GrabarIni(dir.file("ZVK.INI"), "S", "K", long300));
    // The cut belongs to the read: without a length it stops at 254 characters, yet the next line
    // gets 255 from the same file. A default is cut in the same way.
    EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "K", ""), long300.left(254));
    EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "K", "", 255), long300.left(255));
    EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "otra", long300), long300.left(254));
    // Characters beyond 16 bits count as one and are never split.
    const QString emoji = QString(253, QLatin1Char('e')) + QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80");
    ASSERT_TRUE(GrabarIni(dir.file("ZVK.INI"), "S", "K", emoji));
    // The 253 letters and the first emoji make 254 characters. That emoji takes two UTF-16 units,
    // so the result is 255 units long, and the second emoji is left out whole.
    EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "K", ""), emoji.left(255));
}

TEST(SettingsFile, LineBreaksInAValueAreWrittenAsBlanksAndAnEmptyValueIsKept)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    ASSERT_TRUE(GrabarIni(ini, "servidor", "cuenta", "a\r\nb"));
    ASSERT_TRUE(GrabarIni(ini, "servidor", "Usuario", ""));
    // The carriage return and the line feed each become one blank, hence two between "a" and "b".
    EXPECT_EQ(utf8(dir.read("ZVK.INI")), "[servidor]\r\ncuenta=a  b\r\nUsuario=\r\n");
    EXPECT_EQ(LeerIni(ini, "servidor", "cuenta", ""), "a  b");
    // A key that is present but empty wins over the default.
    EXPECT_EQ(LeerIni(ini, "servidor", "Usuario", "por defecto"), "");
    // A line break in a name cannot add lines either.
    ASSERT_TRUE(GrabarIni(ini, "RUTAS", "ZVK\n[servidor]", "x"));
    EXPECT_EQ(LeerIni(ini, "RUTAS", "ZVK [servidor]", ""), "x");
    // Two headers and three keys make five lines; a break kept inside the name would have made a
    // sixth and a false "[servidor]" header.
    EXPECT_EQ(utf8(dir.read("ZVK.INI")).count('\n'), 5);
}

TEST(SettingsFile, AWriteChangesOnlyItsKey)
{
    test::TempProgramDir dir;
    // Mixes what a write has to leave alone: a note, a line without "=", blanks around a name and
    // value, empty lines and a repeated section, all with bare line feeds.
    const QByteArray before =
        "; notas a mano\n"
        "[Facturación]\n"
        "  BaseDatos = C:\\ZVK\\Tarvelo.mdb  \n"
        "línea sin igual\n"
        "Ejercicio=2024\n"
        "\n"
        "[EXPEDIENTES]\n"
        "DIASAVISO=5\n"
        "\n"
        "[Facturación]\n"
        "Ejercicio=1999\n"
        "[Remesas]\n"
        "Texto=?"; // no line break at the end
    dir.write("ZVK.INI", before);
    const QString ini = dir.file("ZVK.INI");
    // Replaces 2024 in the first "Facturación"; the 1999 of the second one has to stay.
    ASSERT_TRUE(GrabarIni(ini, "facturación", "ejercicio", "2025"));
    // A new key goes after the last line with text in its section, before the empty line that
    // separates it from the next.
    ASSERT_TRUE(GrabarIni(ini, "EXPEDIENTES", "AVISOFECHATOPE", "1"));
    // The last line has no break, so one must be added first or the new key would be glued to
    // "Texto=?".
    ASSERT_TRUE(GrabarIni(ini, "Remesas", "Nuevo", "n"));
    // An unknown section is added at the end, with the line feeds the file already uses.
    ASSERT_TRUE(GrabarIni(ini, "PRIMERAIMPRESION", "ALBARANES", "1"));
    EXPECT_EQ(utf8(dir.read("ZVK.INI")),
              "; notas a mano\n"
              "[Facturación]\n"
              "  BaseDatos = C:\\ZVK\\Tarvelo.mdb  \n"
              "línea sin igual\n"
              "Ejercicio=2025\n"
              "\n"
              "[EXPEDIENTES]\n"
              "DIASAVISO=5\n"
              "AVISOFECHATOPE=1\n"
              "\n"
              "[Facturación]\n"
              "Ejercicio=1999\n"
              "[Remesas]\n"
              "Texto=?\n"
              "Nuevo=n\n"
              "[PRIMERAIMPRESION]\n"
              "ALBARANES=1\n");
    // The first of two sections of one name is the one read.
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ejercicio", ""), "2025");
    EXPECT_EQ(LeerIni(ini, "Facturación", "BaseDatos", ""), "C:\\ZVK\\Tarvelo.mdb");
}

TEST(SettingsFile, AKeyOfALaterSectionIsNotTheEarlierSectionsKey)
{
    const QByteArray before = "[Facturación]\r\n"
                              "Ejercicio=2025\r\n"
                              "\r\n"
                              "[Remesas]\r\n"
                              "TipoIVA=7\r\n"
                              "Texto=?\r\n";
    test::TempProgramDir dir;
    dir.write("ZVK.INI", before);
    const QString ini = dir.file("ZVK.INI");
    // "TipoIVA" exists only under "Remesas", so the search has to stop at the next header and fall
    // back to the default.
    EXPECT_EQ(LeerIni(ini, "Facturación", "TipoIVA", "21"), "21");
    EXPECT_EQ(LeerIni(ini, "Facturación", "Texto", "def"), "def");

    // The write needs the same limit: running past the header would change the 7 of "Remesas"
    // instead of adding a key here.
    ASSERT_TRUE(GrabarIni(ini, "Facturación", "TipoIVA", "16"));
    EXPECT_EQ(utf8(dir.read("ZVK.INI")), "[Facturación]\r\n"
                                         "Ejercicio=2025\r\n"
                                         "TipoIVA=16\r\n"
                                         "\r\n"
                                         "[Remesas]\r\n"
                                         "TipoIVA=7\r\n"
                                         "Texto=?\r\n");
    EXPECT_EQ(LeerIni(ini, "Facturación", "TipoIVA", "21"), "16");
    EXPECT_EQ(LeerIni(ini, "Remesas", "TipoIVA", "21"), "7");
}

TEST(SettingsFile, ALastLineEndingInALoneCrIsKeptAsItWasWhenLinesFollowIt)
{
    // A final carriage return is part of the line's text. Adding a bare line feed would turn
    // "K=v\r" into an ordinary line ending in "\r\n" and lose it, so that line gets a full "\r\n"
    // even in a file of line feeds. The lines added after it follow the file's first break, or use
    // "\r\n" if it has none, as in the last case.
    const struct {
        QByteArray before;
        const char *section;
        QByteArray after;
    } cases[] = {
        {"[S]\nK=v\r", "N", "[S]\nK=v\r\r\n[N]\nX=1\n"},
        {"[S]\nK=v\r", "S", "[S]\nK=v\r\r\nX=1\n"},
        {"[S]\r\nK=v\r", "N", "[S]\r\nK=v\r\r\n[N]\r\nX=1\r\n"},
        {"[S]\nK=v\n\r", "N", "[S]\nK=v\n\r\r\n[N]\nX=1\n"},
        {"; nota\r", "N", "; nota\r\r\n[N]\r\nX=1\r\n"},
    };
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    for (const auto &c : cases) {
        dir.write("ZVK.INI", c.before);
        // Taken before the write, so the later check demands the same reading without fixing what
        // it is.
        const QString k = LeerIni(ini, "S", "K", "def");
        ASSERT_TRUE(GrabarIni(ini, c.section, "X", "1"));
        // Percent encoding makes the carriage returns and line feeds visible in a failure message.
        EXPECT_EQ(dir.read("ZVK.INI"), c.after) << c.before.toPercentEncoding().constData();
        EXPECT_EQ(LeerIni(ini, c.section, "X", "def"), "1") << c.before.toPercentEncoding().constData();
        EXPECT_EQ(LeerIni(ini, "S", "K", "def"), k) << c.before.toPercentEncoding().constData();
    }
}

TEST(SettingsFile, AWindows1252FileIsReadAndItsOtherLinesKeptOnTheNextWrite)
{
    test::TempProgramDir dir;
    // "Facturación", "DígitosAbono", "Ordenante=Asesoría Núñez" and a euro sign in cp1252.
    dir.write("ZVK.INI", "[Facturaci\xf3n]\r\nD\xedgitosAbono=12\r\nOrdenante=Asesor\xed" "a N\xfa\xf1" "ez \x80\r\n"
                         "Ejercicio=2024\r\n");
    const QString ini = dir.file("ZVK.INI");
    // The bytes are not valid UTF-8, since 0xF3 would need continuation bytes and "n" is not one.
    // Reading them as cp1252 also turns 0x80 into the euro sign.
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ordenante", ""), "Asesoría Núñez €");
    EXPECT_EQ(LeerIni(ini, "FACTURACIÓN", "dígitosabono", ""), "12");

    // One changed value converts the whole file; writing only this line in UTF-8 would leave two
    // encodings in one file.
    ASSERT_TRUE(GrabarIni(ini, "Facturación", "Ejercicio", "2025"));
    // Written back in UTF-8, every other line as it was.
    EXPECT_EQ(dir.read("ZVK.INI"),
              QString("[Facturación]\r\nDígitosAbono=12\r\nOrdenante=Asesoría Núñez €\r\n"
                      "Ejercicio=2025\r\n")
                  .toUtf8());
    // Now the file has to be taken as UTF-8; decoding it as cp1252 again would garble each accent.
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ordenante", ""), "Asesoría Núñez €");
}

TEST(SettingsFile, AFailedWriteReportsFalseAndChangesNothing)
{
    test::TempProgramDir dir;
    // The write does not create missing folders.
    EXPECT_FALSE(GrabarIni(dir.file("no/existe/ZVK.INI"), "S", "K", "v"));
    EXPECT_EQ(LeerIni(dir.file("no/existe/ZVK.INI"), "S", "K", "def"), "def");

    // A folder where the file should be.
    QDir(dir.path()).mkdir("ZVK.INI");
    EXPECT_FALSE(GrabarIni(dir.file("ZVK.INI"), "S", "K", "v"));
    EXPECT_EQ(LeerIni(dir.file("ZVK.INI"), "S", "K", "def"), "def");
}

TEST(SettingsFile, AWriteKeepsTheModeOfTheFileItReplaces)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    const mode_t antes = ::umask(077); // a new file would get 0600
    for (const mode_t modo : {mode_t(0644), mode_t(0640), mode_t(0664), mode_t(0600)}) {
        dir.write("ZVK.INI", "[Facturación]\r\nEjercicio=2025\r\n");
        // Set after the file is written, because chmod ignores the umask that limits a newly
        // created file.
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), modo), 0);
        EXPECT_TRUE(GrabarIni(ini, "Facturación", "Ejercicio", "2026"));
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
        // The mask takes in the set-id and sticky bits, so a write that added one of them would
        // fail too.
        EXPECT_EQ(st.st_mode & 07777, modo) << std::oct << modo;
        EXPECT_EQ(LeerIni(ini, "Facturación", "Ejercicio", ""), "2026");
    }
    ::umask(antes);
}

TEST(SettingsFile, TwoProgramsWritingAtOnceLoseNoKey)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    // Written before the race, to show later that the writers also spare a key neither of them
    // touches.
    ASSERT_TRUE(GrabarIni(ini, "Facturación", "Ejercicio", "2025"));
    ASSERT_NO_FATAL_FAILURE(writeKeysAtOnce(ini, ini));
    EXPECT_EQ(keysWrittenAtOnce(ini), 400);
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ejercicio", ""), "2025");
}

TEST(SettingsFile, ProgramsWritingThroughALinkAndThroughItsTargetLoseNoKey)
{
    test::TempProgramDir dir;
    // The program folder's file is a link into another folder, to a file not there yet.
    QDir(dir.path()).mkdir("compartida");
    const QString target = dir.file("compartida/ZVK.INI");
    const QString link = dir.file("ZVK.INI");
    // The link dangles at first, so the write through it has to create the file in the other
    // folder.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(GrabarIni(link, "Facturación", "Ejercicio", "2025"));
    // Renaming a new file over the link's own path would have turned it into a plain file and left
    // the target without the change.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(utf8(dir.read("compartida/ZVK.INI")), "[Facturación]\r\nEjercicio=2025\r\n");

    // The two paths name one file, so a lock tied to the path as given would not keep these
    // writers apart.
    ASSERT_NO_FATAL_FAILURE(writeKeysAtOnce(link, target));
    EXPECT_EQ(keysWrittenAtOnce(link), 400);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(LeerIni(target, "Facturación", "Ejercicio", ""), "2025");
}

TEST(SettingsFile, WritesWhileAnEditorKeepsReplacingTheFileLoseNoKey)
{
    test::TempProgramDir dir;
    const QString ini = dir.file("ZVK.INI");
    const QString stop = dir.file("parar");
    const auto editor = test::startChild("editorSavesByRename", {ini, stop});
    // Reads the digits between "Guardado=", nine characters long, and the next carriage return:
    // "Guardado=12\r" gives 12. Text without the counter gives 0.
    const auto savesIn = [](const QByteArray &text) {
        const qsizetype at = text.indexOf("Guardado=");
        return at < 0 ? 0 : text.mid(at + 9, text.indexOf('\r', at) - at - 9).toInt();
    };
    QElapsedTimer started;
    started.start();
    // Waits up to ten seconds for the first save, so that the writes below really meet a running
    // editor.
    while (savesIn(dir.read("ZVK.INI")) == 0 && started.elapsed() < 10000)
        QThread::msleep(1);
    const int savesBefore = savesIn(dir.read("ZVK.INI"));
    ASSERT_GT(savesBefore, 0) << "the editor did not start";

    // Right after a write the file holds that write, or a later save of the editor (which
    // may drop keys written since it read the file); either way every key of the editor.
    int wiped = 0, lost = 0;
    // Fifty names in turn keep the file small while each value is new: pass 57 writes "valor 57"
    // to Clave7, which the older "valor 7" cannot be mistaken for.
    for (int i = 0; i < 2000; ++i) {
        // Taken before the write to tell who dropped a key. If the counter was 8 and is still 8
        // with the key missing, the write was lost; if it is 9, the editor saved in between and
        // may have dropped it.
        const int savesBeforeWrite = savesIn(dir.read("ZVK.INI"));
        const QString key = QString("Clave%1").arg(i % 50);
        const QString value = QString("valor %1").arg(i);
        ASSERT_TRUE(GrabarIni(ini, "Carga", key, value)) << i;
        const QByteArray now = dir.read("ZVK.INI");
        // The editor's section always comes first in its saves, so a file that starts otherwise
        // has lost it.
        if (!now.startsWith(kEditorSection))
            ++wiped;
        else if (!now.contains("\r\n" + (key + "=" + value).toUtf8() + "\r\n")
                 && savesIn(now) <= savesBeforeWrite)
            ++lost;
    }
    const int savesDuring = savesIn(dir.read("ZVK.INI")) - savesBefore;
    // Creating the empty file is the signal; the temporary object closes it at once.
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(editor->waitForFinished(10000));
    EXPECT_EQ(editor->exitCode(), 0);
    EXPECT_EQ(wiped, 0) << "in 2000 writes, with " << savesDuring << " saves of the editor";
    EXPECT_EQ(lost, 0) << "in 2000 writes, with " << savesDuring << " saves of the editor";
    // Without saves during the loop the two zeros above would prove nothing.
    EXPECT_GT(savesDuring, 0);
    EXPECT_EQ(LeerIni(ini, "Facturación", "BaseDatos", ""), "C:\\ZVK\\Tarvelo.mdb");
    EXPECT_EQ(LeerIni(ini, "Facturación", "Ejercicio", ""), "2025");
}

} // namespace
