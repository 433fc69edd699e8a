#include "common/settingsfile.h"

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file's lines, each with its own terminator, so that a rewrite keeps them as they were.
struct IniText {
    QStringList lines;
    QStringList endings;
    QString newline = QStringLiteral("\r\n"); // for lines this program adds

    static IniText parse(const QString &text)
    {
        IniText t;
        QStringView rest(text);
        bool first = true;
        while (!rest.isEmpty()) {
            const qsizetype nl = rest.indexOf(QLatin1Char('\n'));
            QStringView line = nl < 0 ? rest : rest.left(nl);
            QString ending;
            if (nl >= 0) {
                ending = QStringLiteral("\n");
                if (line.endsWith(QLatin1Char('\r'))) {
                    line.chop(1);
                    ending = QStringLiteral("\r\n");
                }
                if (first)
                    t.newline = ending;
                first = false;
            }
            t.lines << line.toString();
            t.endings << ending;
            rest = nl < 0 ? QStringView() : rest.mid(nl + 1);
        }
        return t;
    }

    QString join() const
    {
        QString out;
        for (qsizetype i = 0; i < lines.size(); ++i)
            out += lines[i] + endings[i];
        return out;
    }

    // The section name of a "[name]" line, or null when the line opens no section.
    static QString sectionOf(const QString &line)
    {
        const QString t = trimBlanks(line);
        if (!t.startsWith(QLatin1Char('[')))
            return {};
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        QString name = trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
        if (name.isNull())
            name = QStringLiteral("");
        return name;
    }

    // The key name of a "key=value" line, or null when the line holds no '='.
    static QString keyOf(const QString &line)
    {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {};
        QString key = trimBlanks(QStringView(line).left(eq));
        if (key.isNull())
            key = QStringLiteral("");
        return key;
    }

    // Index of the first line of the first section named `section` ("[...]" line), or -1.
    qsizetype findSection(const QString &section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString name = sectionOf(lines[i]);
            if (!name.isNull() && sameName(name, section))
                return i;
        }
        return -1;
    }

    // Index just past the section's last line (the next section's header, or the end).
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && sectionOf(lines[i]).isNull())
            ++i;
        return i;
    }

    qsizetype findKey(qsizetype header, const QString &key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const QString name = keyOf(lines[i]);
            if (!name.isNull() && sameName(name, key))
                return i;
        }
        return -1;
    }

    void insert(qsizetype at, const QString &line)
    {
        // A last line without a terminator gets one before anything follows it; after a lone
        // CR that is CRLF, so that the line reads back as it was, CR included.
        if (at == lines.size() && at > 0 && endings.last().isEmpty())
            endings.last() = lines.last().endsWith(QLatin1Char('\r')) ? QStringLiteral("\r\n") : newline;
        lines.insert(at, line);
        endings.insert(at, newline);
    }
};

QString iniPath(const QString &file)
{
    return fs::resolvePath(fs::fromWindowsPath(file));
}

QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The first `maxChars` characters, never splitting a character outside the 16-bit range.
QString cut(const QString &s, int maxChars)
{
    if (maxChars < 0)
        maxChars = 0;
    qsizetype i = 0;
    for (int n = 0; i < s.size() && n < maxChars; ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
}

QString oneLine(QString s)
{
    for (QChar &c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return s;
}

// Reads the whole regular file at `path`, and its mode. Only "not found" counts as no file
// (*exists false, nothing read); any other failure returns false. Asking first whether the
// file exists is not safe: the answer may be "no" for a moment while another program renames
// a new file over it.
bool readWhole(const QString &path, QByteArray *data, bool *exists, mode_t *mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *exists = false;
        return errno == ENOENT;
    }
    *exists = true;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    *mode = st.st_mode & 07777;
    char buffer[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            data->append(buffer, n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    ::close(fd);
    return ok;
}

// An advisory lock shared by every writer of one settings file, on a hidden file beside it
// (the settings file itself is replaced by each write, so it cannot carry the lock).
class WriteLock {
public:
    explicit WriteLock(const QString &path)
    {
        const QFileInfo info(path);
        const QString lockPath = info.absolutePath() + QStringLiteral("/.")
            + info.fileName().toLower() + QStringLiteral(".lock");
        fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            int rc;
            do {
                rc = ::flock(fd_, LOCK_EX);
            } while (rc != 0 && errno == EINTR);
            if (rc != 0) {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    ~WriteLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace

QString LeerIni(const QString &file, const QString &section, const QString &key,
                const QString &defecto, int maxChars)
{
    QFile f(iniPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return cut(defecto, maxChars);
    const IniText ini = IniText::parse(text::decodeUtf8OrWindows1252(f.readAll()));
    const qsizetype header = ini.findSection(section);
    const qsizetype line = header < 0 ? -1 : ini.findKey(header, key);
    if (line < 0)
        return cut(defecto, maxChars);
    const QString &text = ini.lines[line];
    const QString value = trimBlanks(QStringView(text).mid(text.indexOf(QLatin1Char('=')) + 1));
    return cut(unquote(value), maxChars);
}

bool GrabarIni(const QString &file, const QString &section, const QString &key,
               const QString &value)
{
    const QString sectionName = oneLine(section);
    const QString keyName = oneLine(key);
    const QString entry = keyName + QLatin1Char('=') + oneLine(value);

    // Through links, the real file: its lock is the one every writer takes, and the
    // replacement must replace it, not the link.
    const QString path = fs::realFilePath(iniPath(file));
    const WriteLock lock(path);
    if (!lock.held())
        return false;
    // Read again under the lock: another program may have written since.
    QByteArray bytes;
    bool exists = false;
    mode_t mode = 0;
    if (!readWhole(path, &bytes, &exists, &mode))
        return false;
    const QString before = text::decodeUtf8OrWindows1252(bytes);
    IniText ini = IniText::parse(before);
    const qsizetype header = ini.findSection(sectionName);
    if (header < 0) {
        ini.insert(ini.lines.size(), QLatin1Char('[') + sectionName + QLatin1Char(']'));
        ini.insert(ini.lines.size(), entry);
    } else if (const qsizetype line = ini.findKey(header, keyName); line >= 0) {
        // The key keeps the spelling it has in the file.
        ini.lines[line] = ini.keyOf(ini.lines[line]) + QLatin1Char('=') + oneLine(value);
    } else {
        // After the section's last entry, before the blank lines that separate it.
        qsizetype at = ini.sectionEnd(header);
        while (at > header + 1 && trimBlanks(ini.lines[at - 1]).isEmpty())
            --at;
        ini.insert(at, entry);
    }
    const QString after = ini.join();
    if (after == before && exists)
        return true;
    if (!fs::writeFileAtomically(path, after.toUtf8()))
        return false;
    // The new file keeps the mode of the one it replaced, whoever may read it.
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (exists && ::stat(name.constData(), &st) == 0 && (st.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
    return true;
}
