/*
 * Keeps the user's autostart entries as desktop files, each with a name and a command. writeEntry
 * checks the entry and turns the argument list into one Exec line with execValue; readEntry finds
 * that line again and parseExecValue splits it back into arguments. Two layers of escaping are
 * involved, the quoting of arguments and the backslash escapes of the file's strings: writing
 * applies them in that order and reading undoes them in reverse.
 */
#include "platform/autostart/autostart.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>

namespace autostart {

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

// A line break in a value would end its line and let the rest be read as another key.
bool hasControl(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// One argument quoted for Exec: inside double quotes '"', '`', '$' and '\' take a backslash;
// '%' is written "%%" so that it is no field code.
QString quoted(const QString &arg)
{
    // The quotes are added even where not needed, so an empty argument is written as "" and
    // survives the reading.
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The escapes of a string value of the file ("\s", "\n", "\t", "\r", "\\"); any other
// backslash stays as it is, for the quoting rules to read.
QString unescapeString(const QString &v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != QLatin1Char('\\') || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const QChar n = v[i + 1];
        if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else {
            // Only the backslash is copied; the next round reads the character after it, so \$
            // reaches parseExecValue unchanged.
            out += v[i];
            continue;
        }
        // Skips the second character of the pair; otherwise in \\n the second backslash would be
        // read again and make a line break with the n.
        ++i;
    }
    return out;
}

QString entryFile(const QString &fileName) { return QDir(folder()).filePath(fileName); }

} // namespace

QString folder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an empty one, as the folder would then depend on
    // the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString execValue(const QStringList &command)
{
    QStringList parts;
    for (const QString &a : command)
        parts << quoted(a);
    // The backslashes are doubled after the quoting, so those it added are covered too: a$b
    // becomes "a\$b" and then "a\\$b".
    return parts.join(QLatin1Char(' ')).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// Null for an unclosed quote or when no argument is left. For example, "app" -x %U gives app and
// -x, the lone code being dropped.
std::optional<QStringList> parseExecValue(const QString &value)
{
    const QString v = unescapeString(value);
    QStringList args;
    QString current;
    bool inArg = false;
    bool inQuotes = false;
    bool onlyCodes = true; // an argument made of field codes alone stands for nothing
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A closing quote ends the quoting, not the argument: "a"b is the single argument
                // ab.
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < v.size()
                       && QStringLiteral("\"`$\\").contains(v[i + 1])) {
                current += v[++i];
            } else if (c == QLatin1Char('%') && i + 1 < v.size() && v[i + 1] == QLatin1Char('%')) {
                current += v[++i];
            } else {
                // Inside quotes a single percent sign, or a backslash before a character not
                // listed above, is kept.
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg && !onlyCodes)
                args << current;
            current.clear();
            inArg = false;
            onlyCodes = true;
            continue;
        }
        inArg = true;
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            onlyCodes = false;
        } else if (c == QLatin1Char('%') && i + 1 < v.size()) {
            // "%%" is a percent sign; other field codes stand for nothing here.
            if (v[++i] == QLatin1Char('%')) {
                current += QLatin1Char('%');
                onlyCodes = false;
            }
        } else {
            current += c;
            onlyCodes = false;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last argument has no blank after it to close it in the loop.
    if (inArg && !onlyCodes)
        args << current;
    if (args.isEmpty())
        return std::nullopt;
    return args;
}

std::optional<Entry> readEntry(const QString &fileName)
{
    if (!fs::isPlainFileName(fileName))
        return std::nullopt;
    QFile f(entryFile(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An entry is a few lines; anything far larger is not one of ours.
    const QByteArray bytes = f.read(64 * 1024);
    Entry e;
    std::optional<QStringList> command;
    bool inGroup = false;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // A new heading ends the previous group, so an Exec in another group of the file is
            // not taken.
            inGroup = line.trimmed() == kGroup;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys must match whole, so Name[es] is passed over; of repeated keys the last one counts.
        if (key == QLatin1String("Exec"))
            command = parseExecValue(value);
        else if (key == QLatin1String("Name"))
            e.name = unescapeString(value);
    }
    if (!command)
        return std::nullopt;
    e.command = *command;
    return e;
}

bool writeEntry(const QString &fileName, const Entry &entry, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!fs::isPlainFileName(fileName))
        return fail(QStringLiteral("nombre de entrada no válido: ") + fileName);
    // Only the program must be non-empty; later arguments may be empty.
    if (entry.command.isEmpty() || entry.command.first().isEmpty())
        return fail(QStringLiteral("la entrada no tiene programa"));
    if (hasControl(entry.name))
        return fail(QStringLiteral("el nombre contiene caracteres de control"));
    for (const QString &a : entry.command)
        if (hasControl(a))
            return fail(QStringLiteral("la orden contiene caracteres de control"));
    // The folder is made after the checks, so a refused entry leaves the disk untouched.
    if (!QDir().mkpath(folder()))
        return fail(QStringLiteral("no se puede crear la carpeta ") + folder());
    // Backslashes in the name are doubled because readEntry unescapes it; otherwise one followed
    // by n would come back as a line break.
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=")
        + QString(entry.name).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        + QStringLiteral("\nExec=") + execValue(entry.command) + QLatin1Char('\n');
    return fs::writeFileAtomically(entryFile(fileName), text.toUtf8(), error);
}

bool removeEntry(const QString &fileName, QString *error)
{
    if (!fs::isPlainFileName(fileName)) {
        if (error)
            *error = QStringLiteral("nombre de entrada no válido: ") + fileName;
        return false;
    }
    QFile f(entryFile(fileName));
    // An entry that is not there counts as removed, so a second call succeeds as well.
    if (!f.exists() || f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace autostart
