/*
 * Writes rows of strings to an OOXML workbook with libxlsxwriter. write() reserves a temporary
 * name beside the target, lets the library fill that file, and renames it over the target only
 * after the workbook has closed without error.
 */
#include "platform/sheet/textworkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sheet {

namespace {
// Returns false in every case, so a caller can report and leave in one statement; the error
// pointer may be null.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool TextWorkbook::write(const QString &path, const std::vector<QStringList> &rows, QString *error)
{
    const QFileInfo target(path);
    // A name of our own in the target's folder, so that the rename stays on one file system.
    QTemporaryFile reserved(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!reserved.open())
        return fail(error, reserved.errorString());
    reserved.setAutoRemove(false); // removed below on failure, renamed on success
    const QString temporary = reserved.fileName();
    // Only the name is wanted: the library opens the file itself by that name.
    reserved.close();
    QTemporaryDir work; // libxlsxwriter's own temporary files
    if (!work.isValid())
        return fail(error, QStringLiteral("no hay carpeta temporal"));
    const QByteArray tmp = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char *>(tmp.constData());
    const QByteArray file = QFile::encodeName(temporary);
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("no se puede crear el libro"));
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    // Skipping an empty text does not shift the others: "a", "", "c" fill columns A and C.
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
    // Closing is what writes the file, and it frees the workbook even on failure, so wb must not
    // be used after it.
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return fail(error, QString::fromUtf8(lxw_strerror(result)));
    }
    if (std::rename(file.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        // The reason is taken before the file is removed, since that call may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return fail(error, reason);
    }
    return true;
}

} // namespace sheet
