#pragma once
// Key codes and shift states as the windows' key handlers know them (Windows virtual-key
// codes; Shift 1, Ctrl 2, Alt 4), from Qt's key events. Keys of the Spanish layout map to
// the codes they have there: the main "+" key is the OEM-plus key (187), the keypad keys
// have codes of their own (numbers 96 to 105, "*" 106, "+" 107, "-" 109, decimal 110, "/" 111).
#include <Qt>

class QKeyEvent;

namespace ui {

enum VirtualKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF3 = 114,
    vbKeyF9 = 120,
    vbKeyF12 = 123,
    vbKeyOemPlus = 187,
    vbKeyOemComma = 188,
    vbKeyOemMinus = 189,
    vbKeyOemPeriod = 190,
};

enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a key event; 0 for a key without one.
int windowsKeyCode(const QKeyEvent *event);
int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace ui
