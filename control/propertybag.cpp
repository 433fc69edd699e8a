/*
 * Keeps named values in a vector searched from the front, where names differing only in case meet
 * in one entry. Writing replaces, appends or drops an entry. toText turns the entries into a JSON
 * object, and fromText rebuilds a bag by passing each decoded value through write. The static
 * conversions then interpret a value whose form may have changed on the way, such as a colour held
 * as text.
 */
#include "control/propertybag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace velnod {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool equalValues(const QVariant &a, const QVariant &b)
{
    // Fonts, booleans and texts match only within their own type, so true is not 1 and "5" is not
    // 5. Other values are compared as numbers when both convert, so an int 5 equals the qint64 5
    // that fromJson yields.
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QFont || tb == QMetaType::QFont)
        return ta == tb && a.value<QFont>() == b.value<QFont>();
    if (ta == QMetaType::Bool || tb == QMetaType::Bool)
        return ta == tb && a.toBool() == b.toBool();
    if (ta == QMetaType::QString || tb == QMetaType::QString)
        return ta == tb && a.toString() == b.toString();
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a == b;
}

QJsonValue toJson(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QFont: {
        const QFont f = v.value<QFont>();
        QJsonObject o;
        o["Name"] = f.family();
        // A font sized in pixels gives -1 here, which fromJson ignores because it applies only
        // sizes above 0.
        o["Size"] = f.pointSizeF();
        o["Bold"] = f.bold();
        o["Italic"] = f.italic();
        o["Underline"] = f.underline();
        o["Strikethrough"] = f.strikeOut();
        o["Weight"] = int(f.weight()); // 100 to 900, 400 regular and 700 bold
        return o;
    }
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return v.toString();
    default: return QJsonValue::fromVariant(v);
    }
}

QVariant fromJson(const QJsonValue &j)
{
    if (j.isObject()) {
        const QJsonObject o = j.toObject();
        QFont f(o.value("Name").toString());
        const double size = o.value("Size").toDouble(0);
        if (size > 0)
            f.setPointSizeF(size);
        f.setBold(o.value("Bold").toBool());
        f.setItalic(o.value("Italic").toBool());
        f.setUnderline(o.value("Underline").toBool());
        f.setStrikeOut(o.value("Strikethrough").toBool());
        // setBold has just set the weight to normal or bold, so a finer weight must come after it:
        // Bold false with Weight 300 ends at 300.
        if (o.contains("Weight") && !o.value("Bold").toBool())
            f.setWeight(QFont::Weight(qBound(1, o.value("Weight").toInt(), 1000)));
        return f;
    }
    if (j.isDouble()) {
        const double d = j.toDouble();
        // JSON has a single number type, so 3.0 returns as the integer 3 while 2.5 stays a double.
        // Below 9.0e15 a double still holds whole numbers exactly.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QVariant(qint64(d));
        return d;
    }
    return j.toVariant();
}

} // namespace

const PropertyBag::Entry *PropertyBag::find(const QString &name) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&name](const Entry &e) { return sameName(e.name, name); });
    return it == entries_.end() ? nullptr : &*it;
}

QVariant PropertyBag::read(const QString &name, const QVariant &defaultValue) const
{
    const Entry *e = find(name);
    return e ? e->value : defaultValue;
}

void PropertyBag::write(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (defaultValue.isValid() && equalValues(value, defaultValue)) {
        remove(name);
        return;
    }
    // Replacing the value in place keeps the entry's position and the spelling of its first write.
    if (Entry *e = const_cast<Entry *>(find(name))) {
        e->value = value;
        return;
    }
    entries_.push_back({name, value});
}

bool PropertyBag::contains(const QString &name) const { return find(name) != nullptr; }

void PropertyBag::remove(const QString &name)
{
    std::erase_if(entries_, [&name](const Entry &e) { return sameName(e.name, name); });
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry &e : entries_)
        out << e.name;
    return out;
}

QString PropertyBag::toText() const
{
    QJsonObject o;
    for (const Entry &e : entries_)
        o[e.name] = toJson(e.value);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

std::optional<PropertyBag> PropertyBag::fromText(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("no es un objeto");
        return std::nullopt;
    }
    PropertyBag bag;
    const QJsonObject o = doc.object();
    // No default is passed, so nothing is dropped; of two keys differing only in case, the later
    // value wins.
    for (auto it = o.begin(); it != o.end(); ++it)
        bag.write(it.key(), fromJson(it.value()));
    return bag;
}

QFont PropertyBag::fontOf(const QVariant &value, const QFont &fallback)
{
    if (value.metaType().id() == QMetaType::QFont)
        return value.value<QFont>();
    return fallback;
}

quint32 PropertyBag::colourOf(const QVariant &value, quint32 fallback)
{
    if (value.metaType().id() == QMetaType::QString) {
        QString s = value.toString().trimmed();
        if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
            s = s.mid(2);
            if (s.endsWith(u'&'))
                s.chop(1);
            bool ok = false;
            // "&H0000FF&" is down to "0000FF" here and gives 255, red in 0x00BBGGRR order. Bad
            // digits or a value over 32 bits give the fallback.
            const quint32 v = s.toUInt(&ok, 16);
            return ok ? v : fallback;
        }
    }
    bool ok = false;
    // Read as 64 bits and then cut to 32, so a system colour kept as a signed number survives:
    // -2147483643 becomes 0x80000005.
    const qint64 v = value.toLongLong(&ok);
    return ok ? quint32(v) : fallback;
}

} // namespace velnod
