/*
 * Appends a timestamped line to the log, opening and closing the file within the call, so no
 * handle is held between entries. The text is cleaned and encoded before the file is touched.
 */
#include "billing/data/programlog.h"

#include "platform/fs/programdir.h"
#include "platform/ui/clock.h"

#include <QFile>

void EscribirLog(const QString &texto)
{
    QString text = texto;
    for (QChar &c : text) {
        // Covers CR, LF and tab as well as the Unicode line and paragraph separators, which could
        // otherwise break the entry in two.
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line
            || cat == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    const QString line = ui::now().toString(QStringLiteral("dd/MM/yyyy | HH:mm:ss | ")) + text
        + QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();

    QFile file(fs::programFile(QStringLiteral("BRENOVIA.LOG")));
    // Unbuffered: the line goes out in one append, whole, beside other writers.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw LogError(QStringLiteral("No se puede abrir el fichero de registro %1: %2")
                           .arg(file.fileName(), file.errorString()));
    // A short write counts as a failure too, though part of the line may then already be in the
    // file.
    if (file.write(bytes) != bytes.size())
        throw LogError(QStringLiteral("No se puede escribir en el fichero de registro %1: %2")
                           .arg(file.fileName(), file.errorString()));
    file.close();
}
