#pragma once
#include "platform/db/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <variant>

namespace report {

// What a value of the report's data is.
enum class ValueKind { Null, Text, Integer, Real, Money, Date, DateTime, Logical };

// One datum of a report row, of a summary or of a comparison.
class Value {
public:
    Value() = default;
    static Value text(const QString &s) { return Value(Storage(s)); }
    static Value integer(qint64 v) { return Value(Storage(v)); }
    static Value real(double v) { return Value(Storage(v)); }
    static Value money(db::Money m) { return Value(Storage(m)); }
    static Value date(const QDate &d) { return d.isValid() ? Value(Storage(d)) : Value(); }
    static Value dateTime(const QDateTime &d) { return d.isValid() ? Value(Storage(d)) : Value(); }
    static Value logical(bool b) { return Value(Storage(b)); }

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    QString toText() const { return std::get<QString>(data_); }
    qint64 toInteger() const { return std::get<qint64>(data_); }
    double toReal() const { return std::get<double>(data_); }
    db::Money toMoney() const { return std::get<db::Money>(data_); }
    QDate toDate() const { return std::get<QDate>(data_); }
    QDateTime toDateTime() const { return std::get<QDateTime>(data_); }
    bool toLogical() const { return std::get<bool>(data_); }

    // Any numeric kind as a plain number (0 for the others).
    double asDouble() const;
    // Unformatted text of the value, as a list shows it: "" for null, numbers with a
    // decimal point, dates ISO. Used for stored reports and for comparisons of text.
    QString raw() const;

    bool operator==(const Value &o) const { return data_ == o.data_; }

    // Ordering of two values of the report (group sorting, min and max): null first,
    // numbers by value, text in Spanish order without regard to case, dates in time order.
    static int compare(const Value &a, const Value &b);

private:
    using Storage = std::variant<std::monostate, QString, qint64, double, db::Money, QDate,
                                 QDateTime, bool>;
    explicit Value(Storage s) : data_(std::move(s)) {}
    Storage data_;
};

} // namespace report
