#pragma once
// The three registry operations the update service uses, for its start-with-the-system
// value, over the user's autostart entries (platform/autostart):
//
//   cQueryReg reg;
//   const QString run = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\");
//   reg.SetReg(run, "ZVK Update", "\"/opt/zvk/tosvari\" ZVKFACTURACION|LIVE", 1, true);
//   reg.GetRegString(run, "ZVK Update");   // "" when there is no such value
//   reg.DeleteKey(run, "ZVK Update");
//
// Only the start-up key "...\CurrentVersion\Run" exists (under any root, named in full or
// short: "HKLM\", "HKCU\"; a trailing "\" or none). A value is one entry named after the
// value ("ZVK Update" is "zvk-update.desktop"); its data is a command line: the program
// (in double quotes when it holds blanks) and, after one blank, the rest as one argument.
// Results: 0 when done, else a system error code (2 no such key or value, 5 not written,
// 87 a data type other than text).
#include <QString>

namespace updater {

class cQueryReg {
public:
    static constexpr long kHecho = 0;
    static constexpr long kNoExiste = 2;
    static constexpr long kAccesoDenegado = 5;
    static constexpr long kParametroIncorrecto = 87;

    // The value's data as a command line ("\"program\" argument"), or "".
    QString GetRegString(const QString &sKey, const QString &sValue = {}) const;
    // Writes a text value (types 1 and 2), creating the key's folder when `bCreateKey`.
    long SetReg(const QString &sKey, const QString &sName, const QString &vValue, long RegDataType = 1,
                bool bCreateKey = true) const;
    // Deletes the value `sValue`; deleting the start-up key itself (empty `sValue`) is
    // refused.
    long DeleteKey(const QString &sKey, const QString &sValue = {}) const;

    // The entry file of a value name; "" for a name that cannot be one.
    static QString ArchivoDeValor(const QString &sValue);
};

} // namespace updater
