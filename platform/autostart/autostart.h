#pragma once
// Programs started at logon: the user's XDG autostart entries, one ".desktop" file each in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset).
//
//   autostart::writeEntry("zvk-update.desktop", {"ZVK Update", {program, "ZVKFACTURACION|LIVE"}});
//   if (const auto e = autostart::readEntry("zvk-update.desktop")) ... e->command ...
//   autostart::removeEntry("zvk-update.desktop");
//
// The command is a list of arguments, the program first. It is written as the entry's Exec
// line with every argument quoted and escaped as desktop entry files require
// (blanks, "|", "$", "\" and "%" in an argument stay part of it), and read back to the same
// list.
#include <QString>
#include <QStringList>

#include <optional>

namespace autostart {

struct Entry {
    QString name;        // shown to the user ("Name")
    QStringList command; // program and arguments ("Exec")
};

// The folder of the autostart entries.
QString folder();

// Reads the entry `fileName` of the autostart folder; nothing when the file is missing,
// unreadable or has no Exec line that parses.
std::optional<Entry> readEntry(const QString &fileName);

// Writes the entry (creating the folder), replacing the file atomically. False, with the
// reason in *error, when the folder or the file cannot be written or an argument holds a
// control character (it could not stay on the line).
bool writeEntry(const QString &fileName, const Entry &entry, QString *error = nullptr);

// Removes the entry; true when it is gone afterwards (also when it never existed).
bool removeEntry(const QString &fileName, QString *error = nullptr);

// The Exec value of `command` as it stands in the file (quoted, then escaped as a string
// value), and its reading back. A value that does not parse (an open quote) gives nothing.
QString execValue(const QStringList &command);
std::optional<QStringList> parseExecValue(const QString &value);

} // namespace autostart
