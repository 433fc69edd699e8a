/*
 * Writes, reads, parses and removes desktop autostart entries under a temporary configuration
 * folder. An entry goes out through writeEntry, is judged by the external desktop-file-validate
 * and comes back through readEntry, so format and round trip are both covered. execValue and
 * parseExecValue are also called directly, to pin down the quoting of the Exec line without a
 * file.
 */
#include "platform/autostart/autostart.h"
#include "tests/support/tempconfighome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A configuration folder of its own for each test.
class Autostart : public ::testing::Test {
protected:
    QString entryFile() const { return home_.file(QStringLiteral("autostart/zvk-update.desktop")); }

    test::TempConfigHome home_;
};

// desktop-file-validate (desktop-file-utils) on a file: its exit code and what it said.
std::pair<int, QString> validate(const QString &path)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // False both when the program cannot start and when it is still running after 20 seconds; -1
    // keeps this apart from a real exit code.
    if (!p.waitForFinished(20000))
        return {-1, QStringLiteral("desktop-file-validate did not run: ") + p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

TEST_F(Autostart, EntriesReadBackAndPassTheValidator)
{
    // After a plain path come the characters an Exec line treats specially: space, dollar sign,
    // percent sign, backquote, double quote and backslash.
    const QStringList programs{
        QStringLiteral("/opt/zvk/tosvari"),
        QStringLiteral("/home/ana maría/ZVK suite/tosvari"),
        QStringLiteral("/srv/a$b/tosvari"),
        QStringLiteral("/srv/100%/`x`/\"q\"/back\\slash/tosvari"),
    };
    for (const QString &program : programs) {
        SCOPED_TRACE(program.toStdString());
        const autostart::Entry entry{QStringLiteral("ZVK Update"), {program, QStringLiteral("ZVKFACTURACION|LIVE")}};
        QString error;
        ASSERT_TRUE(autostart::writeEntry(QStringLiteral("zvk-update.desktop"), entry, &error)) << error.toStdString();
        const auto [code, said] = validate(entryFile());
        EXPECT_EQ(code, 0) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("error"))) << said.toStdString();
        const auto back = autostart::readEntry(QStringLiteral("zvk-update.desktop"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, QStringLiteral("ZVK Update"));
        EXPECT_EQ(back->command, entry.command);
    }
}

TEST_F(Autostart, TheExecLineQuotesEveryArgument)
{
    EXPECT_EQ(autostart::execValue({QStringLiteral("/opt/a b/tosvari"), QStringLiteral("ABC LIVE|LIVE")}),
              QStringLiteral("\"/opt/a b/tosvari\" \"ABC LIVE|LIVE\""));
    // Two layers of escaping: the dollar sign gets a backslash inside the quotes, and that
    // backslash is doubled because the value is itself an escaped string. The percent sign is
    // doubled, or it would start a field code.
    EXPECT_EQ(autostart::execValue({QStringLiteral("/a$b/c"), QStringLiteral("50%")}),
              QStringLiteral("\"/a\\\\$b/c\" \"50%%\""));
}

TEST_F(Autostart, ExecLinesWrittenByOthersParse)
{
    struct Case {
        const char *value;
        QStringList args;
    };
    // The field code %U is dropped. Four backslashes become two when the string is unescaped and
    // one when the quotes are; \s becomes a space, which outside quotes splits pro from g.
    const Case cases[] = {
        {"/usr/bin/prog", {QStringLiteral("/usr/bin/prog")}},
        {"prog --flag %U", {QStringLiteral("prog"), QStringLiteral("--flag")}},
        {"\"/a b/prog\"  \"x|LIVE\"", {QStringLiteral("/a b/prog"), QStringLiteral("x|LIVE")}},
        {"\"/a\\\\\\\\b/prog\"", {QStringLiteral("/a\\b/prog")}},
        {"pro\\sg", {QStringLiteral("pro"), QStringLiteral("g")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const auto args = autostart::parseExecValue(QString::fromUtf8(c.value));
        ASSERT_TRUE(args);
        EXPECT_EQ(*args, c.args);
    }
    // An unclosed quote and an empty value give no argument list at all, rather than an empty one.
    EXPECT_FALSE(autostart::parseExecValue(QStringLiteral("\"/open/quote")));
    EXPECT_FALSE(autostart::parseExecValue(QString()));
}

TEST_F(Autostart, RemovingAnEntryAndAMissingOne)
{
    EXPECT_FALSE(autostart::readEntry(QStringLiteral("zvk-update.desktop")));
    // Having nothing to remove counts as success.
    EXPECT_TRUE(autostart::removeEntry(QStringLiteral("zvk-update.desktop")));
    ASSERT_TRUE(autostart::writeEntry(QStringLiteral("zvk-update.desktop"),
                                      {QStringLiteral("ZVK Update"), {QStringLiteral("/x")}}));
    EXPECT_TRUE(QFile::exists(entryFile()));
    EXPECT_TRUE(autostart::removeEntry(QStringLiteral("zvk-update.desktop")));
    EXPECT_FALSE(QFile::exists(entryFile()));
}

TEST_F(Autostart, WhatCannotBeWrittenFails)
{
    QString error;
    // A control character would break the line.
    EXPECT_FALSE(autostart::writeEntry(QStringLiteral("zvk-update.desktop"),
                                       {QStringLiteral("ZVK Update"), {QStringLiteral("/x"), QStringLiteral("a\nb")}}, &error));
    EXPECT_FALSE(autostart::writeEntry(QStringLiteral("../escape.desktop"),
                                       {QStringLiteral("ZVK Update"), {QStringLiteral("/x")}}, &error));
    // The autostart folder cannot be made (a file stands in its place).
    QFile blocker(home_.file(QStringLiteral("autostart")));
    // Opening fails if a folder has this name, so this also shows that the two refused writes
    // above left no autostart folder behind.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(autostart::writeEntry(QStringLiteral("zvk-update.desktop"),
                                       {QStringLiteral("ZVK Update"), {QStringLiteral("/x")}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
