#pragma once
// One value as the database holds it: null, integer, real, text or blob. Values bound to a
// statement are built from the program's types, which map onto the stored forms:
// yes/no → -1/0, Money → real, QDate → "YYYY-MM-DD", QDateTime → "YYYY-MM-DD HH:MM:SS".
#include "platform/db/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <variant>

namespace db {

class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T v) : data_(std::int64_t(v))
    {
    }
    Value(bool yes) : data_(std::int64_t(yes ? -1 : 0)) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(double(v)) {}
    Value(Money m) : data_(m.toDouble()) {}
    Value(const QString &text) : data_(text) {}
    Value(const char *utf8) : data_(QString::fromUtf8(utf8)) {}
    Value(QLatin1StringView text) : data_(QString(text)) {}
    Value(const QByteArray &blob) : data_(blob) {}
    // Invalid dates and times are null.
    Value(const QDate &date);
    Value(const QDateTime &dateTime);
    // A QVariant of any of the types above (null and invalid variants are null).
    static Value fromVariant(const QVariant &v);

    Type type() const { return Type(data_.index()); }
    bool isNull() const { return data_.index() == 0; }

    // Conversions used by the typed accessors of a row; null reads as 0, "", invalid date.
    // Reals read as integers round half to even; text reads as a number when it is one.
    std::int64_t toInteger() const;
    double toReal() const;
    QString toText() const;
    // Reals round to the nearest ten-thousandth.
    Money toMoney() const;
    bool toLogical() const; // any non-zero number is yes
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;
    // The stored value as a QVariant of its stored type (null → invalid QVariant).
    QVariant toVariant() const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    friend class Binder;
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> data_;
};

// The stored text form of dates.
QString dateText(const QDate &date);
QString dateTimeText(const QDateTime &dateTime);

} // namespace db
