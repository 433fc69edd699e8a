#pragma once
// The store of a control's properties that its window keeps: entries by name (names
// compared without regard to case), values of the plain kinds (numbers, texts, yes/no,
// fonts), an entry written only when its value differs from the default given with it,
// and a text form (a JSON object; fonts as objects with Name, Size, Bold, Italic, Underline,
// Strikethrough, Weight; colours may also be written "&HBBGGRR").
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace velnod {

class PropertyBag {
public:
    // The value stored under `name`, or `defaultValue` when there is none.
    QVariant read(const QString &name, const QVariant &defaultValue = QVariant()) const;
    // Stores the value, or drops the entry when the value equals `defaultValue`. Without a
    // default the value is always stored.
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue = QVariant());
    bool contains(const QString &name) const;
    void remove(const QString &name);
    // Names in the order they were first written.
    QStringList names() const;
    bool isEmpty() const { return entries_.empty(); }

    QString toText() const;
    // nullopt (with a reason) for text that is not such an object.
    static std::optional<PropertyBag> fromText(const QString &text, QString *error = nullptr);

    // Conversions of stored values, whichever form they were read in.
    static QFont fontOf(const QVariant &value, const QFont &fallback);
    static quint32 colourOf(const QVariant &value, quint32 fallback);

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    const Entry *find(const QString &name) const;
    std::vector<Entry> entries_;
};

} // namespace velnod
