/*
 * Writes rows of text and number cells to an OOXML workbook with libxlsxwriter. reserveBeside()
 * creates an empty file in the target's folder, write() has the library fill it, gives it the mode
 * of a file it replaces, and renames it over the target. Once the name is reserved, each failure
 * in write() removes that file before returning, and a new exit has to do the same.
 */
#include "platform/sheet/workbook.h"

#include "platform/text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Reads errno, so it has to be called before anything else that may change it.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A new empty file of a name of our own beside `target`, created as the program creates any
// file (0666 less the umask), so that the workbook renamed over the target has that mode.
QString reserveBeside(const QFileInfo &target, QString *error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random number is padded to eight hexadecimal digits: for "lista.xlsx" and 31 the
        // name is ".lista.xlsx.0000001f".
        const QString name = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // O_EXCL makes the call fail on a name already taken instead of opening that file.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name already taken is worth another try; a missing folder or denied permission
        // would fail the same way each time.
        if (errno != EEXIST) {
            fail(error, systemReason());
            return {};
        }
    }
    fail(error, QStringLiteral("no se puede crear un fichero temporal"));
    return {};
}

} // namespace

bool Workbook::write(const QString &path, const std::vector<Row> &rows, QString *error)
{
    const QFileInfo target(path);
    const QString temporary = reserveBeside(target, error);
    // reserveBeside() has already filled in the error.
    if (temporary.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(temporary);
    QTemporaryDir work; // libxlsxwriter's own temporary files
    if (!work.isValid()) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("no hay carpeta temporal"));
    }
    const QByteArray tmp = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("no se puede crear el libro"));
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    // The format belongs to the workbook and is freed with it by workbook_close().
    lxw_format *twoDecimals = workbook_add_format(wb);
    format_set_num_format(twoDecimals, "#,##0.00");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Cell &cell = rows[r][c];
            // Tests whether there is a number, not its value, so 0 is written as 0.00. A cell with
            // both a number and a text shows the number.
            if (cell.numero)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *cell.numero, twoDecimals);
            else if (!cell.texto.isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                       text::blankControls(cell.texto).toUtf8().constData(), nullptr);
        }
    // The file is written here, and the workbook is freed whether or not that works.
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return fail(error, QString::fromUtf8(lxw_strerror(result)));
    }
    // A file replaced keeps its mode.
    const QByteArray destination = QFile::encodeName(target.absoluteFilePath());
    struct stat previous;
    // For a new target stat() fails and the reserved file keeps the mode it was created with. The
    // mask drops the file type and keeps the permission bits: 0100640 gives 0640. This comes
    // before the rename, so the target does not appear under its name with a different mode.
    if (::stat(destination.constData(), &previous) == 0 && S_ISREG(previous.st_mode))
        ::chmod(file.constData(), previous.st_mode & 07777);
    if (std::rename(file.constData(), destination.constData()) != 0) {
        // Saved before the removal, which may change errno.
        const QString reason = systemReason();
        QFile::remove(temporary);
        return fail(error, reason);
    }
    return true;
}

} // namespace sheet
