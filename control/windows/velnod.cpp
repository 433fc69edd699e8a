/*
 * Joins Qt to the field's logic in both directions. Events arrive here, are turned into twips, key
 * codes and button masks, and go to core_, which calls back through the CoreHost overrides to
 * measure, draw, beep, resize and raise signals. Drawing goes into the kept image surface_;
 * paintEvent copies it and adds the border, the standard caret and the refusal frame. Sizes in
 * core_ are twips, and px() makes pixels of them. The flag entered_ pairs each focus entry with
 * one exit, even when a menu or another application takes the focus in between.
 */
#include "control/windows/velnod.h"

#include "control/windows/dlgacerca.h"
#include "control/rules.h"

#include "platform/ui/clock.h"
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace velnod {

namespace {

QFont defaultFixedFont()
{
    QFont f(QStringLiteral("Courier New"));
    // The families are tried in order, so the second serves where the first is not installed, and
    // the Monospace hint guides the choice when neither is.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(10.5);
    return f;
}

// One scale serves both axes: the widget converts heights with this horizontal value too.
double twipsPerPixel() { return ui::twipsPerPixelX(); }

// How long the frame of a field shows a refused key.
constexpr int kRefusalFlashMs = 250;

// Whole-pixel cell of a fixed font: the width of one of twenty "A", and the text height.
QSize fixedCell(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Averaging over twenty letters evens out fractions of a pixel: a run of 168 pixels gives 8.4
    // and so a cell of 8. The lower limit of 1 keeps the cell from having no width.
    const int width = qMax(1, qRound(metrics.horizontalAdvance(QString(20, u'A')) / 20));
    return QSize(width, QFontMetrics(font).height());
}

double pointSizeOf(const QFont &font)
{
    // A font set in pixels reports a point size of -1. Its size is then converted at 96 dots per
    // inch, so 16 pixels count as 12 points.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / 96.0;
}

// The form that holds a widget: its window, or its window of the multiple-document frame.
QWidget *formOf(QWidget *w)
{
    QWidget *f = w;
    // The climb stops at the first window or document subwindow, so two documents in one frame
    // keep separate tab orders. A widget without a parent is its own form.
    while (f->parentWidget() && !f->isWindow() && !qobject_cast<QMdiSubWindow *>(f))
        f = f->parentWidget();
    return f;
}

// The controls of the form in their tab order, the position in the order being the tab
// index. Hidden and disabled controls keep their index but cannot take the focus.
class WindowFocusForm final : public FocusForm {
public:
    explicit WindowFocusForm(QWidget *owner) : owner_(owner) {}

    int controlCount() const override { return int(controls().size()); }
    int activeTabIndex() const override
    {
        const QList<QWidget *> list = controls();
        // The widget is remembered for focusActive. If the focus is nowhere or outside the form,
        // the owner stands in for it. An owner that is itself the form is not in the list, and the
        // result is then -1.
        active_ = QApplication::focusWidget();
        if (!active_ || !list.contains(active_.data()))
            active_ = owner_;
        return int(list.indexOf(active_.data()));
    }
    bool focusTabIndex(int index) override
    {
        const QList<QWidget *> list = controls();
        if (index < 0 || index >= list.size())
            return false;
        QWidget *w = list[index];
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            return false;
        w->setFocus(Qt::TabFocusReason);
        // Handlers that run inside setFocus may send the focus elsewhere, so success is judged by
        // where it ended up. Asking the window rather than the application gives the right answer
        // while the window is inactive too.
        return w->window()->focusWidget() == w;
    }
    void focusActive() override
    {
        if (active_)
            active_->setFocus(Qt::OtherFocusReason);
    }

private:
    // The list is built anew on each call, so an index holds only while the widgets and their
    // order stay as they are.
    QList<QWidget *> controls() const
    {
        QWidget *form = formOf(owner_);
        QList<QWidget *> list;
        QWidget *w = form;
        // The focus chain is a ring through the whole window, so the walk starts after the form
        // and stops on coming back to it. The ancestor test drops widgets of other forms in that
        // window, and a widget with a focus proxy is left out because its focus goes to another
        // one.
        do {
            w = w->nextInFocusChain();
            if (w != form && form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)
                && !w->focusProxy() && !list.contains(w))
                list << w;
        } while (w && w != form && list.size() < 10000);
        return list;
    }

    QWidget *owner_;
    // Mutable because the const activeTabIndex sets it. The guarded pointer becomes null if the
    // widget is destroyed before focusActive uses it.
    mutable QPointer<QWidget> active_;
};

QFont ambientFontOf(const QWidget *w)
{
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

} // namespace

Velnod::Velnod(QWidget *parent, const QString &name) : Velnod(parent, name, true) {}

// core_ is the last member declared in the class, so the fonts and pixelSize_ it is built from are
// already set. Declaring it earlier would hand it values not yet initialised, whatever the order
// written here.
Velnod::Velnod(QWidget *parent, const QString &name, bool placedNew)
    : QWidget(parent), fixedFont_(defaultFixedFont()), labelFont_(ambientFontOf(this)),
      cellPixels_(fixedCell(fixedFont_).width()), pixelSize_(twipsPerPixel()),
      core_(*this, pixelSize_, fixedCell(fixedFont_).width() * pixelSize_,
            fixedCell(fixedFont_).height() * pixelSize_)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer erases the background, so paintEvent has to cover the whole widget itself,
    // which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and core_ would not hear of
    // the pointer passing over the field.
    setMouseTracking(true);
    refusalTimer_ = new QTimer(this);
    refusalTimer_->setSingleShot(true);
    refusalTimer_->setInterval(kRefusalFlashMs);
    connect(refusalTimer_, &QTimer::timeout, this, [this] {
        refusalShown_ = false;
        update();
    });
    // Focus events reach only the widget that gains or loses the focus. This signal also tells
    // when the focus lands on another control after a menu or another application had it.
    connect(qApp, &QApplication::focusChanged, this, &Velnod::onFocusChanged);
    if (placedNew)
        initProperties(name);
}

Velnod::~Velnod()
{
    // No focus notification may reach the field while it is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

QSize Velnod::sizeHint() const { return QSize(px(core_.width()), px(core_.height())); }

Velnod *Velnod::create(QWidget *parent, const QRect &twips, const PropertyBag &bag,
                       bool designMode)
{
    auto *v = new Velnod(parent, QString(), false);
    // Mode and size are set before the load, because readProperties passes the current width and
    // height to core_ and uses the width as the default of LateralLabelWidth.
    v->designMode_ = designMode;
    v->setGeometry(ui::twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    // A refused value leaves readProperties as an exception. The half-loaded control is deleted so
    // that it does not stay behind as a child of the parent, and the caller gets the same error.
    try {
        v->readProperties(bag);
    } catch (...) {
        delete v;
        throw;
    }
    return v;
}

QWidget *createControl(const QString &progId, QWidget *parent, const QRect &twips,
                       const PropertyBag &bag)
{
    if (progId.compare(QLatin1String(Velnod::ProgId), Qt::CaseInsensitive) != 0)
        return nullptr;
    return Velnod::create(parent, twips, bag);
}

// --- Persistence ----------------------------------------------------------------------------

void Velnod::initProperties(const QString &name)
{
    core_.storeCaption(name);
    core_.storeAlignment(LeftJustify);
    core_.storeLabelBackColor(core_.labelBackColor());
    labelFont_ = ambientFontOf(this);
    const QFontMetrics metrics(labelFont_);
    // The extra letter leaves about one character of room beside the name when the label stands at
    // the side.
    core_.storeLateralLabelWidth(float(metrics.horizontalAdvance(name + u'A') * pixelSize_));
    // The flag keeps resizeEvent out, and core_ is then given the exact twips. Converting back
    // from pixels could lose some: at 12 twips a pixel, 3615 becomes 301 pixels, which would
    // return as 3612.
    settingSize_ = true;
    resize(px(DesignedWidth), px(DesignedHeight));
    settingSize_ = false;
    core_.resized(DesignedWidth, DesignedHeight);
}

void Velnod::readProperties(const PropertyBag &bag)
{
    core_.storeSize(width() * pixelSize_, height() * pixelSize_);
    setFixedFont(PropertyBag::fontOf(bag.read("FixedFont"), fixedFont_));
    labelFont_ = PropertyBag::fontOf(bag.read("LabelFont"), ambientFontOf(this));
    // storeFlags sets five values at once, so the other four are passed back as they are. The
    // second call further down reads those four and passes DataOem back in the same way.
    core_.storeFlags(core_.dataOptional(), core_.autoTab(), bag.read("DataOem", false).toBool(),
                     core_.hideSelection(), core_.caretType());
    core_.storeNumericScale(bag.read("NumericScale", 0).toInt());
    // This goes through the checking setter, unlike the stores around it. If it throws, the load
    // ends here and the properties below stay unread.
    core_.setDataType(short(bag.read("DataType", 0).toInt()));
    core_.storeLength(short(bag.read("Length", 64).toInt()));
    core_.storeCaption(bag.read("Caption", QString()).toString());
    core_.storeForeColor(PropertyBag::colourOf(bag.read("ForeColor"), SystemWindowText));
    core_.storeBackColor(PropertyBag::colourOf(bag.read("BackColor"), SystemWindowBackground));
    core_.storeLabelForeColor(PropertyBag::colourOf(bag.read("LabelForeColor"), SystemButtonText));
    core_.storeLabelBackColor(PropertyBag::colourOf(bag.read("LabelBackColor"), SystemButtonFace));
    core_.storeLabelFocusColor(PropertyBag::colourOf(bag.read("LabelFocusColor"), 0xFFFF00));
    core_.storeWarningColor(PropertyBag::colourOf(bag.read("WarningColor"), 0xFF));
    const bool enabled = bag.read("Enabled", true).toBool();
    core_.storeEnabled(enabled);
    // setEnabled sends its change event at once. While the flag is set, changeEvent does not pass
    // it on to core_, which already holds the value from the line above.
    loading_ = true;
    setEnabled(enabled);
    loading_ = false;
    setAppearance(short(bag.read("Appearance", ThreeD).toInt()));
    const bool optional = bag.read("DataOptional", true).toBool();
    core_.storeDataRange(short(bag.read("DataRange", 0).toInt()));
    core_.storeAlign(short(bag.read("Align", LabelTop).toInt()));
    core_.storeAlignment(short(bag.read("Alignment", 0).toInt()));
    core_.storeLateralLabelWidth(bag.read("LateralLabelWidth", width() * pixelSize_).toFloat());
    core_.storeFlags(optional, bag.read("AutoTab", false).toBool(), core_.dataOem(),
                     bag.read("HideSelection", true).toBool(),
                     short(bag.read("CaretType", 0).toInt()));
    core_.storeInfoText(bag.read("InfoText", QString()).toString());
    core_.storeSelection(short(bag.read("SelStart", 0).toInt()), short(bag.read("SelLength", 0).toInt()),
                         bag.read("SelText", QString()).toString());
    // The size is reported again at the end, when the label's position and width are in place for
    // core_ to lay out with.
    core_.resized(width() * pixelSize_, height() * pixelSize_);
}

void Velnod::writeProperties(PropertyBag &bag)
{
    bag.write("DataOem", core_.dataOem(), false);
    bag.write("DataType", int(core_.dataType()), 0);
    bag.write("Length", int(core_.length()), 64);
    bag.write("Caption", core_.caption(), QString());
    bag.write("ForeColor", uint(core_.foreColor()), uint(SystemWindowText));
    bag.write("BackColor", uint(core_.backColor()), uint(SystemWindowBackground));
    bag.write("LabelForeColor", uint(core_.labelForeColor()), uint(SystemButtonText));
    bag.write("LabelBackColor", uint(core_.labelBackColor()), uint(SystemButtonFace));
    bag.write("LabelFocusColor", uint(core_.labelFocusColor()), 0xFFFF00u);
    bag.write("WarningColor", uint(core_.warningColor()), 0xFFu);
    bag.write("Enabled", isEnabled(), true);
    bag.write("Appearance", int(core_.appearance()), int(ThreeD));
    bag.write("DataOptional", core_.dataOptional(), true);
    bag.write("DataRange", int(core_.dataRange()), 0);
    bag.write("Align", int(core_.align()), int(LabelTop));
    bag.write("Alignment", int(core_.alignment()), 0);
    bag.write("LateralLabelWidth", double(core_.lateralLabelWidth()), 0);
    bag.write("AutoTab", core_.autoTab(), false);
    bag.write("CaretType", int(core_.caretType()), 0);
    bag.write("InfoText", core_.infoText(), QString());
    bag.write("SelStart", int(core_.selStart()), 0);
    bag.write("SelLength", int(core_.selLength()), 0);
    bag.write("SelText", core_.selText(), QString());
    bag.write("HideSelection", core_.hideSelection(), true);
    // Stored without a default to compare with, unlike the other entries.
    bag.write("FixedFont", fixedFont_);
    // The comparison is with the parent's font, so a label that merely follows its parent is not
    // stored and takes the parent's font again when loaded.
    bag.write("LabelFont", labelFont_, ambientFontOf(this));
    bag.write("NumericScale", core_.numericScale(), 0);
}

// --- Properties kept by the widget -------------------------------------------------------------

QFont Velnod::fixedFont() const
{
    if (!designMode_)
        throw PropertyError(PropertyError::GetNotSupportedAtRunTime);
    return fixedFont_;
}

void Velnod::setFixedFont(const QFont &font)
{
    const double size = pointSizeOf(font);
    if (size < 7 || size > 12)
        return; // other sizes are ignored without an error
    propertyChanged("FixedFont");
    fixedFont_ = font;
    // The font and the cell change before core_ is told, so that any measuring or drawing it asks
    // for during the call already uses the new cell.
    const QSize cell = fixedCell(fixedFont_);
    cellPixels_ = cell.width();
    core_.fontChanged(cell.width() * pixelSize_, cell.height() * pixelSize_);
    // The size is rounded half up to whole points before the product: 10.5 points count as 11 and
    // give a step of 132.
    core_.setHeightStep(12 * std::floor(size + 0.5));
}

void Velnod::setLabelFont(const QFont &font)
{
    labelFont_ = font;
    propertyChanged("LabelFont");
    drawLabel();
}

void Velnod::setAppearance(short value)
{
    core_.setAppearance(value);
    drawField(core_.shownText()); // the border's width changes the drawing area
}

void Velnod::setCaretType(short value)
{
    core_.setCaretType(value);
    if (core_.hasFocus())
        drawCaret(core_.foreColor());
}

void Velnod::setDesignMode(bool design)
{
    designMode_ = design;
    drawLabel();
}

void Velnod::MostrarCuadroAcerca()
{
    auto *dialog = new dlgAcerca(this);
    // exec runs its own event loop and returns only when the dialog has closed, so the delete
    // after it does not pull away a dialog still in use.
    dialog->exec();
    delete dialog;
}

// --- Host services -----------------------------------------------------------------------------

double Velnod::fixedTextWidth(QStringView text) const
{
    // Counts whole-pixel cells, the same step drawTextAt moves by, so measured and drawn widths
    // agree. Five characters of 8 pixels at 15 twips a pixel measure 600.
    return text.size() * cellPixels_ * pixelSize_;
}

void Velnod::beep()
{
    // The beep is seldom heard: the field's frame shows the refusal too.
    QApplication::beep();
    refusalShown_ = true;
    // Starting a running timer begins its time again, so with several refusals in a row the frame
    // stays lit until 250 ms after the last one.
    refusalTimer_->start();
    update();
}

QDate Velnod::today() const { return ui::today(); }

FocusForm *Velnod::focusForm()
{
    // A form supplied by the container comes first. Otherwise the one over the window's tab order
    // is made on the first request and kept. Either way the widget holds the object and the caller
    // must not delete it.
    if (focusForm_)
        return focusForm_.get();
    if (!windowForm_)
        windowForm_ = std::make_unique<WindowFocusForm>(this);
    return windowForm_.get();
}

void Velnod::propertyChanged(const char *name)
{
    if (!loading_)
        emit PropertyChanged(QString::fromLatin1(name));
}

void Velnod::resizeTo(double width, double height)
{
    // The size comes from core_ itself, so resizeEvent must not report it back while resize runs.
    settingSize_ = true;
    resize(px(width), px(height));
    settingSize_ = false;
}

// --- Painting ----------------------------------------------------------------------------------

int Velnod::px(double twips) const { return int(std::floor(twips / pixelSize_ + 0.5)); }

QColor Velnod::colour(Colour value) const { return ui::vbColor(value, palette()); }

void Velnod::ensureSurface()
{
    // The drawing area lies inside the border, as the client area of a bordered window.
    const QSize size(qMax(1, px(core_.width()) - 2 * border()), qMax(1, px(core_.height()) - 2 * border()));
    // A new image holds the background alone, so after a change of size the caller has to draw its
    // content again. At 15 twips a pixel and with a border of 2, a control of 3615 by 435 twips
    // has a surface of 237 by 25 pixels.
    if (surface_.size() != size) {
        surface_ = QImage(size, QImage::Format_RGB32);
        surface_.fill(colour(core_.backColor()));
    }
}

void Velnod::clearSurface()
{
    ensureSurface();
    surface_.fill(colour(core_.backColor()));
    update();
}

void Velnod::drawTextAt(QPainter &p, double x, double y, const QString &text, const QFont &font,
                        Colour colourValue)
{
    p.setFont(font);
    p.setPen(colour(colourValue));
    // drawText places the baseline, so the ascent is added to let callers give the top of the
    // text.
    const int ascent = QFontMetrics(font).ascent();
    // The font is recognised by its address, not by its value. Callers must pass fixedFont_ itself
    // to get the grid; an equal copy would be drawn as running text.
    if (&font == &fixedFont_) {
        // One character a cell, so that the text keeps to the grid.
        for (qsizetype i = 0; i < text.size(); ++i)
            p.drawText(QPoint(px(x) + int(i) * int(cellPixels_), px(y) + ascent), QString(text[i]));
    } else {
        p.drawText(QPoint(px(x), px(y) + ascent), text);
    }
}

void Velnod::drawGrid(QPainter &p, Colour colourValue)
{
    const QString shown = core_.editedText();
    p.setPen(colour(colourValue));
    p.setBrush(Qt::NoBrush);
    const int cell = int(cellPixels_);
    const int top = px(core_.textTop());
    const int height = px(core_.charHeight());
    // An outline reaches one pixel past the cell's width, so neighbouring boxes share an edge
    // instead of showing a double line.
    for (qsizetype i = 0; i < shown.size(); ++i)
        p.drawRect(px(core_.textLeft()) + int(i) * cell, top, cell, height);
    if (designMode_) {
        const int length = core_.length();
        // The number ends in the last cell: a length of 8 is written in cell 7, counted from 0,
        // and a length of 64 starts in cell 62 to fill 62 and 63.
        const double at = core_.textLeft() + (length > 9 ? length - 2 : length - 1) * core_.charWidth();
        drawTextAt(p, at, core_.textTop(), QString::number(length), fixedFont_, core_.labelFocusColor());
    }
}

void Velnod::drawLabel()
{
    ensureSurface();
    QPainter p(&surface_);
    if (core_.labelShown()) {
        p.fillRect(QRect(px(core_.labelLeft()), px(core_.labelTop()), px(core_.labelWidth()),
                         px(core_.labelHeight())),
                   colour(core_.labelBackNow()));
        const QFontMetrics metrics(labelFont_);
        const double labelWidth = core_.labelWidth();
        QString caption = core_.caption();
        // Characters are cut from the end until the caption fits. The test for an empty caption
        // ends the loop when the label has no room at all.
        while (!caption.isEmpty() && metrics.horizontalAdvance(caption) * pixelSize_ > labelWidth)
            caption.chop(1);
        const short align = core_.align();
        const double captionHeight = metrics.height() * pixelSize_;
        // Centres the caption in height, dropping the half: with 300 twips of label and 255 of
        // caption, 45 are free and the offset is 22.
        double y = core_.labelTop() + std::trunc(std::nearbyint(core_.labelHeight() - captionHeight) / 2);
        if (align == LabelBottom || align == LabelLeft || align == LabelRight)
            y -= 2 * pixelSize_;
        double x = std::nearbyint(core_.labelLeft());
        // The room left beside the caption. Right and centred captions stop two pixels short of
        // the exact place: with 400 twips free at 15 a pixel, they are shifted by 370 and by 170.
        const double free = std::nearbyint(labelWidth - metrics.horizontalAdvance(caption) * pixelSize_);
        if (core_.alignment() == RightJustify)
            x += free - 2 * pixelSize_;
        else if (core_.alignment() == Center)
            x += std::trunc(free / 2) - 2 * pixelSize_;
        drawTextAt(p, x, y, caption, labelFont_, isEnabled() ? core_.labelForeColor() : SystemGrayText);
    }
    // Design mode shows the grid whether or not the field has the focus, whereas drawField draws
    // it for a focused field.
    if (designMode_)
        drawGrid(p, core_.labelFocusColor());
    update();
}

// Redraws the surface in layers: background, grid, text, information text, label and last the
// selection. The order matters, since the fill wipes out what was there and the selection inverts
// pixels that must already be final.
void Velnod::drawField(const QString &text)
{
    ensureSurface();
    surface_.fill(colour(core_.backColor()));
    QPainter p(&surface_);
    if (core_.hasFocus())
        drawGrid(p, core_.labelFocusColor());
    const short type = core_.type();
    double x = core_.textLeft();
    const double y = core_.textTop();
    // A number in its visual form is set against the right edge, less 64 twips and less a label on
    // that side. In a field 3615 wide, five characters of 120 twips start at 3615 - 600 - 64 =
    // 2951. Other text starts at textLeft.
    if (isNumericType(type) && text == core_.visualText()) {
        x = core_.width() - fixedTextWidth(text) - 64;
        if (core_.align() == LabelRight)
            x -= core_.labelWidth();
    }
    const QString trimmed = trimBlanks(text);
    const bool edited = core_.hasFocus() && text == core_.text();
    // Blank text and the word Null are shown unchanged. The focused field's own text appears in
    // its edited form, and other text is formatted for its type.
    const QString shown = trimmed.isEmpty() || trimmed == QLatin1String("Null") ? text
        : edited                                                                 ? core_.editedText()
                                                                                 : displayText(type, text);
    const short mark = core_.errorMark();
    drawTextAt(p, x, y, shown, fixedFont_, mark == MarkWholeText ? core_.warningColor() : core_.foreColor());
    // The mark is the index into both tables, so a mark added to this range needs an entry in
    // each. An entry of 10 with a count of 2 repaints the eleventh and twelfth characters over the
    // text just drawn. If the text is shorter, mid returns nothing and no character is repainted.
    if (mark >= MarkFirstControlDigit && mark <= MarkControlCharacter) {
        static constexpr int at[] = {0, 10, 11, 10, 8};
        static constexpr int count[] = {0, 1, 1, 2, 1};
        drawTextAt(p, x + at[mark] * core_.charWidth(), y, shown.mid(at[mark], count[mark]), fixedFont_,
                   core_.warningColor());
    }
    drawTextAt(p, x + fixedTextWidth(shown), y, u' ' + core_.infoText(), fixedFont_, core_.foreColor());
    // The painter has to end here because drawLabel opens its own, and an image takes one active
    // painter at a time.
    p.end();
    drawLabel();
    if (core_.selLength() >= 1 && !core_.selectionHidden()) {
        if (core_.caretType() == Standard)
            caretShown_ = false;
        // selStart counts from 1. A start of 3 with a length of 2 runs from text position 2 up to
        // but not including 4, and editedPosition turns both ends into cells of the edited form.
        const int a = core_.editedPosition(core_.selStart() - 1);
        const int b = core_.editedPosition(core_.selStart() - 1 + core_.selLength());
        const QRect selection(px(core_.textLeft()) + a * int(cellPixels_), px(y),
                              (b - a) * int(cellPixels_), px(core_.charHeight()));
        QPainter inv(&surface_);
        // Combining with white inverts each pixel, which keeps the selected text readable. A
        // second pass would undo the first, so this relies on the fresh fill at the top of the
        // method.
        inv.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        inv.fillRect(selection, Qt::white);
    }
    update();
}

void Velnod::drawCaret(Colour colourValue)
{
    // A selection takes the place of the caret, so the two are not drawn together.
    if (core_.selLength() > 0)
        return;
    const int p = core_.editedPosition(core_.caretPos());
    const int x = px(core_.textLeft()) + p * int(cellPixels_);
    const int top = px(core_.textTop());
    const int height = px(core_.charHeight());
    const int cell = int(cellPixels_);
    // Overwriting shows a block on the character about to be replaced. Once the caret is at the
    // full length there is no such character, and the thin line is used even in that mode.
    const bool block = !core_.insertMode() && core_.caretPos() < core_.length();
    // This caret is drawn into the surface in the given colour and stays until something is drawn
    // over it. The other kind ignores the colour: it is just a rectangle that paintEvent inverts
    // on the screen.
    if (core_.caretType() == Grid) {
        ensureSurface();
        QPainter painter(&surface_);
        painter.setPen(colour(colourValue));
        if (block)
            painter.drawRect(x, top, cell, height);
        else
            painter.drawLine(x, top, x, top + height);
    } else {
        const int width = block ? cell : qMax(1, style()->pixelMetric(QStyle::PM_TextCursorWidth));
        caretRect_ = QRect(x, top, width, height);
        caretShown_ = true;
    }
    update();
}

void Velnod::hideCaret()
{
    // Takes away the caret that paintEvent adds. One drawn into the surface remains there until
    // the next drawing covers it.
    caretShown_ = false;
    update();
}

// The width is also the offset between widget and surface coordinates, so ensureSurface,
// paintEvent, twipsOf and inputMethodQuery all depend on it.
int Velnod::border() const { return core_.appearance() == Flat ? 1 : 2; }

void Velnod::paintEvent(QPaintEvent *)
{
    ensureSurface();
    QPainter p(this);
    p.fillRect(rect(), colour(core_.backColor()));
    const int b = border();
    p.drawImage(b, b, surface_);
    // The outline and the lines include their end coordinate, so one pixel is taken off to keep
    // the right and bottom edges within the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (core_.appearance() == Flat) {
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(r);
    } else {
        // Sunken: dark above and to the left, light below and to the right.
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    }
    // Inverted on the widget and not on surface_, so the caret can move or vanish without
    // redrawing the text. Its rectangle is in surface coordinates and is shifted by the border.
    if (caretShown_ && hasFocus() && core_.caretType() == Standard && core_.selLength() == 0) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(caretRect_.translated(b, b), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (refusalShown_) {
        p.setPen(QPen(colour(core_.warningColor()), 2));
        p.setBrush(Qt::NoBrush);
        // A pen two pixels wide, centred one pixel inside the edge, covers the two outermost
        // pixels. It is drawn last so that the border does not hide it.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void Velnod::resizeEvent(QResizeEvent *)
{
    // The size the layout set comes back later for a control not yet shown: nothing to do.
    if (settingSize_ || (width() == px(core_.width()) && height() == px(core_.height())))
        return;
    core_.resized(width() * pixelSize_, height() * pixelSize_);
}

void Velnod::changeEvent(QEvent *event)
{
    // The event also comes when a parent is enabled or disabled, so core_ learns of the change
    // whichever widget caused it.
    if (event->type() == QEvent::EnabledChange && !loading_) {
        core_.setEnabled(isEnabled());
    } else if (event->type() == QEvent::PaletteChange) {
        // System colours are looked up in the palette, so what the surface holds is out of date
        // after a change.
        drawField(core_.shownText());
    }
    QWidget::changeEvent(event);
}

// --- Keyboard ----------------------------------------------------------------------------------

bool Velnod::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the field uses are not shortcuts of its window while it has the focus:
        // Enter and Escape do not press the dialog's default and cancel buttons.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers others = key->modifiers()
            & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
        static const int editing[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up,
                                      Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                      Qt::Key_End, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Insert};
        const bool used = std::find(std::begin(editing), std::end(editing), key->key()) != std::end(editing)
            || (!key->text().isEmpty() && key->text().at(0).isPrint());
        // Shift, the keypad and the AltGr group were masked out above, so a capital letter still
        // counts as typing, while Ctrl with C remains a shortcut. Accepting the event makes Qt
        // send the key here as an ordinary key press.
        if (others == Qt::NoModifier && used) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void Velnod::keyPressEvent(QKeyEvent *event)
{
    const short shift = short(ui::shiftState(event->modifiers()));
    // A result of 0 means that core_ used the key. The characters are offered afterwards even if
    // the key code was taken, and either step is enough to accept the event.
    bool taken = core_.keyDown(short(ui::windowsKeyCode(event)), shift) == 0;
    // Alt with a letter is a menu key, not a character (Ctrl and Alt together type AltGr ones).
    const bool menuKey = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
    for (QChar c : menuKey ? QString() : event->text()) {
        // core_ receives one 16-bit unit at a time, so the halves of a character that needs two
        // are dropped.
        if (c.unicode() == 127 || c.isSurrogate())
            continue; // no character comes with Delete
        if (core_.keyPress(short(c.unicode())) == 0)
            taken = true;
    }
    if (taken)
        event->accept();
    else
        event->ignore(); // the container acts on the keys the field passes on
}

void Velnod::keyReleaseEvent(QKeyEvent *event)
{
    core_.keyUp(short(ui::windowsKeyCode(event)), short(ui::shiftState(event->modifiers())));
}

void Velnod::inputMethodEvent(QInputMethodEvent *event)
{
    // Characters composed with dead keys arrive here, without a key-down of their own.
    for (QChar c : event->commitString()) {
        if (!c.isSurrogate())
            core_.characterFromInputMethod(short(c.unicode()));
    }
    event->accept();
}

QVariant Velnod::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    // The rectangle is kept relative to the surface, and the shift by the border gives the widget
    // coordinates Qt expects.
    case Qt::ImCursorRectangle: return caretRect_.translated(border(), border());
    case Qt::ImFont: return fixedFont_;
    case Qt::ImHints: return int(Qt::ImhNoPredictiveText);
    default: return QWidget::inputMethodQuery(query);
    }
}

// --- Mouse -------------------------------------------------------------------------------------

short Velnod::buttonOf(Qt::MouseButtons buttons)
{
    // The bits add up, so left and right held together give 3. Press and release pass the one
    // button that changed, and a move passes all that are held.
    return short((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                 | (buttons & Qt::MiddleButton ? 4 : 0));
}

QPointF Velnod::twipsOf(const QPointF &pos) const
{
    // Measured from inside the border: with a border of 2 and 15 twips a pixel, pixel 10 becomes
    // 120. A point on the top or left border comes out negative.
    return (pos - QPointF(border(), border())) * pixelSize_;
}

void Velnod::mousePressEvent(QMouseEvent *event)
{
    const QPointF t = twipsOf(event->position());
    core_.mouseDown(buttonOf(event->button()), short(ui::shiftState(event->modifiers())), float(t.x()),
                    float(t.y()));
}

void Velnod::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF t = twipsOf(event->position());
    core_.mouseMove(buttonOf(event->buttons()), short(ui::shiftState(event->modifiers())), float(t.x()),
                    float(t.y()));
}

void Velnod::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF t = twipsOf(event->position());
    core_.mouseUp(buttonOf(event->button()), short(ui::shiftState(event->modifiers())), float(t.x()),
                  float(t.y()));
    // The widget keeps receiving the mouse while a button is down, so the release may come from
    // outside it. Such a release is reported as mouseUp but makes no click.
    const bool inside = t.x() >= 0 && t.y() >= 0 && t.x() <= core_.width() && t.y() <= core_.height();
    if (inside && event->button() == Qt::LeftButton && !skipNextClick_)
        core_.click();
    skipNextClick_ = false;
}

void Velnod::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so core_ gets no mouseDown for it.
    if (event->button() != Qt::LeftButton)
        return;
    core_.dblClick();
    skipNextClick_ = true; // the release that ends a double click is no click
}

// --- Focus -------------------------------------------------------------------------------------

void Velnod::enterField()
{
    // Set before the calls below, so that if one of them moves the focus away, the field already
    // counts as entered and its exit can run.
    entered_ = true;
    core_.focusEntry();
    emit GotFocus();
}

void Velnod::exitField(bool mayCancel)
{
    // A directly connected handler sets this through the signal's reference argument.
    bool cancel = false;
    if (mayCancel)
        emit Validate(cancel);
    if (cancel) {
        // entered_ is still true here, so the focus event this causes only draws the caret again
        // and does not run enterField a second time.
        setFocus(Qt::OtherFocusReason); // the focus stays; the field was never left
        return;
    }
    // Cleared first, so that a focus change caused by core_ or by a LostFocus handler does not
    // start another exit.
    entered_ = false;
    core_.lostFocus();
    core_.focusExit();
    emit LostFocus();
}

void Velnod::focusInEvent(QFocusEvent *event)
{
    if (!entered_)
        enterField();
    else
        drawCaret(core_.foreColor()); // back from a menu or another application
    QWidget::focusInEvent(event);
}

// The two reasons that do not leave the field are settled later: focusInEvent resumes it if the
// focus returns, and onFocusChanged ends it if the focus goes to another control.
void Velnod::focusOutEvent(QFocusEvent *event)
{
    // A menu that opens, or another application, does not leave the field.
    if (entered_ && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason)
        exitField();
    // The standard caret is painted only with the focus, so this repaint removes it even when the
    // field has not been left.
    update();
    QWidget::focusOutEvent(event);
}

// The exit here skips Validate, since a field that is being hidden cannot hold on to the focus.
void Velnod::hideEvent(QHideEvent *event)
{
    // A field whose window closes is left (a minimised window keeps its focus).
    if (entered_ && !event->spontaneous())
        exitField(false);
    QWidget::hideEvent(event);
}

// After an ordinary move, focusOutEvent has already cleared entered_ and nothing happens here. A
// null target means that no widget of the application has the focus, and the field then stays
// entered, as it does when the target is in a popup.
void Velnod::onFocusChanged(QWidget *, QWidget *now)
{
    // Back from another application or a menu straight into another control.
    if (entered_ && now && now != this && !hasFocus() && !(now->window()->windowType() == Qt::Popup))
        exitField();
}

} // namespace velnod
