/*
 * Maps registry-style calls on the start-up key to desktop entry files in the user's autostart
 * folder. The calls share the same two steps: the key text must pass esClaveDeInicio, and
 * ArchivoDeValor turns the value name into the file name that the autostart functions read, write
 * or remove. SetReg splits a command line into program and argument, and GetRegString joins them
 * again. No state is kept between calls.
 */
#include "updater/cqueryreg.h"

#include "platform/autostart/autostart.h"
#include "platform/text/strings.h"

#include <QDir>
#include <QFileInfo>

namespace updater {

namespace {

// Whether a key text names the start-up key.
bool esClaveDeInicio(const QString &sKey)
{
    QString clave = text::upper(text::trim(sKey));
    // One trailing backslash is dropped; with two, the last comparison fails and the key counts as
    // unknown.
    if (clave.endsWith(QLatin1Char('\\')))
        clave.chop(1);
    const qsizetype barra = clave.indexOf(QLatin1Char('\\'));
    if (barra < 0)
        return false;
    const QString raiz = clave.left(barra);
    const bool raizValida = raiz == QLatin1String("HKEY_LOCAL_MACHINE") || raiz == QLatin1String("HKLM")
        || raiz == QLatin1String("HKEY_CURRENT_USER") || raiz == QLatin1String("HKCU");
    return raizValida && clave.mid(barra + 1) == QLatin1String("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN");
}

} // namespace

// Each run of characters other than a-z and 0-9 becomes one hyphen, added once the next kept
// character arrives, so none leads or trails: " ZVK  Update!" gives "zvk-update.desktop".
// "ZVK_Update" gives the same file, so both names are one value.
QString cQueryReg::ArchivoDeValor(const QString &sValue)
{
    QString nombre;
    bool guion = false;
    for (const QChar c : sValue.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            if (guion && !nombre.isEmpty())
                nombre += QLatin1Char('-');
            nombre += c;
            guion = false;
        } else {
            guion = true;
        }
    }
    return nombre.isEmpty() ? QString() : nombre + QStringLiteral(".desktop");
}

QString cQueryReg::GetRegString(const QString &sKey, const QString &sValue) const
{
    const QString archivo = ArchivoDeValor(sValue);
    if (!esClaveDeInicio(sKey) || archivo.isEmpty())
        return {};
    const std::optional<autostart::Entry> entrada = autostart::readEntry(archivo);
    if (!entrada)
        return {};
    // The program comes back quoted even if it was set without quotes: tool LIVE reads as "tool"
    // LIVE.
    QString linea = QLatin1Char('"') + entrada->command.first() + QLatin1Char('"');
    if (entrada->command.size() > 1)
        linea += QLatin1Char(' ') + entrada->command.mid(1).join(QLatin1Char(' '));
    return linea;
}

long cQueryReg::SetReg(const QString &sKey, const QString &sName, const QString &vValue, long RegDataType,
                       bool bCreateKey) const
{
    const QString archivo = ArchivoDeValor(sName);
    if (!esClaveDeInicio(sKey))
        return kNoExiste;
    if (archivo.isEmpty() || (RegDataType != 1 && RegDataType != 2))
        return kParametroIncorrecto;
    if (!bCreateKey && !QFileInfo(autostart::folder()).isDir())
        return kNoExiste;
    QString programa;
    QString resto;
    if (vValue.startsWith(QLatin1Char('"'))) {
        // Searching from 1 skips the opening quote. "/opt/my app/t" A B gives the program /opt/my
        // app/t and the single argument A B.
        const qsizetype cierre = vValue.indexOf(QLatin1Char('"'), 1);
        if (cierre < 0)
            return kParametroIncorrecto;
        programa = vValue.mid(1, cierre - 1);
        resto = vValue.mid(cierre + 1);
        if (resto.startsWith(QLatin1Char(' ')))
            resto.remove(0, 1);
    } else {
        const qsizetype blanco = vValue.indexOf(QLatin1Char(' '));
        programa = blanco < 0 ? vValue : vValue.left(blanco);
        resto = blanco < 0 ? QString() : vValue.mid(blanco + 1);
    }
    // Reached by an empty value, by "" and by an unquoted value that starts with a blank.
    if (programa.isEmpty())
        return kParametroIncorrecto;
    QStringList orden{programa};
    if (!resto.isEmpty())
        orden << resto;
    return autostart::writeEntry(archivo, {sName, orden}) ? kHecho : kAccesoDenegado;
}

long cQueryReg::DeleteKey(const QString &sKey, const QString &sValue) const
{
    if (!esClaveDeInicio(sKey))
        return kNoExiste;
    if (sValue.isEmpty())
        return kAccesoDenegado;
    // The file is looked for first so that a missing value returns 2 and a failed removal returns
    // 5.
    const QString archivo = ArchivoDeValor(sValue);
    if (archivo.isEmpty() || !QFileInfo::exists(QDir(autostart::folder()).filePath(archivo)))
        return kNoExiste;
    return autostart::removeEntry(archivo) ? kHecho : kAccesoDenegado;
}

} // namespace updater
