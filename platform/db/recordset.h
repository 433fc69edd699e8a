#pragma once
// Query results, read completely before the query returns, so no statement stays open.
// Columns are found by index or by name without regard to case (accented names too).
#include "platform/db/schema.h"
#include "platform/db/value.h"

#include <QHash>

#include <memory>
#include <vector>

namespace db {

struct Column {
    QString name;         // as the result names it (the alias, when there is one)
    QString declaredType; // "" for expressions
    QString table;        // the table it comes from, "" for expressions
    QString origin;       // the column it comes from, "" for expressions
    ColumnType type;
};

// The columns of a result, shared by its rows.
class Header {
public:
    explicit Header(std::vector<Column> columns);
    int size() const { return int(columns_.size()); }
    const Column &at(int i) const { return columns_[size_t(i)]; }
    // The index of a column name (first of equal names), -1 when there is none.
    int indexOf(QStringView name) const;

private:
    std::vector<Column> columns_;
    QHash<QString, int> byName_;
};

class Row {
public:
    Row(std::shared_ptr<const Header> header, std::vector<Value> values);

    int size() const { return int(values_.size()); }
    const Header &header() const { return *header_; }

    // By index or name; a name or index the row does not have throws Error 3265.
    const Value &value(int column) const;
    const Value &value(QStringView column) const;
    const Value &value(const QString &column) const { return value(QStringView(column)); }
    const Value &value(const char *column) const { return value(QString::fromUtf8(column)); }
    bool has(QStringView column) const { return header_->indexOf(column) >= 0; }

    template <class Key>
    bool isNull(Key c) const { return value(c).isNull(); }
    template <class Key>
    QString text(Key c) const { return value(c).toText(); }
    template <class Key>
    std::int64_t integer(Key c) const { return value(c).toInteger(); }
    template <class Key>
    double real(Key c) const { return value(c).toReal(); }
    template <class Key>
    Money money(Key c) const { return value(c).toMoney(); }
    template <class Key>
    bool logical(Key c) const { return value(c).toLogical(); }
    template <class Key>
    QDate date(Key c) const { return value(c).toDate(); }
    template <class Key>
    QDateTime dateTime(Key c) const { return value(c).toDateTime(); }
    // The value in the C++ type of the column's kind (Money for currency, bool for logical,
    // QDate/QDateTime for dates ...); the stored type for expressions; invalid when null.
    QVariant typed(int column) const;
    QVariant typed(QStringView column) const { return typed(index(column)); }
    QVariant typed(const QString &column) const { return typed(index(column)); }
    QVariant typed(const char *column) const { return typed(QString::fromUtf8(column)); }

private:
    friend class Database; // refills one row for each row of a result read one at a time
    int index(QStringView column) const;
    std::shared_ptr<const Header> header_;
    std::vector<Value> values_;
};

class RecordSet {
public:
    RecordSet() : header_(std::make_shared<Header>(std::vector<Column>{})) {}
    RecordSet(std::shared_ptr<const Header> header, std::vector<Row> rows)
        : header_(std::move(header)), rows_(std::move(rows))
    {
    }

    const Header &header() const { return *header_; }
    const std::shared_ptr<const Header> &sharedHeader() const { return header_; }
    int columnCount() const { return header_->size(); }
    const Column &column(int i) const { return header_->at(i); }
    int columnIndex(QStringView name) const { return header_->indexOf(name); }

    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // A row index outside the set throws Error 3021.
    const Row &at(int i) const;
    const Row &operator[](int i) const { return at(i); }
    const Row &first() const { return at(0); }
    const Row &last() const { return at(size() - 1); }
    std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
    std::vector<Row>::const_iterator end() const { return rows_.end(); }

private:
    std::shared_ptr<const Header> header_;
    std::vector<Row> rows_;
};

} // namespace db
