// The Velnod widget offscreen: measurements, what it paints, keys, mouse and focus in a
// real dialog.
#include "control/windows/velnod.h"
#include "tests/support/scripted.h"

#include "platform/ui/colors.h"

#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velnod;

namespace {

// Builds Velnod widgets from literal property bags and checks them from outside: the geometry
// core() reports in twips, the pixels of their drawing, the signals they emit and where the focus
// ends up. The bag helper feeds Velnod::create, while the pixel helpers turn twips into image
// rectangles and search them for a colour or for dark ink. One fixture offers a bare window that a
// test shows and activates itself when it needs focus. The other shows a dialog of two fields and
// two buttons and gives the first field the focus before the test body runs, so spies made in the
// body miss that first entry.
PropertyBag bagOf(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    PropertyBag bag;
    for (const auto &[name, value] : entries)
        bag.write(QString::fromLatin1(name), value);
    return bag;
}

// Pixels of the drawing inside a rectangle given in twips of the field.
QRect cellRect(const Velnod &f, double left, double width)
{
    // The left edge and the top are rounded to the nearest pixel, while the width and height are
    // cut down. At 15 twips a pixel, a cell at 190 twips starts at pixel 13 (12.67 rounded) and
    // its 120 twips cover 8 pixels.
    const double ps = f.core().pixelSize();
    return QRect(int(std::floor(left / ps + 0.5)), int(std::floor(f.core().textTop() / ps + 0.5)),
                 int(width / ps), int(f.core().charHeight() / ps));
}

// The tolerance is the sum of the three channel differences, not a limit for each: against pure
// red, (230, 10, 5) differs by 25 + 10 + 5 = 40 and still matches. The rectangle is clipped to the
// image, so one that lies wholly outside gives false.
bool contains(const QImage &image, const QRect &r, const QColor &colour, int tolerance = 40)
{
    for (int y = qMax(0, r.top()); y <= qMin(image.height() - 1, r.bottom()); ++y)
        for (int x = qMax(0, r.left()); x <= qMin(image.width() - 1, r.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                    + qAbs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

// Columns of the rectangle that hold a pixel darker than the background.
std::pair<int, int> inkColumns(const QImage &image, const QRect &r)
{
    // Both stay at -1 when the rectangle holds no ink, which callers use to tell an empty drawing
    // from text at column 0.
    int first = -1, last = -1;
    for (int x = qMax(0, r.left()); x <= qMin(image.width() - 1, r.right()); ++x)
        for (int y = qMax(0, r.top()); y <= qMin(image.height() - 1, r.bottom()); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel is enough to count the column, so the scan goes on with the next
                // one.
                break;
            }
    return {first, last};
}

class Widget : public test::ScriptedTest {
protected:
    // Belongs to the fixture and so outlives the test body: a Velnod on the stack is destroyed
    // first and leaves its parent, which then has nothing to delete twice.
    QWidget window;
};

TEST_F(Widget, FixedFontCellsInWholePixels)
{
    Velnod f(&window);
    // 1440 twips to the inch over 96 pixels to the inch gives 15, the factor behind the other
    // pixel figures in these tests.
    EXPECT_EQ(f.core().pixelSize(), 15);
    EXPECT_EQ(f.core().charWidth(), 120); // Courier New metrics: 8 × 16 pixels at 10.5 points
    EXPECT_EQ(f.core().charHeight(), 240);
    // A new control takes the length its width allows and its name as caption.
    Velnod named(&window, "Velnod1");
    EXPECT_EQ(named.caption(), "Velnod1");
    EXPECT_EQ(named.align(), LabelLeft);
    const double label = named.lateralLabelWidth();
    // The conversion drops a part of a cell: a label of 1200 twips would leave 3615 - 1200 - 120 =
    // 2295 twips, which is 19 characters.
    EXPECT_EQ(named.length(), int((3615 - label - 120) / 120));
}

TEST_F(Widget, LayoutInTwipsAndPixels)
{
    // The rectangle is in twips although it is a QRect: 120 / 15 puts the widget at pixel 8, and
    // 285 / 15 makes it 19 pixels high.
    Velnod *f = Velnod::create(&window, QRect(120, 120, 1000, 285),
                               bagOf({{"DataType", dtDate}, {"Align", LabelLeft}, {"LateralLabelWidth", 1200}}));
    // The 1000 twips asked for are not kept. The result is the label's 1200 plus 1320 for the
    // rest, and 2520 / 15 gives the 168 pixels below.
    EXPECT_EQ(f->core().width(), 2520);
    EXPECT_EQ(f->width(), 168);
    EXPECT_EQ(f->pos(), QPoint(8, 8));
    EXPECT_EQ(f->height(), 19);
}

TEST_F(Widget, WarningColourOnTheWrongControlDigit)
{
    Velnod *f = Velnod::create(&window, QRect(0, 0, 4000, 285), bagOf({{"DataType", dtCCC}, {"Align", NoLabel}}));
    f->setValue("21000418550200051332"); // first control digit wrong
    // For the bank and branch 21000418 the weighted sum is 95, which leaves 7 modulo 11, so the
    // digit should be 11 - 7 = 4 and not 5. The second digit, 5, is right for the account number,
    // so only the first may be marked.
    ASSERT_EQ(f->core().errorMark(), MarkFirstControlDigit);
    const QColor red(255, 0, 0);
    const double left = f->core().textLeft(), cell = f->core().charWidth();
    // The wrong digit is the ninth of the value but is painted in cell 10, so two cells before it
    // hold something other than digits. The cells on both sides must stay free of red.
    EXPECT_TRUE(contains(f->surface(), cellRect(*f, left + 10 * cell, cell), red));
    EXPECT_FALSE(contains(f->surface(), cellRect(*f, left + 11 * cell, cell), red));
    EXPECT_FALSE(contains(f->surface(), cellRect(*f, left, 10 * cell), red));
}

TEST_F(Widget, CaptionColoursWithFocusAndDisabled)
{
    window.show();
    window.activateWindow();
    // Qt reports a widget as focused only while its window is the active one, so the focus checks
    // below mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Both colour values read the same from either end, so the expected pixels do not depend on
    // the order of the red and blue bytes.
    Velnod *f = Velnod::create(&window, QRect(0, 0, 4000, 285),
                               bagOf({{"Caption", "Nombre"}, {"Align", LabelLeft}, {"LateralLabelWidth", 1500},
                                      {"LabelFocusColor", 0x00E0E0E0u}, {"LabelBackColor", 0x00C0FFC0u}}));
    f->show();
    // The label is 1500 / 15 = 100 pixels wide, so x = 95 still falls on its background.
    const QPoint inLabel(95, 2); // right of the caption
    EXPECT_EQ(f->surface().pixelColor(inLabel), QColor(0xC0, 0xFF, 0xC0));
    f->setFocus();
    ASSERT_TRUE(f->core().hasFocus());
    EXPECT_EQ(f->surface().pixelColor(inLabel), QColor(0xE0, 0xE0, 0xE0));
    f->clearFocus();
    f->setEnabled(false);
    const QRect label(0, 0, 100, f->surface().height());
    const QColor grey = f->palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_TRUE(contains(f->surface(), label, grey, 10));
    // The narrow tolerance of 10 keeps the disabled grey and the normal text colour apart; the
    // default of 40 would blur two close shades.
    EXPECT_FALSE(contains(f->surface(), label, ui::vbColor(SystemButtonText, f->palette()), 10));
}

TEST_F(Widget, AmountsRightAlignedWithoutFocus)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Velnod *f = Velnod::create(&window, QRect(0, 0, 4000, 285),
                               bagOf({{"DataType", dtCurrency}, {"Length", 12}, {"NumericScale", 2}, {"Align", NoLabel}}));
    f->show();
    f->setValue("1234.5");
    // Only the top and height of the cell are used, so the strip spans the whole drawing at the
    // height of the text and finds ink wherever the alignment puts it.
    const QRect row(0, cellRect(*f, 0, 1).top(), f->surface().width(), cellRect(*f, 0, 1).height());
    const double ps = f->core().pixelSize();
    const int rightEdge = int((f->core().width() - 64) / ps); // 64 twips from the right edge
    auto [first, last] = inkColumns(f->surface(), row);
    EXPECT_LE(last, rightEdge);
    // Together with the check above, the last inked column must lie within the 8 pixels, one cell,
    // that end at the right edge.
    EXPECT_GT(last, rightEdge - 8);
    f->setFocus();
    // The bindings are copies of the returned pair, so std::tie can store the second measurement
    // in them.
    std::tie(first, last) = inkColumns(f->surface(), row);
    EXPECT_LE(first, int(f->core().textLeft() / ps) + 2); // the buffer, from the left
}

TEST_F(Widget, AFieldResizedAfterItsValueKeepsShowingIt)
{
    window.show();
    Velnod *f = Velnod::create(&window, QRect(0, 0, 4000, 285),
                               bagOf({{"Length", 20}, {"Align", NoLabel}}));
    f->show();
    f->setValue("GARCIA LOPEZ");
    const QRect row(0, cellRect(*f, 0, 1).top(), f->surface().width(), cellRect(*f, 0, 1).height());
    // Proves that the text was painted before the resize; without it the check afterwards could
    // not blame the resize.
    ASSERT_GE(inkColumns(f->surface(), row).first, 0);
    f->resize(f->width() + 60, f->height()); // as a window's layout does
    EXPECT_GE(inkColumns(f->surface(), row).first, 0) << "the data vanished after the resize";
    EXPECT_EQ(f->text().trimmed(), QStringLiteral("GARCIA LOPEZ"));
}

class Dialog : public test::ScriptedTest {
protected:
    // Declared first because the children below take it as parent. They are created in the order
    // name, account, OK, Cancel, which is also Qt's default tab order. The dialog deletes them.
    QDialog dialog;
    Velnod *name = Velnod::create(&dialog, QRect(120, 120, 4000, 285), bagOf({{"Caption", "Nombre"}, {"Length", 20}}));
    Velnod *account = Velnod::create(&dialog, QRect(120, 480, 5000, 285),
                                     bagOf({{"Caption", "Cuenta"}, {"DataType", dtCCC}}));
    QPushButton *ok = new QPushButton("Aceptar", &dialog);
    QPushButton *cancel = new QPushButton("Cancelar", &dialog);

    void SetUp() override
    {
        // As the default button, OK would be pressed by an Enter that a field let through to the
        // dialog.
        ok->setDefault(true);
        // These are pixels, not twips: the account field ends at (480 + 285) / 15 = 51, above the
        // buttons.
        ok->move(10, 80);
        cancel->move(100, 80);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        dialog.show();
        dialog.activateWindow();
        // A fatal failure here only leaves SetUp, but the test framework then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        name->setFocus();
        ASSERT_TRUE(name->hasFocus());
    }
};

TEST_F(Dialog, EnterDownUpAndEscapeMoveTheFocusWithoutPressingButtons)
{
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(account->hasFocus());
    QTest::keyClick(account, Qt::Key_Down);
    EXPECT_TRUE(ok->hasFocus());
    account->setFocus();
    QTest::keyClick(account, Qt::Key_Up);
    EXPECT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(cancel->hasFocus()); // the highest tab index
    EXPECT_TRUE(dialog.isVisible());
    // accept() would leave 1 here. reject() also leaves 0, so it is the visibility check above
    // that rules out an Escape reaching the dialog.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(Dialog, UpPutsBackTheTextOfTheEntry)
{
    name->setValue("ANA");
    name->clearFocus();
    // Coming back starts a new entry, and the text at that moment, ANA, is what Up restores.
    // Typing then replaces it instead of adding to it.
    name->setFocus();
    QTest::keyClicks(name, "LUIS");
    EXPECT_EQ(name->text().trimmed(), "LUIS");
    QTest::keyClick(name, Qt::Key_Up);
    EXPECT_EQ(name->text().trimmed(), "ANA");
}

TEST_F(Dialog, LeavingAWrongAccountRaisesValidationErrorAndPaintsTheMark)
{
    QSignalSpy errors(account, &Velnod::ValidationError);
    account->setFocus();
    QTest::keyClicks(account, "21000418550200051332");
    // Leaving the field is what runs the check; typing the twenty digits alone is not expected to
    // report anything beyond this single signal.
    name->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(account->core().errorMark(), MarkFirstControlDigit);
    const double left = account->core().textLeft(), cell = account->core().charWidth();
    EXPECT_TRUE(contains(account->surface(), cellRect(*account, left + 10 * cell, cell), QColor(255, 0, 0)));
}

TEST_F(Dialog, ValidateWithCancelKeepsTheFocus)
{
    // The handler answers through the reference, so it has to run during the emission, as a direct
    // connection does.
    QObject::connect(name, &Velnod::Validate, name, [](bool &cancel) { cancel = true; });
    QSignalSpy lost(name, &Velnod::LostFocus);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(lost.count(), 0);
    // The core keeps its own focus state beside Qt's; after a refused exit both must still agree.
    EXPECT_TRUE(name->core().hasFocus());
}

TEST_F(Dialog, APopupMenuDoesNotValidate)
{
    name->setDataOptional(false); // a blank mandatory field would be refused on exit
    QSignalSpy errors(name, &Velnod::ValidationError);
    QSignalSpy entries(name, &Velnod::GotFocus);
    QMenu menu(&dialog);
    menu.addAction("Copiar");
    // popup() returns at once, unlike exec(), so the waits let the event loop deliver the focus
    // changes of opening and closing the menu.
    menu.popup(name->mapToGlobal(QPoint(5, 5)));
    QTest::qWait(20);
    menu.close();
    QTest::qWait(20);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(entries.count(), 0);
    EXPECT_TRUE(name->core().hasFocus());
    // Leaving for real checks the field.
    account->setFocus(Qt::TabFocusReason);
    // The same blank field is refused now, which shows that the zero above came from the menu and
    // not from a field with nothing to complain about.
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(Dialog, EventsInOrderAndHandlersChangeTheirArguments)
{
    QStringList order;
    QObject::connect(name, &Velnod::KeyDown, name, [&](short &code, short &) { order << QString("down %1").arg(code); });
    QObject::connect(name, &Velnod::KeyPress, name, [&](short &ascii) {
        order << QString("press %1").arg(ascii);
        if (ascii == 'b')
            ascii = 0; // cancels the character
    });
    QObject::connect(name, &Velnod::KeyUp, name, [&](short &code, short &) { order << QString("up %1").arg(code); });
    QTest::keyClicks(name, "ab");
    // KeyDown and KeyUp carry the key code, 65 for a lower-case a, while KeyPress carries the
    // character, 97. Cancelling the b does not suppress its KeyUp.
    EXPECT_EQ(order, QStringList({"down 65", "press 97", "up 65", "down 66", "press 98", "up 66"}));
    EXPECT_EQ(name->text().trimmed(), "a");
}

TEST_F(Dialog, AccentsComposedByTheInputMethod)
{
    // This data type turns letters into capitals, so the test also shows that text from an input
    // method goes through the same conversion as typed keys.
    name->setDataType(dtUChar);
    QInputMethodEvent composed;
    composed.setCommitString("á");
    QApplication::sendEvent(name, &composed);
    EXPECT_EQ(name->text().left(1), "Á");
}

TEST_F(Dialog, TheCommaAndTheKeypadDecimalKeyTypeTheDecimalMark)
{
    Velnod *amount = Velnod::create(&dialog, QRect(120, 840, 4000, 285),
                                    bagOf({{"DataType", dtCurrency}, {"Length", 12}, {"NumericScale", 2}}));
    Velnod *count = Velnod::create(&dialog, QRect(120, 1200, 4000, 285), bagOf({{"DataType", dtLong}, {"Length", 9}}));
    // Comma and period, each from the main keys and from the keypad, must act alike whatever the
    // keyboard layout sends.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } marks[] = {{Qt::Key_Comma, Qt::NoModifier},
                 {Qt::Key_Period, Qt::NoModifier},
                 {Qt::Key_Comma, Qt::KeypadModifier},
                 {Qt::Key_Period, Qt::KeypadModifier}};
    for (const auto &m : marks) {
        SCOPED_TRACE(int(m.key) + int(m.modifiers));
        for (Velnod *f : {amount, count}) {
            // Clears what the previous round left, since the same two fields serve all four keys.
            f->setValue("");
            f->setFocus();
            QTest::keyClicks(f, "60");
            QTest::keyClick(f, m.key, m.modifiers);
            QTest::keyClicks(f, "25");
            // Only the whole-number field refuses the mark, and the refusal still shows after the
            // accepted 2 and 5.
            EXPECT_EQ(f->refusalShown(), f == count);
        }
        EXPECT_EQ(amount->text().trimmed(), "60.25");
        EXPECT_EQ(amount->core().editedText().trimmed(), "60,25") << "shown with the comma while edited";
        // The refused key is dropped and the digits around it join up, whereas the amount keeps
        // its mark: a point in text(), a comma on screen.
        EXPECT_EQ(count->text().trimmed(), "6025");
        name->setFocus();
        EXPECT_EQ(amount->visualText().trimmed(), "60,25");
    }
}

TEST_F(Dialog, ARefusedKeyFlashesTheFrameInTheWarningColour)
{
    account->setFocus();
    // Grabs the widget anew on each call, so the same lambda reads the frame before and after the
    // refusal.
    const auto frame = [this] {
        const QImage image = account->grab().toImage();
        return image.pixelColor(1, image.height() / 2);
    };
    EXPECT_NE(frame(), QColor(255, 0, 0));
    QTest::keyClicks(account, "2100");
    EXPECT_FALSE(account->refusalShown());
    QTest::keyClick(account, Qt::Key_A);
    EXPECT_TRUE(account->refusalShown());
    EXPECT_EQ(frame(), QColor(255, 0, 0));
    EXPECT_EQ(account->text().trimmed(), "2100");
}

TEST_F(Dialog, AClickIntoAPrefilledDefaultAndTypingReplaceIt)
{
    // Twenty zeros fill the account completely, so the typed digits fit only if they replace the
    // default.
    account->setPrefilledValue(QString(20, u'0'));
    name->setFocus();
    QTest::mouseClick(account, Qt::LeftButton, {}, QPoint(account->width() / 2, account->height() / 2));
    ASSERT_TRUE(account->hasFocus());
    QTest::keyClicks(account, "20381234610001234563");
    EXPECT_EQ(account->text(), "20381234610001234563");
    name->setFocus();
    // Both control digits fit: 20381234 gives 159, remainder 5, digit 6; the account gives 155,
    // remainder 1, and the resulting 10 is written as 1.
    EXPECT_EQ(account->core().errorMark(), MarkNone);
    // Once edited it is the field's own text: a click places the caret.
    QTest::mouseClick(account, Qt::LeftButton, {}, QPoint(account->width() / 2, account->height() / 2));
    EXPECT_EQ(account->selLength(), 0);
}

TEST_F(Dialog, ClickOnReleaseAndDoubleClickSelects)
{
    name->setValue("  ANA ");
    QSignalSpy clicks(name, &Velnod::Click), doubles(name, &Velnod::DblClick);
    const QPoint inData(name->width() / 2, name->height() / 2);
    QTest::mousePress(name, Qt::LeftButton, {}, inData);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(name, Qt::LeftButton, {}, inData);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(name, Qt::LeftButton, {}, inData);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(name->selText(), "ANA");
    // Positions count from 1: the two leading blanks are 1 and 2, so the word starts at 3.
    EXPECT_EQ(name->selStart(), 3);
}

} // namespace
