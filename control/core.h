#pragma once
// The editing core of the Velnod field, without any widget: the text buffer and the
// properties, the layout arithmetic, keyboard and mouse editing, focus entry and exit
// with the exit checks, and the conversions between Value, Text and VisualText.
// Measurements, the clock, the beep, painting and the form's focus order come from a host.
#include "control/types.h"

#include "platform/ui/keys.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velnod {

// The controls of the form holding the field, numbered by tab index, for moving the focus
// with Enter, Escape and the vertical arrows.
class FocusForm {
public:
    virtual ~FocusForm() = default;
    // Number of controls that take part in the tab order (tab indexes 0 to count − 1).
    virtual int controlCount() const = 0;
    // Tab index of the control that has the focus on the form.
    virtual int activeTabIndex() const = 0;
    // Gives the focus to the control of that tab index when it is visible, enabled and a
    // tab stop; true when the focus is there afterwards. Failures are not reported.
    virtual bool focusTabIndex(int index) = 0;
    // Gives the focus back to the active control.
    virtual void focusActive() = 0;
};

// What the core needs from its surroundings. The drawing calls come at the moments the
// field repaints; a host without a surface may ignore them.
class CoreHost {
public:
    virtual ~CoreHost() = default;

    // Width of a text written in the fixed font, in twips.
    virtual double fixedTextWidth(QStringView text) const = 0;
    virtual void beep() = 0;
    virtual QDate today() const = 0;
    // False while the container is being designed.
    virtual bool userMode() const = 0;
    virtual FocusForm *focusForm() { return nullptr; }

    virtual void clearSurface() {}
    // Clears the surface and paints everything, `text` as the data.
    virtual void drawField(const QString &text) { (void)text; }
    virtual void drawLabel() {}
    // The caret at CaretPos in `colour` (the grid colour erases a grid caret).
    virtual void drawCaret(Colour colour) { (void)colour; }
    virtual void hideCaret() {}
    // The control takes this size (twips).
    virtual void resizeTo(double width, double height) { (void)width, (void)height; }
    virtual void propertyChanged(const char *name) { (void)name; }

    // Events; a handler may change the arguments.
    virtual void raiseChange() {}
    virtual void raiseValidationError(QString &message) { (void)message; }
    virtual void raiseKeyDown(short &keyCode, short &shift) { (void)keyCode, (void)shift; }
    virtual void raiseKeyPress(short &keyAscii) { (void)keyAscii; }
    virtual void raiseKeyUp(short &keyCode, short &shift) { (void)keyCode, (void)shift; }
    virtual void raiseMouseDown(short &button, short &shift, float &x, float &y)
    {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void raiseMouseMove(short &button, short &shift, float &x, float &y)
    {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void raiseMouseUp(short &button, short &shift, float &x, float &y)
    {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void raiseClick() {}
    virtual void raiseDblClick() {}
};

class Core {
public:
    // `pixelSize`: twips per horizontal pixel of the screen; `charWidth` and `charHeight`:
    // the fixed font's cell, in twips.
    Core(CoreHost &host, double pixelSize, double charWidth, double charHeight);

    // --- Properties -------------------------------------------------------------------
    // Reading DataType drops NumericScale to 0 for the types without decimals.
    short dataType();
    void setDataType(short value);
    // The data type as it is, without the getter's effect on NumericScale.
    short type() const { return dataType_; }
    short length() const { return length_; }
    void setLength(short value);
    int numericScale() const { return numericScale_; }
    void setNumericScale(int value);
    QString caption() const { return caption_; }
    void setCaption(const QString &value);
    QString infoText() const { return infoText_; }
    void setInfoText(const QString &value);

    Colour foreColor() const { return foreColor_; }
    void setForeColor(Colour value);
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour value);
    Colour labelForeColor() const { return labelForeColor_; }
    void setLabelForeColor(Colour value);
    Colour labelBackColor() const { return labelBackColor_; }
    void setLabelBackColor(Colour value);
    Colour labelFocusColor() const { return labelFocusColor_; }
    void setLabelFocusColor(Colour value);
    Colour warningColor() const { return warningColor_; }
    void setWarningColor(Colour value);

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    short appearance() const { return appearance_; }
    void setAppearance(short value);
    bool dataOptional() const { return dataOptional_; }
    void setDataOptional(bool value);
    short dataRange() const { return dataRange_; }
    void setDataRange(short value);
    short align() const { return align_; }
    void setAlign(short value);
    short alignment() const { return alignment_; }
    void setAlignment(short value);
    float lateralLabelWidth() const { return lateralLabelWidth_; }
    void setLateralLabelWidth(float value);
    bool autoTab() const { return autoTab_; }
    void setAutoTab(bool value);
    bool dataOem() const { return dataOem_; }
    void setDataOem(bool value);
    short caretType() const { return caretType_; }
    void setCaretType(short value);
    bool hideSelection() const { return hideSelection_; }
    void setHideSelection(bool value);

    short selStart() const { return selStart_; }
    void setSelStart(short value);
    short selLength() const { return selLength_; }
    void setSelLength(short value);
    QString selText() const { return selText_; }

    // The buffer as it is: Length characters, blanks included.
    QString text() const { return buffer_; }
    QVariant value() const;
    void setValue(const QVariant &value);
    // Sets a value the window offers as a default ("0000"): until the text is edited, the
    // field selects it whole on entry and on a click, so typing replaces it.
    void setPrefilledValue(const QVariant &value);
    // The text is still the default it was given.
    bool prefilled() const { return prefilled_; }
    // The text shown without the focus, of `txt` or, when it is empty, of the buffer.
    QString visualText(const QString &txt = QString()) const;

    // Moves the focus among the form's controls by key; sets `keyCode` to 0 when it did.
    void alternateTab(short &keyCode);

    // --- Stored without checks or side effects (loading a stored control) -------------
    void storeLength(short value);
    void storeNumericScale(int value) { numericScale_ = value; }
    void storeDataRange(short value) { dataRange_ = value; }
    void storeAlign(short value) { align_ = value; }
    void storeAlignment(short value) { alignment_ = value; }
    void storeLateralLabelWidth(float value) { lateralLabelWidth_ = value; }
    void storeSelection(short start, short length, const QString &text);
    void storeCaption(const QString &value) { caption_ = value; }
    void storeInfoText(const QString &value) { infoText_ = value; }
    void storeForeColor(Colour value) { foreColor_ = value; }
    void storeBackColor(Colour value) { backColor_ = value; }
    void storeLabelForeColor(Colour value) { labelForeColor_ = value; }
    void storeLabelBackColor(Colour value) { labelBackColor_ = labelBackNow_ = value; }
    void storeLabelFocusColor(Colour value) { labelFocusColor_ = value; }
    void storeWarningColor(Colour value) { warningColor_ = value; }
    void storeEnabled(bool value) { enabled_ = value; }
    void storeAppearance(short value) { appearance_ = value; }
    void storeFlags(bool dataOptional, bool autoTab, bool dataOem, bool hideSelection,
                    short caretType);

    // --- Platform notifications -------------------------------------------------------
    // Key-down, character and key-up; each returns the key as the container should see it
    // (0 when the field dealt with it).
    short keyDown(short keyCode, short shift);
    short keyPress(short keyAscii);
    // A character composed by the input method, with no key-down of its own.
    short characterFromInputMethod(short keyAscii);
    short keyUp(short keyCode, short shift);
    void mouseDown(short button, short shift, float x, float y);
    void mouseMove(short button, short shift, float x, float y);
    void mouseUp(short button, short shift, float x, float y);
    void click();
    void dblClick();
    void focusEntry();
    void lostFocus(); // comes before focusExit
    void focusExit();
    // The control's size changed (twips); runs the layout.
    void resized(double width, double height);
    // Takes the control's size without a layout pass (before stored properties are read).
    void storeSize(double width, double height)
    {
        width_ = width;
        height_ = height;
    }
    // The fixed font changed: its cell in twips, then the height step for later layouts.
    void fontChanged(double charWidth, double charHeight);
    void setHeightStep(double step) { heightStep_ = step; }
    void layout();

    // --- State the painting and the tests read ----------------------------------------
    int caretPos() const { return caretPos_; }
    bool insertMode() const { return insertMode_; }
    bool hasFocus() const { return hasFocus_; }
    short errorMark() const { return errorMark_; }
    bool selectionHidden() const { return selectionHidden_; }
    Colour labelBackNow() const { return labelBackNow_; }
    QString entryText() const { return entryText_; }
    double pixelSize() const { return pixelSize_; }
    double charWidth() const { return charWidth_; }
    double charHeight() const { return charHeight_; }
    double heightStep() const { return heightStep_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double labelLeft() const { return labelLeft_; }
    double labelTop() const { return labelTop_; }
    double labelWidth() const { return labelWidth_; }
    double labelHeight() const { return labelHeight_; }
    bool labelShown() const { return labelShown_; }
    double textLeft() const { return textLeft_; }
    double textTop() const { return textTop_; }
    // The text last given to drawField.
    QString shownText() const { return shownText_; }
    // The buffer as the field shows it while it is edited: the separators of its type, the
    // decimal point as a comma, the century of a four-digit year typed into a short date.
    QString editedText() const;
    // A buffer position in that text, and an index of that text back in the buffer.
    int editedPosition(int position) const;
    int bufferPosition(int editedIndex) const;
    bool userMode() const { return host_.userMode(); }
    // NumericScale as the rules use it: 0 for the types without decimals.
    int effectiveScale() const;
    // The smallest multiple of `step` not below `value`, both rounded to whole numbers
    // first; a step below 1 means the height step.
    int roundUpToStep(double value, double step) const;
    int positionFromX(double x) const;

    static constexpr double LabelBand = 180;

private:
    void notify(const char *name) { host_.propertyChanged(name); }
    void drawField(const QString &text);
    void repaintBuffer() { drawField(buffer_); }
    void drawCaret() { host_.drawCaret(foreColor_); }
    void eraseCaret() { host_.drawCaret(labelFocusColor_); }
    void raiseChange() { host_.raiseChange(); }
    enum class Outcome { PassOn, Handled, Untouched };
    void handleKey(short &key, bool shift);
    Outcome handleKeyDown(short key, bool shift);
    Outcome handleCharacter(short &key);
    void clearSelection();
    void select(int start, int length);
    // The buffer with the selected characters replaced by `filler`.
    QString withoutSelection(QStringView filler = {}) const;
    void extendSelectionLeft(bool extend);
    void extendSelectionRight(bool extend);
    // Stores an edited text (padded to Length) after the range check; false with a beep.
    bool storeEdit(const QString &edited, int caret);
    // The typed character as the field takes it: the decimal comma as the point.
    QChar typedCharacter(short key) const;
    // A date separator typed where the shown text has one: taken, and nothing changes.
    bool separatorInPlace(QChar typed) const;
    // A short date whose year cells read as a century ("20") when one more digit is typed at
    // its end: the digits go on as a four-digit year.
    bool startsFourDigitYear(QChar typed) const;
    // Whether a short date with a four-digit year typed reads back as that year.
    bool fourDigitYearKept(const QString &copy) const;
    // Leaves the four-digit year: its century goes back into blank year cells.
    void dropCentury();
    void selectWhole();
public:
    // Runs the exit checks; true when the content is invalid (marked and announced).
    bool validateOnExit();

private:
    void fail(short mark, const QString &message, bool &invalid);
    QString valueText(const QVariant &v, bool &accepted) const;
    QString numberValueText(const QVariant &v, bool &accepted) const;
    QString booleanValueText(const QVariant &v, bool &accepted) const;
    QString expandShortDate(const QString &s, short mode) const;
    QString formatNumberText(const QString &t) const;
    void fitBuffer();

    CoreHost &host_;

    // Properties
    short dataType_ = dtChar;
    short length_ = 65;
    int numericScale_ = 0;
    QString caption_;
    QString infoText_;
    Colour foreColor_ = SystemWindowText;
    Colour backColor_ = SystemWindowBackground;
    Colour labelForeColor_ = 0;
    Colour labelBackColor_ = SystemButtonFace;
    Colour labelFocusColor_ = 0xFFFF00;
    Colour warningColor_ = 0xFF;
    bool enabled_ = true;
    short appearance_ = ThreeD;
    bool dataOptional_ = true;
    short dataRange_ = AnyValue;
    short align_ = LabelLeft;
    short alignment_ = LeftJustify;
    float lateralLabelWidth_ = 0;
    bool autoTab_ = false;
    bool dataOem_ = false;
    short caretType_ = Standard;
    bool hideSelection_ = true;
    short selStart_ = 0;
    short selLength_ = 0;
    QString selText_;

    // Working state
    QString buffer_;
    int caretPos_ = 0;
    bool insertMode_ = false;
    bool hasFocus_ = false;
    QString entryText_;
    short errorMark_ = MarkNone;
    bool keyDownHandled_ = false;
    bool leftButtonDown_ = false;
    bool selectionHidden_ = false;
    Colour labelBackNow_ = SystemButtonFace;
    QString shownText_;
    bool prefilled_ = false;
    // The first two digits of a four-digit year being typed into a short date ("" if none):
    // shown before the year cells, which take its last two digits.
    QString century_;

    // Measurements and layout (twips)
    double pixelSize_;
    double charWidth_;
    double charHeight_;
    double heightStep_ = 120;
    double width_ = 3615;
    double height_ = 435;
    double labelLeft_ = 0, labelTop_ = 0, labelWidth_ = 0, labelHeight_ = LabelBand;
    bool labelShown_ = true;
    double textLeft_;
    double textTop_ = 0;
    bool inLayout_ = false;
};

} // namespace velnod
