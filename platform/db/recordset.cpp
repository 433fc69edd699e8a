/*
 * Gives access to the columns and rows of a query result by position or by name, throwing an error
 * for one that is not there. Names go through the header's hash of case-folded names to a
 * position, which then picks the value from the row. Row::typed chooses the C++ type from the
 * column's kind.
 */
#include "platform/db/recordset.h"

namespace db {

namespace {

// Stored and sought names must both pass through this folding, or lookups would miss.
QString key(QStringView name)
{
    return name.toString().toCaseFolded();
}

} // namespace

Header::Header(std::vector<Column> columns) : columns_(std::move(columns))
{
    for (int i = 0; i < int(columns_.size()); ++i) {
        const QString k = key(columns_[size_t(i)].name);
        // Inserting again would replace the entry, and the last of equal names would win.
        if (!byName_.contains(k))
            byName_.insert(k, i);
    }
}

int Header::indexOf(QStringView name) const
{
    return byName_.value(key(name), -1);
}

Row::Row(std::shared_ptr<const Header> header, std::vector<Value> values)
    : header_(std::move(header)), values_(std::move(values))
{
}

int Row::index(QStringView column) const
{
    const int i = header_->indexOf(column);
    if (i < 0)
        throw Error(Error::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección: ")
                                             + column.toString());
    return i;
}

const Value &Row::value(int column) const
{
    if (column < 0 || column >= size())
        throw Error(Error::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección: ")
                                             + QString::number(column));
    return values_[size_t(column)];
}

const Value &Row::value(QStringView column) const
{
    // The position comes from the header, so the row must hold a value for each of its columns.
    return values_[size_t(index(column))];
}

QVariant Row::typed(int column) const
{
    const Value &v = value(column);
    if (v.isNull())
        return {};
    switch (header_->at(column).type.kind) {
    case ColumnKind::Counter:
    case ColumnKind::Long:
        return QVariant::fromValue(qint64(v.toInteger()));
    case ColumnKind::Integer:
        return QVariant::fromValue(int(v.toInteger()));
    case ColumnKind::Single:
        return v.toReal();
    case ColumnKind::Currency:
        return QVariant::fromValue(v.toMoney());
    case ColumnKind::Logical:
        return v.toLogical();
    case ColumnKind::Date: {
        // The length tells the two forms apart: "YYYY-MM-DD" has 10 characters, and anything
        // longer carries a time.
        const QString t = v.toText();
        if (t.size() > 10)
            return v.toDateTime();
        return v.toDate();
    }
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return v.toText();
    case ColumnKind::Other:
        break;
    }
    return v.toVariant();
}

const Row &RecordSet::at(int i) const
{
    // first() and last() on an empty set end here too, with indexes 0 and -1.
    if (i < 0 || i >= size())
        throw Error(Error::NoCurrentRow, QStringLiteral("No hay ningún registro activo."));
    return rows_[size_t(i)];
}

} // namespace db
