/*
 * Resolves a column reference to its index, ignoring case and outer blanks: first as a whole name,
 * then split into table and column. The first match wins, and -1 means none.
 */
#include "platform/report/dataset.h"

namespace report {

namespace {
// Composes accents first, so "ó" matches whether stored as one character or as letter plus accent.
QString folded(const QString &s)
{
    return s.normalized(QString::NormalizationForm_C).toCaseFolded();
}
} // namespace

int DataSet::find(const QString &ref) const
{
    const QString want = folded(ref.trimmed());
    for (size_t i = 0; i < columns.size(); ++i)
        if (folded(columns[i].name) == want)
            return int(i);
    // The last dot splits, so "a.b.c" means column "c" of table "a.b"; a leading dot leaves no
    // table and finds nothing.
    const int dot = want.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return -1;
    const QString table = want.left(dot), column = want.mid(dot + 1);
    for (size_t i = 0; i < columns.size(); ++i)
        if (folded(columns[i].name) == column && folded(columns[i].table) == table)
            return int(i);
    // A statement that computes the column names no table for it.
    for (size_t i = 0; i < columns.size(); ++i)
        if (folded(columns[i].name) == column && columns[i].table.isEmpty())
            return int(i);
    return -1;
}

} // namespace report
