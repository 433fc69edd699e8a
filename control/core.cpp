/*
 * Keeps the state of a one-line data field and runs its layout, editing, selection, focus and exit
 * checks, leaving painting and events to the host. The text lives in buffer_, padded with blanks
 * to length_ cells; caretPos_ counts from 0, while selStart_ counts from 1 and is 0 without a
 * selection. A keystroke goes through handleKey() to one of two handlers, which try the edit on a
 * copy before storing it. focusEntry() saves the text that the Up key restores, and focusExit()
 * checks the buffer before showing its formatted form.
 */
#include "control/core.h"

#include "control/checks.h"
#include "control/rules.h"

#include <cmath>

namespace velnod {

namespace {

const QString MsgNotOptional = QStringLiteral("El dato no es opcional\nNo puede dejarlo en blanco");
const QString MsgNifWrong = QStringLiteral("El NIF introducido no es correcto");
const QString MsgShortDateWrong = QStringLiteral("La Fecha introducida no es correcta");
const QString MsgCccWrong = QStringLiteral("El CCC introducido no es correcto");
const QString MsgDateWrong = QStringLiteral("La fecha introducida no es correcta");
const QString MsgTimeWrong = QStringLiteral("La hora introducida no es correcta");
const QString MsgRecordKeyZero = QStringLiteral("El dato no es opcional\nNo puede ser cero");
const QString MsgZero = QStringLiteral("El dato no puede ser cero");
const QString MsgNegative = QStringLiteral("El dato no puede ser negativo");
const QString MsgPositive = QStringLiteral("El dato no puede ser positivo");

// VB-style rounding of a value to a whole number (halves to even).
double roundWhole(double v) { return std::nearbyint(v); }

// The first `n` characters of `text` are digits.
bool allDigitsUpTo(QStringView text, int n)
{
    // A shorter text fails at once, which also keeps the loop inside the text.
    if (text.size() < n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

} // namespace

// The message is chosen in a lambda because the base class needs it before the constructor body
// runs. An unknown number gets a general text and is still kept in number_.
PropertyError::PropertyError(int number)
    : std::runtime_error([number] {
          switch (number) {
          case TypeMismatch: return "No coinciden los tipos";
          case InvalidUseOfNull: return "Uso no válido de Null";
          case InvalidPropertyValue: return "El valor de la propiedad no es válido";
          case SetNotSupportedAtRunTime:
              return "No se puede establecer la propiedad en tiempo de ejecución";
          case SetNotPermitted: return "No se permite establecer la propiedad";
          case GetNotSupportedAtRunTime:
              return "No se puede leer la propiedad en tiempo de ejecución";
          default: return "Error de la propiedad";
          }
      }()),
      number_(number)
{
}

// The buffer starts with 64 blanks, the largest length setLength() takes; fitBuffer() brings it to
// length_ during the first layout.
Core::Core(CoreHost &host, double pixelSize, double charWidth, double charHeight)
    : host_(host), buffer_(64, u' '), pixelSize_(pixelSize), charWidth_(charWidth),
      charHeight_(charHeight), textLeft_(2 * pixelSize)
{
}

// --- Properties ---------------------------------------------------------------------------

short Core::dataType()
{
    // Reading the type has a side effect: the scale of a type without decimals is set to zero
    // here, not in setDataType(). Until then effectiveScale() hides the old scale.
    if (!isDecimalType(dataType_))
        numericScale_ = 0;
    return dataType_;
}

void Core::setDataType(short value)
{
    if (value < 0 || value >= DataTypeCount)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    // The notification goes out before layout(), so a listener still sees the old length; layout()
    // then applies the length the new type imposes.
    dataType_ = value;
    notify("DataType");
    layout();
}

void Core::setLength(short value)
{
    if (value < 1 || value > 64)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    length_ = value;
    // Layout comes first here, because the type may impose another length and the listener should
    // read the final one.
    layout();
    notify("Length");
}

void Core::setNumericScale(int value)
{
    if (value < 0 || value > 255)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    numericScale_ = value;
    notify("NumericScale");
    if (isDecimalType(dataType_))
        numericScale_ = qMax(0, qMin(numericScale_, length_ - 2));
    else
        numericScale_ = 0;
}

void Core::setCaption(const QString &value)
{
    caption_ = value;
    notify("Caption");
    host_.drawLabel();
}

void Core::setInfoText(const QString &value)
{
    infoText_ = value;
    notify("InfoText");
    // Draws shownText_ again, not the buffer, since the field may be showing its formatted text.
    // The colour and Enabled setters do the same.
    drawField(shownText_);
}

void Core::setForeColor(Colour value)
{
    foreColor_ = value;
    notify("ForeColor");
}

void Core::setBackColor(Colour value)
{
    backColor_ = value;
    notify("BackColor");
    drawField(shownText_);
}

void Core::setLabelForeColor(Colour value)
{
    labelForeColor_ = value;
    notify("LabelForeColor");
    host_.drawLabel();
}

void Core::setLabelBackColor(Colour value)
{
    labelBackColor_ = value;
    // labelBackNow_ is the colour that focusEntry() and focusExit() switch. Setting it here
    // replaces the focus colour at once, even while the field has the focus.
    labelBackNow_ = value;
    notify("LabelBackColor");
    host_.drawLabel();
}

void Core::setLabelFocusColor(Colour value)
{
    labelFocusColor_ = value;
    notify("LabelFocusColor");
    host_.drawLabel();
}

void Core::setWarningColor(Colour value)
{
    warningColor_ = value;
    notify("WarningColor");
}

void Core::setEnabled(bool value)
{
    enabled_ = value;
    notify("Enabled");
    drawField(shownText_);
}

void Core::setAppearance(short value)
{
    if (value != Flat && value != ThreeD)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    if (value == appearance_)
        return;
    appearance_ = value;
    notify("Appearance");
    host_.drawLabel();
}

void Core::setDataOptional(bool value)
{
    dataOptional_ = value;
    notify("DataOptional");
}

void Core::setDataRange(short value)
{
    // Relies on AnyValue being the first and NoZero the last of the range constants.
    if (value < AnyValue || value > NoZero)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    dataRange_ = value;
    notify("DataRange");
}

void Core::setAlign(short value)
{
    if (host_.userMode())
        throw PropertyError(PropertyError::SetNotSupportedAtRunTime);
    if (value < NoLabel || value > LabelRight)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    align_ = value;
    notify("Align");
    layout();
}

void Core::setAlignment(short value)
{
    if (value < LeftJustify || value > Center)
        throw PropertyError(PropertyError::InvalidPropertyValue);
    alignment_ = value;
    notify("Alignment");
    host_.drawLabel();
}

void Core::setLateralLabelWidth(float value)
{
    // The label keeps a width of one pixel at least, whatever is asked for.
    lateralLabelWidth_ = qMax(value, float(pixelSize_));
    notify("LateralLabelWidth");
    layout();
}

void Core::setAutoTab(bool value)
{
    autoTab_ = value;
    notify("AutoTab");
}

void Core::setDataOem(bool value)
{
    dataOem_ = value;
    notify("DataOem");
}

void Core::setCaretType(short value)
{
    caretType_ = value;
    notify("CaretType");
}

void Core::setHideSelection(bool value)
{
    hideSelection_ = value;
    notify("HideSelection");
}

void Core::setSelStart(short value)
{
    if (!host_.userMode())
        throw PropertyError(PropertyError::SetNotPermitted);
    // While the left button is down the mouse is drawing the selection, so a start set from code
    // is ignored.
    if (leftButtonDown_)
        return;
    const int l = int(trimBlanks(buffer_).size());
    selStart_ = short(qMin<int>(value, l));
    if (selStart_ > 0) {
        eraseCaret();
        // The start counts from 1 and the caret from 0: a start of 3 puts the caret at 2, in front
        // of the third character.
        caretPos_ = selStart_ - 1;
        drawCaret();
    } else {
        selStart_ = 0;
    }
    // Setting the start drops the selected length, so callers set SelStart first and SelLength
    // after it.
    selLength_ = 0;
    notify("SelStart");
}

void Core::setSelLength(short value)
{
    if (!host_.userMode())
        throw PropertyError(PropertyError::SetNotPermitted);
    selLength_ = value;
    const int l = int(trimBlanks(buffer_).size());
    if (value < 1) {
        selLength_ = 0;
        selStart_ = 0;
    } else {
        if (selStart_ == 0)
            selStart_ = 1;
        // Cuts the selection at the end of the text: start 3 and length 10 in a text of 6
        // characters leave 6 - 3 + 1 = 4. A start past the end gives zero or less and the
        // selection is cleared below.
        if (int(selStart_) + value - 1 > l)
            selLength_ = short(l - selStart_ + 1);
    }
    if (selStart_ < 1 || selLength_ <= 0) {
        selStart_ = 0;
        selLength_ = 0;
    } else {
        selText_ = buffer_.mid(selStart_ - 1, selLength_);
        repaintBuffer();
        drawCaret();
    }
    notify("SelLength");
}

void Core::storeLength(short value)
{
    // A stored length is taken as it is, but the buffer always holds one character at least.
    length_ = qMax<short>(value, 1);
    // The old content is lost, so a stored text has to be put back after the length. Unlike
    // setLength(), this neither notifies nor lays out, and it has no upper limit.
    buffer_ = QString(length_, u' ');
    caretPos_ = 0;
}

// Taken as given, without checking the range against the buffer.
void Core::storeSelection(short start, short length, const QString &text)
{
    selStart_ = start;
    selLength_ = length;
    selText_ = text;
}

void Core::storeFlags(bool dataOptional, bool autoTab, bool dataOem, bool hideSelection,
                      short caretType)
{
    dataOptional_ = dataOptional;
    autoTab_ = autoTab;
    dataOem_ = dataOem;
    hideSelection_ = hideSelection;
    caretType_ = caretType;
}

int Core::effectiveScale() const { return isDecimalType(dataType_) ? numericScale_ : 0; }

// --- Layout -------------------------------------------------------------------------------

int Core::roundUpToStep(double value, double step) const
{
    // A step under 1 could round to 0 and be divided by below, so heightStep_ replaces it.
    // Example: 101.4 with step 15 gives 101 / 15 = 6.73, up to 7, so 105.
    if (step < 1)
        step = heightStep_;
    const double v = roundWhole(value);
    const double s = roundWhole(step);
    return int(std::ceil(v / s) * s);
}

void Core::resized(double width, double height)
{
    width_ = width;
    height_ = height;
    layout();
}

void Core::fontChanged(double charWidth, double charHeight)
{
    charWidth_ = charWidth;
    charHeight_ = charHeight;
    layout();
}

void Core::fitBuffer()
{
    if (buffer_.size() == length_)
        return;
    buffer_ = fitToLength(buffer_, length_);
    caretPos_ = qMin(caretPos_, int(length_));
    // selStart_ + selLength_ - 1 is the last cell selected. If it was cut off, the whole selection
    // goes, so that no later edit works on cells that no longer exist.
    if (selStart_ + selLength_ - 1 > length_)
        clearSelection();
    raiseChange();
}

void Core::layout()
{
    if (inLayout_)
        return; // the size set below brings a second notification with the same values
    inLayout_ = true;
    double h = height_;
    double w = width_;
    const bool band = align_ == LabelTop || align_ == LabelBottom;
    const double hMin = charHeight_ + 24 + (band ? LabelBand : 0);
    // The height may grow 72 units beyond the minimum, rounded up to the height step.
    const double hMax = roundUpToStep(hMin + 72, heightStep_);
    if (h < hMin)
        h = hMin;
    else if (h > hMax)
        h = hMax;
    const bool lateral = align_ == LabelLeft || align_ == LabelRight;
    const double lw = lateral ? lateralLabelWidth_ : 0;
    if (w < charWidth_ + pixelSize_ + lw)
        w = charWidth_ + pixelSize_ + lw;

    // The type has the last word on the length, and displayRoom() adds the cells for separators
    // shown but not stored.
    short length = imposedLength(dataType_, length_);
    const int room = displayRoom(dataType_, length, effectiveScale());
    // With length 8, room 2, cells of 120, pixels of 15 and no side label, 10 * 120 + 8 * 15 =
    // 1320 is needed. `fit` is the reverse: (1320 - 120) / 120 - 2 = 8.
    const double needed = (length + room) * charWidth_ + 8 * pixelSize_ + lw;
    const int fit = int(std::trunc(roundWhole(w - lw - 8 * pixelSize_) / roundWhole(charWidth_)))
        - room;
    // Up to 64 cells the control widens to hold its text; beyond that the text is shortened to the
    // width instead. setLength() stops at 64, but storeLength() lets larger values in.
    if (length < 65) {
        if (w < needed)
            w = needed;
    } else if (length > fit) {
        length = short(qMax(fit, 1)); // a control too narrow for one cell still holds one
    }
    // length_ must be set before fitBuffer(), which cuts or pads the buffer to it and may raise a
    // change event from inside the layout.
    length_ = length;
    fitBuffer();

    w = roundUpToStep(w, pixelSize_);
    // Depends on the order of the Align constants: values up to LabelBottom give the label the
    // full width, the later ones the lateral width and full height.
    labelWidth_ = align_ <= LabelBottom ? w : lateralLabelWidth_;
    labelHeight_ = align_ <= LabelBottom ? LabelBand : h;
    labelLeft_ = 0;
    labelTop_ = 0;
    labelShown_ = align_ != NoLabel;
    textLeft_ = 2 * pixelSize_;
    // Centres the text in the height left beside the label band, two pixels higher. LabelTop
    // replaces this below.
    textTop_ = (h - charHeight_ - (band ? LabelBand : 0)) / 2 - 2 * pixelSize_;
    switch (align_) {
    case LabelTop:
        textTop_ = labelHeight_;
        labelTop_ = -2 * pixelSize_;
        break;
    case LabelBottom: labelTop_ = h - LabelBand - 2 * pixelSize_; break;
    case LabelLeft: textLeft_ = 2 * pixelSize_ + labelWidth_; break;
    case LabelRight: labelLeft_ = w - labelWidth_ - 3 * pixelSize_; break;
    default: break;
    }
    // Stored before resizeTo(), since the resize may call resized() with the same size; inLayout_
    // stops the second pass.
    width_ = w;
    height_ = h;
    host_.clearSurface();
    host_.drawLabel();
    host_.resizeTo(w, h);
    // A field resized after it showed its data shows it again, in the new place.
    if (!shownText_.isEmpty())
        drawField(hasFocus_ ? buffer_ : visualText());
    inLayout_ = false;
}

// --- Painting moments ---------------------------------------------------------------------

void Core::drawField(const QString &text)
{
    // Remembered so that a change of colour or layout can draw the field again without knowing
    // which form was on show.
    shownText_ = text;
    host_.drawField(text);
}

// --- Selection ------------------------------------------------------------------------------

void Core::clearSelection()
{
    selStart_ = 0;
    selLength_ = 0;
    selText_.clear();
}

QString Core::withoutSelection(QStringView filler) const
{
    // Needs a selection, since selStart_ - 1 must not be negative. With cells 2 to 4 of "ABCDEF"
    // selected the result is "AEF", or "A EF" with a blank as filler.
    return buffer_.left(selStart_ - 1) + filler.toString() + buffer_.mid(selStart_ - 1 + selLength_);
}

void Core::select(int start, int length)
{
    // `start` counts from 1. An empty or impossible range clears the selection, which the two
    // extend methods use when they shrink it to nothing.
    if (length < 1 || start < 1) {
        clearSelection();
        return;
    }
    selStart_ = short(start);
    selLength_ = short(length);
    selText_ = buffer_.mid(start - 1, length);
}

void Core::extendSelectionLeft(bool extend)
{
    // Called after the caret has moved one cell left. Going from 4 to 3 with nothing selected
    // selects cell 4. With cells 2 to 4 selected and the caret coming from their right end, 3 + 1
    // equals the last cell, so the selection shrinks to 2 to 3.
    if (!extend) {
        clearSelection();
    } else if (selLength_ == 0) {
        select(caretPos_ + 1, 1);
    } else if (caretPos_ + 1 == selStart_ + selLength_ - 1) {
        select(selStart_, selLength_ - 1); // the caret left the right end: shrink
    } else {
        select(selStart_ - 1, selLength_ + 1);
    }
    repaintBuffer();
}

void Core::extendSelectionRight(bool extend)
{
    // The mirror of extendSelectionLeft(), again after a move of one cell. With cells 2 to 4
    // selected and the caret going from 1 to 2, the caret equals selStart_ and the selection
    // shrinks to 3 to 4.
    if (!extend) {
        clearSelection();
    } else if (selLength_ == 0) {
        select(caretPos_, 1);
    } else if (caretPos_ == selStart_) {
        select(selStart_ + 1, selLength_ - 1); // the caret left the left end: shrink
    } else {
        select(selStart_, selLength_ + 1);
    }
    repaintBuffer();
}

// --- Keyboard -------------------------------------------------------------------------------

short Core::keyDown(short keyCode, short shift)
{
    host_.raiseKeyDown(keyCode, shift);
    // Set before the key is handled; handleKeyDown() takes it back for keys it doesn't know. Thus
    // Delete is finished here and its key press ignored, while a letter, Backspace or Return waits
    // for keyPress().
    keyDownHandled_ = true;
    handleKey(keyCode, (shift & 1) != 0);
    return keyCode;
}

short Core::keyPress(short keyAscii)
{
    host_.raiseKeyPress(keyAscii);
    if (!keyDownHandled_)
        handleKey(keyAscii, false);
    return keyAscii;
}

short Core::characterFromInputMethod(short keyAscii)
{
    // These characters come without a key down, so the flag left by an earlier key must be cleared
    // or keyPress() would ignore them.
    keyDownHandled_ = false;
    return keyPress(keyAscii);
}

short Core::keyUp(short keyCode, short shift)
{
    host_.raiseKeyUp(keyCode, shift);
    return keyCode;
}

bool Core::storeEdit(const QString &edited, int caret)
{
    QString padded = fitToLength(edited, length_);
    // While century_ is set, the buffer holds only the last two digits of the year. With both
    // gone, "1512" and century "20" become "151220", shown as a two-digit year with the caret at
    // the end.
    const bool yearEmptied = !century_.isEmpty() && isBlank(QStringView(padded).mid(4, 2));
    if (yearEmptied) {
        // The last digit of a four-digit year removed: its century is the year typed.
        padded = padded.left(4) + century_;
        caret = length_;
    }
    // Tested before any member changes, so a refused edit leaves text, caret, selection and
    // century as they were.
    if (!checkNumericRange(dataType_, padded)) {
        host_.beep();
        return false;
    }
    if (yearEmptied)
        century_.clear();
    clearSelection();
    buffer_ = padded;
    caretPos_ = caret;
    prefilled_ = false;
    raiseChange();
    repaintBuffer();
    return true;
}

QChar Core::typedCharacter(short key) const
{
    const QChar c{char16_t(key)};
    // The buffer keeps a point as decimal sign, so a typed comma is stored as one. editedText()
    // shows it as a comma again.
    if (c == u',' && isDecimalType(dataType_) && effectiveScale() > 0)
        return u'.';
    return c;
}

bool Core::separatorInPlace(QChar typed) const
{
    // Lets "15/12/20" be typed as it is read: a slash after two or four digits is accepted without
    // being stored, because the display brings its own separators.
    if (typed != u'/' || (dataType_ != dtFecha && dataType_ != dtDate) || selLength_ > 0
        || (caretPos_ != 2 && caretPos_ != 4))
        return false;
    for (int i = 0; i < caretPos_; ++i) {
        if (buffer_[i] < u'0' || buffer_[i] > u'9')
            return false;
    }
    return true;
}

bool Core::startsFourDigitYear(QChar typed) const
{
    // Applies only to a full six-digit date with the caret at its end and nothing selected, where
    // a further digit would otherwise be refused.
    if (dataType_ != dtFecha || !century_.isEmpty() || selLength_ > 0 || caretPos_ != length_
        || length_ != 6 || typed < u'0' || typed > u'9')
        return false;
    for (QChar c : buffer_) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const QStringView year = QStringView(buffer_).mid(4, 2);
    return year == u"19" || year == u"20" || year == u"21";
}

bool Core::fourDigitYearKept(const QString &copy) const
{
    const QStringView year = QStringView(copy).mid(4, 2);
    if (year.contains(u' '))
        return true; // not complete yet
    // The buffer keeps two digits, so the century must be the one expandShortDate() would choose.
    // With AnyValue, 1985 is kept as "85" and reads back as 1985; 1975 would read back as 2075 and
    // is refused. A date that expands to nothing passes.
    const QString expanded = expandShortDate(copy, dataRange_);
    return expanded.isEmpty() || QStringView(expanded).right(4) == QString(century_ + year.toString());
}

void Core::dropCentury()
{
    if (century_.isEmpty())
        return;
    // With both year cells blank the century digits are all that was typed of the year, so they
    // move into the cells instead of being lost.
    if (isBlank(QStringView(buffer_).mid(4, 2)))
        buffer_ = buffer_.left(4) + century_;
    century_.clear();
}

void Core::selectWhole()
{
    const QString trimmed = trimBlanks(buffer_);
    if (trimmed.isEmpty()) {
        clearSelection();
        return;
    }
    caretPos_ = 0;
    // The caret goes to the start, and the selection covers the text without its outer blanks.
    // indexOf() counts from 0, select() from 1.
    select(int(buffer_.indexOf(trimmed)) + 1, int(trimmed.size()));
}

QString Core::editedText() const
{
    // With a buffer of "15122 " and century "20" the text being edited is "1512202 ". The two
    // position methods below allow for these two extra characters.
    if (!century_.isEmpty())
        return buffer_.left(4) + century_ + buffer_.mid(4);
    QString s = displayText(dataType_, buffer_);
    if (isDecimalType(dataType_) && effectiveScale() > 0)
        s.replace(u'.', u',');
    return s;
}

int Core::editedPosition(int position) const
{
    if (!century_.isEmpty())
        return position > 4 ? position + 2 : position;
    return displayPosition(dataType_, position);
}

int Core::bufferPosition(int editedIndex) const
{
    // The reverse of editedPosition(): places inside the century, 5 and 6, fall on cell 4, and 7
    // gives 5.
    if (!century_.isEmpty())
        return editedIndex <= 4 ? editedIndex : qMax(4, editedIndex - 2);
    return bufferIndex(dataType_, editedIndex);
}

void Core::handleKey(short &key, bool shift)
{
    // A key passed on may move the focus, a handled one is set to 0 so that nothing else acts on
    // it, and an untouched one keeps its code.
    const Outcome outcome = keyDownHandled_ ? handleKeyDown(key, shift) : handleCharacter(key);
    if (outcome == Outcome::PassOn) {
        if (key != 0)
            alternateTab(key);
    } else if (outcome == Outcome::Handled) {
        drawCaret();
        key = 0;
    }
}

Core::Outcome Core::handleKeyDown(short key, bool shift)
{
    const int t = trimmedLength(buffer_);
    switch (key) {
    case ui::vbKeyPageUp:
    case ui::vbKeyPageDown:
    case ui::vbKeyDown: return Outcome::PassOn;
    case ui::vbKeyUp:
        // Up undoes what was typed since focusEntry() and then goes on to move to the previous
        // field.
        buffer_ = fitToLength(entryText_, length_);
        century_.clear();
        return Outcome::PassOn;
    case ui::vbKeyLeft:
        if (!shift && selLength_ > 0) {
            // One more than the target, because the common step below takes 1 off: a selection
            // starting at cell 3 leaves the caret at 2, its left edge. The Right key likewise
            // starts one short of the right edge.
            caretPos_ = selStart_;
            clearSelection();
        }
        if (caretPos_ == 0)
            return Outcome::Untouched;
        eraseCaret();
        --caretPos_;
        extendSelectionLeft(shift);
        return Outcome::Handled;
    case ui::vbKeyRight:
        if (!shift && selLength_ > 0) {
            caretPos_ = selStart_ + selLength_ - 2;
            clearSelection();
        }
        // The caret stops behind the last character of the text, not at the end of the cells.
        if (caretPos_ >= t)
            return Outcome::Untouched;
        eraseCaret();
        ++caretPos_;
        extendSelectionRight(shift);
        return Outcome::Handled;
    case ui::vbKeyDelete: {
        // Must come before the new text is built, since it may write the century into the buffer
        // being cut.
        dropCentury();
        if (selLength_ > 0)
            storeEdit(withoutSelection(), selStart_ - 1);
        else
            storeEdit(buffer_.left(caretPos_) + buffer_.mid(caretPos_ + 1), caretPos_);
        return Outcome::Handled;
    }
    case ui::vbKeyInsert:
        insertMode_ = !insertMode_;
        repaintBuffer();
        return Outcome::Handled;
    case ui::vbKeyHome: {
        int p = 0;
        // Finds the first character that is not a blank. Home goes there, and pressed again goes
        // to cell 0; an all-blank buffer gives 0.
        while (p < buffer_.size() && buffer_[p] == u' ')
            ++p;
        if (p == buffer_.size())
            p = 0;
        if (shift && caretPos_ > 0) {
            int n;
            // The selection is to run from cell 1 to its fixed end. With cells 3 and 4 selected, a
            // caret at 4 means the left end is fixed, so n = 4 - 2 = 2; a caret at 2 means the
            // right end is, so n = 3 + 2 - 1 = 4.
            if (selLength_ == 0)
                n = caretPos_;
            else if (selStart_ <= caretPos_)
                n = caretPos_ - selLength_;
            else
                n = selStart_ + selLength_ - 1;
            select(1, n);
        } else {
            clearSelection();
        }
        repaintBuffer();
        eraseCaret();
        caretPos_ = caretPos_ == p ? 0 : p;
        return Outcome::Handled;
    }
    case ui::vbKeyEnd:
        if (shift && caretPos_ < t) {
            int start = selStart_;
            // The mirror of Home: the selection runs from its fixed end to the last character.
            // With the caret left of the selection, it starts just behind the old one.
            if (selLength_ == 0)
                start = caretPos_ + 1;
            else if (selStart_ > caretPos_)
                start = selStart_ + selLength_;
            select(start, t - start + 1);
        } else {
            clearSelection();
        }
        repaintBuffer();
        eraseCaret();
        caretPos_ = t;
        return Outcome::Handled;
    default:
        if (key >= ui::vbKeyF1 && key <= ui::vbKeyF12)
            return Outcome::PassOn;
        // Hands the key to keyPress(), which acts only while this flag is false.
        keyDownHandled_ = false;
        return Outcome::Untouched;
    }
}

Core::Outcome Core::handleCharacter(short &key)
{
    if (key == 0)
        return Outcome::Untouched;
    if (key == ui::vbKeyReturn || key == ui::vbKeyEscape)
        return Outcome::PassOn;
    if (key == ui::vbKeyBack) {
        // Within the year cells a four-digit year stays; any other removal leaves it.
        if (selLength_ > 0 || caretPos_ < 5)
            dropCentury();
        if (selLength_ > 0)
            storeEdit(withoutSelection(), selStart_ - 1);
        else if (caretPos_ > 0)
            storeEdit(buffer_.left(caretPos_ - 1) + buffer_.mid(caretPos_), caretPos_ - 1);
        return Outcome::Handled;
    }

    const QChar typed = typedCharacter(key);
    // Handled without storing anything: the slash is already on show at this place.
    if (separatorInPlace(typed))
        return Outcome::Handled;
    // The keystroke is tried on a copy and taken or refused as a whole.
    const QChar stored = storedCharacter(dataType_, typed);
    QString work = buffer_;
    int caret = caretPos_;
    // A null character is the type's answer that the key cannot be stored at all.
    bool refused = stored.isNull();
    QString century = century_;
    if (!refused && startsFourDigitYear(stored)) {
        // "151220" and one more digit: 20 is the century, the digit the year's first.
        century = buffer_.mid(4, 2);
        // Leaves "1512  " with the caret at 4, so the digit typed goes into the first year cell.
        work = fitToLength(buffer_.left(4), length_);
        caret = 4;
    } else if (!refused && !century.isEmpty() && (selLength_ > 0 || caret < 4)) {
        // Typed outside the year cells: the year goes on with its last two digits.
        if (isBlank(QStringView(work).mid(4, 2)))
            work = work.left(4) + century;
        century.clear();
    }
    if (!refused && selLength_ > 0) {
        // In insert mode the selected cells close up before the character is put in. In overwrite
        // mode one blank stays, and the character replaces it.
        work = fitToLength(withoutSelection(insertMode_ ? u"" : u" "), length_);
        refused = !checkNumericRange(dataType_, work);
        caret = selStart_ - 1;
    }
    if (!refused && caret >= length_)
        refused = true;
    QString copy;
    if (!refused) {
        if (insertMode_) {
            // Inserting needs a free cell at the end. The cut to length_ then drops a blank, not a
            // character of the text.
            if (trimmedLength(work) < length_)
                copy = (work.left(caret) + stored + work.mid(caret)).left(length_);
            else
                refused = true;
        } else {
            copy = work;
            copy[caret] = stored;
        }
    }
    if (!refused)
        refused = !acceptsCharacter(dataType_, stored, copy, caret, effectiveScale(), dataRange_);
    if (!refused && !century.isEmpty()) {
        // A four-digit year is taken only as the field reads it back.
        std::swap(century_, century);
        refused = !fourDigitYearKept(copy);
        std::swap(century_, century);
    }
    if (refused) {
        host_.beep();
    } else {
        // Up to here members hold their old values; the accepted copy, caret and century are now
        // stored together.
        eraseCaret();
        caretPos_ = caret + 1;
        clearSelection();
        buffer_ = copy;
        century_ = century;
        prefilled_ = false;
        raiseChange();
        repaintBuffer();
    }
    if (autoTab_ && caretPos_ == length_) {
        // The key is changed to Down so that alternateTab() moves on as if the user had pressed
        // it.
        key = ui::vbKeyDown;
        return Outcome::PassOn;
    }
    return Outcome::Handled;
}

void Core::alternateTab(short &keyCode)
{
    FocusForm *form = host_.focusForm();
    if (!form)
        return;
    const int count = form->controlCount();
    const int start = form->activeTabIndex();
    int step;
    switch (keyCode) {
    case ui::vbKeyDown:
    case ui::vbKeyReturn: step = 1; break;
    case ui::vbKeyUp: step = -1; break;
    // Escape aims at the last control of the form: with 10 controls and tab index 3 the step is 6,
    // landing on 9. If that one does not take the focus, the step turns to -1 and 8, 7 and so on
    // are tried.
    case ui::vbKeyEscape: step = count - 1 - start; break;
    default: return;
    }
    int index = start;
    // At most `count` tries, so the search ends even if no control takes the focus; it then
    // returns to the active one.
    for (int tried = 0; tried < count; ++tried) {
        index += step;
        if (index > count - 1)
            index = 0;
        else if (index < 0)
            index = count - 1;
        if (form->focusTabIndex(index)) {
            keyCode = 0;
            return;
        }
        if (step >= 2)
            step = -1;
    }
    form->focusActive();
    keyCode = 0;
}

// --- Mouse ----------------------------------------------------------------------------------

int Core::positionFromX(double x) const
{
    const QString s = editedText();
    int i = 0;
    // Looks for the first character whose right edge lies beyond x, in the text as edited,
    // separators included. bufferPosition() then turns the index into a cell, and the limits keep
    // the caret within the text.
    for (; i <= s.size(); ++i) {
        if (host_.fixedTextWidth(QStringView(s).left(i + 1)) + textLeft_ > x)
            break;
    }
    if (i > s.size())
        i = int(s.size()) + 1;
    int p = bufferPosition(i);
    p = qMin(p, int(length_));
    p = qMin(p, int(trimBlanks(buffer_).size()));
    return qMax(p, 0);
}

void Core::mouseDown(short button, short shift, float x, float y)
{
    host_.raiseMouseDown(button, shift, x, y);
    leftButtonDown_ = (button & 1) != 0;
    if (!leftButtonDown_)
        return;
    eraseCaret();
    if (prefilled_) {
        // A click into a default selects it, so that typing replaces it.
        selectWhole();
        repaintBuffer();
    } else {
        caretPos_ = positionFromX(x);
        extendSelectionLeft(false);
    }
    drawCaret();
    hasFocus_ = true;
}

void Core::mouseMove(short button, short shift, float x, float y)
{
    if (!hasFocus_)
        return;
    host_.raiseMouseMove(button, shift, x, y);
    // A default stays selected as a whole while the mouse is dragged, so that typing still
    // replaces it.
    if (!leftButtonDown_ || prefilled_)
        return;
    const int target = positionFromX(x);
    // Moves one cell at a time, because the extend methods compare the caret with the ends of the
    // selection on the assumption of a single step.
    while (caretPos_ < target) {
        ++caretPos_;
        extendSelectionRight(true);
    }
    while (caretPos_ > target) {
        --caretPos_;
        extendSelectionLeft(true);
    }
}

void Core::mouseUp(short button, short shift, float x, float y)
{
    host_.raiseMouseUp(button, shift, x, y);
    if (x < 0 || y < 0 || x > width_ || y > height_)
        click(); // no click comes from the platform for a release outside
}

void Core::click()
{
    if (!hasFocus_)
        return;
    // Still set when the click ends a press that mouseDown() saw. Clearing it here also lets
    // setSelStart() work again.
    if (leftButtonDown_) {
        leftButtonDown_ = false; // the selection dragged stays
    } else {
        clearSelection();
        repaintBuffer();
        drawCaret();
    }
    host_.raiseClick();
}

void Core::dblClick()
{
    if (!hasFocus_)
        return;
    // Selects the text without its outer blanks, as selectWhole() does, but leaves the caret where
    // it is.
    const QString trimmed = trimBlanks(buffer_);
    if (trimmed.isEmpty())
        clearSelection();
    else
        select(int(buffer_.indexOf(trimmed)) + 1, int(trimmed.size()));
    repaintBuffer();
    drawCaret();
    host_.raiseDblClick();
}

// --- Focus and exit checks ------------------------------------------------------------------

void Core::focusEntry()
{
    labelBackNow_ = labelFocusColor_;
    hasFocus_ = true;
    // Saved before today's date is filled in below, so the Up key brings back the field as it was
    // found, blank included.
    entryText_ = buffer_;
    century_.clear();
    // A mandatory short date found blank starts with today's date as ddmmyy; this counts as a
    // change and raises the event.
    if (dataType_ == dtFecha && !dataOptional_ && isBlank(buffer_)) {
        buffer_ = fitToLength(host_.today().toString(QStringLiteral("ddMMyy")), length_);
        raiseChange();
    }
    // Typing lands where the text ends, however the text was changed since the last edit.
    caretPos_ = qMin(caretPos_, trimmedLength(buffer_));
    if (prefilled_)
        selectWhole();
    errorMark_ = MarkNone;
    selectionHidden_ = false;
    repaintBuffer();
    drawCaret();
}

// Only hides the selection if so configured; the checks are made in focusExit().
void Core::lostFocus() { selectionHidden_ = hideSelection_; }

void Core::focusExit()
{
    host_.hideCaret();
    labelBackNow_ = labelBackColor_;
    century_.clear();
    // Drawing has to follow, because the checks may complete a tax identifier or a year in the
    // buffer and set the error mark.
    validateOnExit();
    hasFocus_ = false;
    drawField(visualText());
}

void Core::fail(short mark, const QString &message, bool &invalid)
{
    // A mark given replaces the current one. MarkNone leaves it alone, and if none was set the
    // whole text is marked, so a failure always leaves a mark.
    if (mark != MarkNone)
        errorMark_ = mark;
    invalid = true;
    QString msg = message;
    if (errorMark_ == MarkNone)
        errorMark_ = MarkWholeText;
    host_.raiseValidationError(msg);
}

bool Core::validateOnExit()
{
    // Leaves before errorMark_ is reset, so a yes/no field keeps the mark setValue() gave it.
    if (dataType_ == dtBoolean)
        return false;
    errorMark_ = MarkNone;
    bool invalid = false;
    const bool blank = isBlank(buffer_);
    // A blank mandatory field stops here, so just one error is raised and the checks by type can
    // count on text or on an optional field.
    if (blank && !dataOptional_) {
        fail(MarkNone, MsgNotOptional, invalid);
        return invalid;
    }
    switch (dataType_) {
    case dtNif: {
        // Works on a copy because checkTaxId() may fill in zeros or a letter; the buffer takes the
        // result only if the identifier is valid.
        QString completed = buffer_;
        if (checkTaxId(completed, dataOptional_))
            buffer_ = completed;
        else
            fail(MarkControlCharacter, MsgNifWrong, invalid);
        break;
    }
    case dtFecha:
        if (!checkShortDate(buffer_, dataOptional_))
            fail(MarkNone, MsgShortDateWrong, invalid);
        break;
    case dtCCC: {
        int marks = 0;
        if (!checkBankAccount(buffer_, dataOptional_, marks)) {
            caretPos_ = qMin(8, int(length_)); // a return to the field starts at the digits
            // The 1, 2 or 3 in `marks` says which control digits are wrong. With 0, the code is
            // wrong without a digit to blame and fail() marks the whole text.
            fail(short(marks), MsgCccWrong, invalid);
        }
        break;
    }
    case dtDate:
        if (!blank && length_ == 8 && allDigitsUpTo(buffer_, 6) && isBlank(QStringView(buffer_).mid(6))) {
            // A two-digit year: 80 to 99 are 1980 to 1999, 00 to 79 the years 2000 to 2079.
            const QString year = buffer_.mid(4, 2);
            buffer_ = buffer_.left(4) + (numericValue(year) > 79 ? QStringLiteral("19") : QStringLiteral("20")) + year;
        }
        // Tested after the year was completed above: "311285  " has become "31121985" by now.
        if (!blank && !checkFullDate(buffer_))
            fail(MarkNone, MsgDateWrong, invalid);
        break;
    case dtHour:
        if (!blank && !checkTime(buffer_))
            fail(MarkNone, MsgTimeWrong, invalid);
        break;
    case dtRecordKey:
        // Zero names no record, so a mandatory key refuses it just like a blank.
        if (numericValue(buffer_) == 0 && !dataOptional_)
            fail(MarkNone, MsgRecordKeyZero, invalid);
        break;
    default:
        if (isNumericType(dataType_)) {
            const double v = numericValue(buffer_);
            // NoZero refuses only zero, while PositiveOnly and NegativeOnly let zero pass.
            if (v == 0 && dataRange_ == NoZero)
                fail(MarkNone, MsgZero, invalid);
            else if (v < 0 && dataRange_ == PositiveOnly)
                fail(MarkNone, MsgNegative, invalid);
            else if (v > 0 && dataRange_ == NegativeOnly)
                fail(MarkNone, MsgPositive, invalid);
        }
        break;
    }
    return invalid;
}

} // namespace velnod
