/*
 * Plays a script of keys on the core in the order a real keyboard gives: key-down, the character
 * if there is one, then key-up, keeping the last key's result.
 */
#include "tests/control/corehost.h"

#include <QHash>

namespace test {

short typeKeys(velnod::Core &core, const QString &script)
{
    static const QHash<QString, short> keys = {
        {"Left", 37}, {"Right", 39}, {"Home", 36}, {"End", 35}, {"Del", 46},
        {"BS", 8},    {"Ins", 45},   {"Up", 38},   {"Down", 40}, {"Enter", 13},
        {"Esc", 27},  {"PgUp", 33},  {"F2", 113},
    };
    short last = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'{') {
            const qsizetype end = script.indexOf(u'}', i);
            QString name = script.mid(i + 1, end - i - 1);
            i = end;
            const bool shift = name.startsWith(u'+');
            if (shift)
                name.remove(0, 1);
            // A name absent from the table yields code 0, which is sent all the same.
            const short code = keys.value(name);
            last = core.keyDown(code, shift ? 1 : 0);
            // Keys with a character of their own send it after the key-down.
            if (code == 8 || code == 13 || code == 27)
                last = core.keyPress(code);
            core.keyUp(code, shift ? 1 : 0);
        } else {
            const QChar c = script[i];
            // Letters press their uppercase code, so a and A both send 65; punctuation and blanks
            // share one code.
            const short code = c.isLetterOrNumber() ? short(c.toUpper().unicode()) : short(0xBD);
            core.keyDown(code, 0);
            last = core.keyPress(short(c.unicode()));
            core.keyUp(code, 0);
        }
    }
    return last;
}

} // namespace test
