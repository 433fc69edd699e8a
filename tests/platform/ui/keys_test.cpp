/*
 * Checks the conversions between Qt's keys, modifiers and colours and the numbers Windows and
 * Visual Basic use for them.
 */
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"

#include <QKeyEvent>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Keys, WindowsKeyCodesOfTheSpanishKeyboard)
{
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_A, Qt::NoModifier), 65);
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_5, Qt::NoModifier), '5');
    // The modifier tells the two fives apart: the keypad one is 96 + 5 = 101, the main one keeps
    // its character code, 53.
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_5, Qt::KeypadModifier), 101);
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Plus, Qt::NoModifier), 187); // the main "+" key
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Plus, Qt::KeypadModifier), 107);
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Minus, Qt::KeypadModifier), 109);
    // On the Spanish keyboard "!" is Shift+1, so the symbol leads back to the key it is printed
    // on.
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Exclam, Qt::ShiftModifier), '1');
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Enter, Qt::KeypadModifier), 13);
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_F5, Qt::NoModifier), 116);
    EXPECT_EQ(ui::windowsKeyCode(Qt::Key_Delete, Qt::NoModifier), 46);
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ui::windowsKeyCode(&down), 40);
    EXPECT_EQ(ui::shiftState(down.modifiers()), 3);
    EXPECT_EQ(ui::shiftState(Qt::AltModifier), 4);
}

TEST(Colors, StoredColoursAndSystemColours)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    // Red is the lowest byte and blue the third.
    EXPECT_EQ(ui::vbColor(0xFF, palette), QColor(255, 0, 0));
    EXPECT_EQ(ui::vbColor(0xFF0000, palette), QColor(0, 0, 255));
    // The high bit marks a system colour; index 5, the window background, is read from the
    // palette's Base.
    EXPECT_EQ(ui::vbColor(0x80000005, palette), QColor(1, 2, 3));
    EXPECT_EQ(ui::toVbColor(QColor(0xE0, 0xE0, 0xE0)), 0xE0E0E0u);
    EXPECT_EQ(ui::toVbColor(QColor(0, 0, 255)), 0xFF0000u);
}
