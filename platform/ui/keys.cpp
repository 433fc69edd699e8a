/*
 * Translates Qt keys into the Windows key codes and shift bits that the windows' key handlers
 * expect. The event overload passes its key and modifiers to the other one, which works out
 * letters, digits and function keys by arithmetic and looks up the rest in a switch. Qt names the
 * symbol typed rather than the key pressed, so the switch leads shifted and AltGr symbols back to
 * the Spanish key that carries them.
 */
#include "platform/ui/keys.h"

#include <QKeyEvent>

namespace ui {

int windowsKeyCode(const QKeyEvent *event)
{
    return windowsKeyCode(event->key(), event->modifiers());
}

int windowsKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt gives a keypad key and its main keyboard twin the same key value; only this modifier
    // tells them apart.
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    // Key_5 gives 96 + 5 = 101 on the keypad and 48 + 5 = 53 on the number row.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? int(vbKeyNumpad0) : int('0')) + (key - Qt::Key_0);
    // Both ranges run without gaps, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Qt reports Shift+Tab as Backtab; the handler learns of the Shift from shiftState().
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vbKeyMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Keypad operators, and the keys that carry the same symbols on the main keyboard.
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : vbKeyOemPlus;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : vbKeyOemPlus;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : vbKeyOemMinus;
    // The keypad's decimal key may type a point or a comma, so both give 110 there.
    case Qt::Key_Period: return keypad ? vbKeyDecimal : vbKeyOemPeriod;
    case Qt::Key_Comma: return keypad ? vbKeyDecimal : vbKeyOemComma;
    case Qt::Key_Slash: return keypad ? int(vbKeyDivide) : int('7');
    // Shifted and AltGr symbols of the Spanish number row.
    case Qt::Key_Exclam:
    // "!" is Shift+1 and "|" is AltGr+1, so both answer with the code of the "1" key.
    case Qt::Key_Bar: return '1';
    case Qt::Key_QuoteDbl:
    case Qt::Key_At: return '2';
    case Qt::Key_periodcentered:
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar:
    case Qt::Key_AsciiTilde: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_Ampersand:
    case Qt::Key_notsign: return '6';
    case Qt::Key_ParenLeft: return '8';
    case Qt::Key_ParenRight: return '9';
    case Qt::Key_Equal: return '0';
    // The other keys of the Spanish layout.
    case Qt::Key_Semicolon: return vbKeyOemComma;
    case Qt::Key_Colon: return vbKeyOemPeriod;
    case Qt::Key_Underscore: return vbKeyOemMinus;
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Circumflex:
    case Qt::Key_BracketLeft: return 186;
    case Qt::Key_Ccedilla:
    case Qt::Key_BraceRight: return 191;
    case Qt::Key_Ntilde: return 192;
    case Qt::Key_Apostrophe:
    case Qt::Key_Question: return 219;
    case Qt::Key_masculine:
    case Qt::Key_ordfeminine:
    case Qt::Key_Backslash: return 220;
    case Qt::Key_exclamdown:
    case Qt::Key_questiondown: return 221;
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Diaeresis:
    case Qt::Key_BraceLeft: return 222;
    case Qt::Key_Less:
    case Qt::Key_Greater: return 226;
    case Qt::Key_BracketRight: return vbKeyOemPlus;
    default: return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // The masks are separate bits: Shift with Ctrl gives 1 | 2 = 3. Other modifiers, such as the
    // keypad one, add nothing.
    return (modifiers & Qt::ShiftModifier ? vbShiftMask : 0)
        | (modifiers & Qt::ControlModifier ? vbCtrlMask : 0)
        | (modifiers & Qt::AltModifier ? vbAltMask : 0);
}

} // namespace ui
