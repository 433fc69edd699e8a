#pragma once
// Velnod: the labelled, typed data-entry field the windows embed. A widget that draws
// everything itself on a kept surface; its behaviour lives in velnod::Core.
//
// Properties, methods and events carry the names the windows bind to, also by name through
// the meta-object system (setProperty("DataType", 8), invokeMethod "VisualText"). Refused
// property values throw velnod::PropertyError with the run-time error number, also through
// QObject::setProperty, and leave the property as it was. Events are signals whose
// reference arguments a directly connected handler may change.
#include "control/core.h"
#include "control/propertybag.h"
#include "control/types.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace velnod {

class Velnod : public QWidget, private CoreHost {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "ControlVelnod.Velnod")
    Q_CLASSINFO("ClassId", "{6B2E7C31-58D4-4F0A-9C1E-3A7D2B9F4E10}")
    Q_CLASSINFO("InterfaceId", "{6B2E7C32-58D4-4F0A-9C1E-3A7D2B9F4E10}")
    Q_CLASSINFO("EventsId", "{6B2E7C33-58D4-4F0A-9C1E-3A7D2B9F4E10}")
    Q_CLASSINFO("DataType", "Devuelve o establece un valor que determina el tipo de datos que acepta el control")
    Q_CLASSINFO("Length", "Devuelve o establece el tamaño en caracteres de la cadena de texto que contiene el control")
    Q_CLASSINFO("Caption", "Devuelve o establece el texto mostrado en la etiqueta.")
    Q_CLASSINFO("Text", "Devuelve una cadena de tamaño Length con el texto contenido en el control (convierte el texto OEM)")
    Q_CLASSINFO("ForeColor", "Devuelve o establece el color de texto del control")
    Q_CLASSINFO("BackColor", "Devuelve o establece el color de fondo para el texto del control")
    Q_CLASSINFO("LabelForeColor", "Devuelve o establece el color de texto de la etiqueta")
    Q_CLASSINFO("LabelBackColor", "Devuelve o establece el color de fondo de la etiqueta cuando el control no tiene el enfoque")
    Q_CLASSINFO("LabelFocusColor", "Devuelve o establece el color de fondo que tomará la etiqueta del control cuando adquiera el enfoque")
    Q_CLASSINFO("WarningColor", "Devuelve o establece el color del texto cuando se abandona el control y su contenido es incorrecto")
    Q_CLASSINFO("Value", "Devuelve o establece un Variant del tipo adecuado para el dato contenido en el control (asume y devuelve texto OEM)")
    Q_CLASSINFO("Enabled", "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el usuario")
    Q_CLASSINFO("Appearance", "Devuelve o establece si los objetos se dibujan en tiempo de ejecución con efectos 3D")
    Q_CLASSINFO("DataOptional", "Devuelve o establece un valor que determina si el contenido del control es opcional")
    Q_CLASSINFO("DataRange", "Devuelve o establece un valor que determina el rango de valores que admite el control con ciertos tipos de dato")
    Q_CLASSINFO("Align", "Devuelve o establece un valor que determina la posición de la etiqueta en el control")
    Q_CLASSINFO("Alignment", "Devuelve o establece un valor que determina la alineación del texto de la etiqueta")
    Q_CLASSINFO("LateralLabelWidth", "Devuelve o establece la anchura de la etiqueta cuando está a la izquierda o a la derecha en el control")
    Q_CLASSINFO("AutoTab", "Determina si el siguiente control en el orden de tabulación recibe el enfoque al completar el dato")
    Q_CLASSINFO("DataOem", "Determina si el origen y destino de los datos están en texto OEM (MS-DOS)")
    Q_CLASSINFO("CaretType", "Establece el tipo de cursor de texto")
    Q_CLASSINFO("InfoText", "Devuelve o establece el texto que se presenta como información a la derecha del dato")
    Q_CLASSINFO("HideSelection", "Especifica si la selección está oculta cuando el control pierde el enfoque")
    Q_CLASSINFO("VisualText", "Devuelve el texto que se presenta en el control cuando éste pierde el enfoque.")
    Q_CLASSINFO("FixedFont", "Devuelve un objeto Font con la fuente de paso fijo que se utiliza para el dato")
    Q_CLASSINFO("LabelFont", "Devuelve un objeto Font con la fuente que se utiliza para la etiqueta")
    Q_CLASSINFO("NumericScale", "Devuelve o establece el número de decimales admitido para valores numéricos")

    Q_PROPERTY(short DataType READ dataType WRITE setDataType)
    Q_PROPERTY(short Length READ length WRITE setLength)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Text READ text)
    Q_PROPERTY(uint ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(uint LabelForeColor READ labelForeColor WRITE setLabelForeColor)
    Q_PROPERTY(uint LabelBackColor READ labelBackColor WRITE setLabelBackColor)
    Q_PROPERTY(uint LabelFocusColor READ labelFocusColor WRITE setLabelFocusColor)
    Q_PROPERTY(uint WarningColor READ warningColor WRITE setWarningColor)
    Q_PROPERTY(QVariant Value READ value WRITE setValue)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(short Appearance READ appearance WRITE setAppearance)
    Q_PROPERTY(bool DataOptional READ dataOptional WRITE setDataOptional)
    Q_PROPERTY(short DataRange READ dataRange WRITE setDataRange)
    Q_PROPERTY(short Align READ align WRITE setAlign)
    Q_PROPERTY(short Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(float LateralLabelWidth READ lateralLabelWidth WRITE setLateralLabelWidth)
    Q_PROPERTY(bool AutoTab READ autoTab WRITE setAutoTab)
    Q_PROPERTY(bool DataOem READ dataOem WRITE setDataOem)
    Q_PROPERTY(short CaretType READ caretType WRITE setCaretType)
    Q_PROPERTY(QString InfoText READ infoText WRITE setInfoText)
    Q_PROPERTY(short SelLength READ selLength WRITE setSelLength)
    Q_PROPERTY(short SelStart READ selStart WRITE setSelStart)
    Q_PROPERTY(QString SelText READ selText)
    Q_PROPERTY(bool HideSelection READ hideSelection WRITE setHideSelection)
    Q_PROPERTY(QFont FixedFont READ fixedFont WRITE setFixedFont)
    Q_PROPERTY(QFont LabelFont READ labelFont WRITE setLabelFont)
    Q_PROPERTY(uchar NumericScale READ numericScale WRITE setNumericScale)

public:
    static constexpr const char *ProgId = "ControlVelnod.Velnod";
    // The size a newly placed control is designed with, in twips.
    static constexpr int DesignedWidth = 3615;
    static constexpr int DesignedHeight = 435;

    // A newly placed control: `name` becomes its caption (the name its container gives it).
    explicit Velnod(QWidget *parent = nullptr, const QString &name = QString());
    ~Velnod() override;

    // A control at (left, top) of its parent with the given size, all in twips, whose
    // properties are loaded from `bag` (run time unless `designMode`).
    static Velnod *create(QWidget *parent, const QRect &twips, const PropertyBag &bag,
                          bool designMode = false);

    // --- Properties ---------------------------------------------------------------------
    short dataType() { return core_.dataType(); }
    void setDataType(short value) { core_.setDataType(value); }
    short length() const { return core_.length(); }
    void setLength(short value) { core_.setLength(value); }
    QString caption() const { return core_.caption(); }
    void setCaption(const QString &value) { core_.setCaption(value); }
    QString text() const { return core_.text(); }
    uint foreColor() const { return core_.foreColor(); }
    void setForeColor(uint value) { core_.setForeColor(value); }
    uint backColor() const { return core_.backColor(); }
    void setBackColor(uint value) { core_.setBackColor(value); }
    uint labelForeColor() const { return core_.labelForeColor(); }
    void setLabelForeColor(uint value) { core_.setLabelForeColor(value); }
    uint labelBackColor() const { return core_.labelBackColor(); }
    void setLabelBackColor(uint value) { core_.setLabelBackColor(value); }
    uint labelFocusColor() const { return core_.labelFocusColor(); }
    void setLabelFocusColor(uint value) { core_.setLabelFocusColor(value); }
    uint warningColor() const { return core_.warningColor(); }
    void setWarningColor(uint value) { core_.setWarningColor(value); }
    QVariant value() const { return core_.value(); }
    void setValue(const QVariant &value) { core_.setValue(value); }
    // A value offered as a default: typing replaces it (Core::setPrefilledValue).
    void setPrefilledValue(const QVariant &value) { core_.setPrefilledValue(value); }
    short appearance() const { return core_.appearance(); }
    void setAppearance(short value);
    bool dataOptional() const { return core_.dataOptional(); }
    void setDataOptional(bool value) { core_.setDataOptional(value); }
    short dataRange() const { return core_.dataRange(); }
    void setDataRange(short value) { core_.setDataRange(value); }
    short align() const { return core_.align(); }
    void setAlign(short value) { core_.setAlign(value); }
    short alignment() const { return core_.alignment(); }
    void setAlignment(short value) { core_.setAlignment(value); }
    float lateralLabelWidth() const { return core_.lateralLabelWidth(); }
    void setLateralLabelWidth(float value) { core_.setLateralLabelWidth(value); }
    bool autoTab() const { return core_.autoTab(); }
    void setAutoTab(bool value) { core_.setAutoTab(value); }
    bool dataOem() const { return core_.dataOem(); }
    void setDataOem(bool value) { core_.setDataOem(value); }
    short caretType() const { return core_.caretType(); }
    void setCaretType(short value);
    QString infoText() const { return core_.infoText(); }
    void setInfoText(const QString &value) { core_.setInfoText(value); }
    short selLength() const { return core_.selLength(); }
    void setSelLength(short value) { core_.setSelLength(value); }
    short selStart() const { return core_.selStart(); }
    void setSelStart(short value) { core_.setSelStart(value); }
    QString selText() const { return core_.selText(); }
    bool hideSelection() const { return core_.hideSelection(); }
    void setHideSelection(bool value) { core_.setHideSelection(value); }
    // Readable only at design time (error 393 at run time).
    QFont fixedFont() const;
    // A font of 7 to 12 points; any other size is ignored.
    void setFixedFont(const QFont &font);
    QFont labelFont() const { return labelFont_; }
    void setLabelFont(const QFont &font);
    uchar numericScale() const { return uchar(core_.numericScale()); }
    void setNumericScale(uchar value) { core_.setNumericScale(value); }
    // Enabled is the widget's own (setEnabled / isEnabled).

    // --- Methods ------------------------------------------------------------------------
    Q_INVOKABLE void AlternateTab(short &KeyCode) { core_.alternateTab(KeyCode); }
    Q_INVOKABLE QString VisualText(const QString &txt = QString()) const { return core_.visualText(txt); }
    Q_INVOKABLE void MostrarCuadroAcerca();
    QString visualText(const QString &txt = QString()) const { return core_.visualText(txt); }

    // --- Persistence --------------------------------------------------------------------
    // Loads stored properties in their order, with their defaults; a stored DataType
    // outside 0 to 20 throws error 380.
    void readProperties(const PropertyBag &bag);
    // Saves the properties; entries equal to their defaults are not stored.
    void writeProperties(PropertyBag &bag);

    // --- Container --------------------------------------------------------------------
    // Design mode: the container is being designed (grid and length shown, Align settable,
    // SelStart/SelLength refused, Value ignored).
    bool designMode() const { return designMode_; }
    void setDesignMode(bool design);
    // The controls the focus moves among with Enter, Escape and the vertical arrows;
    // without one, the widgets of the window in their tab order.
    void setFocusForm(std::shared_ptr<FocusForm> form) { focusForm_ = std::move(form); }

    // --- For painting and tests -----------------------------------------------------------
    const Core &core() const { return core_; }
    // The kept drawing of the field (the area inside the border).
    const QImage &surface() const { return surface_; }
    QRect caretRect() const { return caretRect_; }
    bool caretShown() const { return caretShown_; }
    // A refused key is being shown: the field's frame flashes in WarningColor for a moment.
    bool refusalShown() const { return refusalShown_; }
    QSize sizeHint() const override;

signals:
    void Change();
    void Click();
    void DblClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseDown(short &Button, short &Shift, float &x, float &y);
    void MouseMove(short &Button, short &Shift, float &x, float &y);
    void MouseUp(short &Button, short &Shift, float &x, float &y);
    void ValidationError(QString &MsgError);
    // The container's events of every placed control.
    void GotFocus();
    void LostFocus();
    void Validate(bool &Cancel);
    // A property was set (the container marks its form modified).
    void PropertyChanged(const QString &name);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // CoreHost
    double fixedTextWidth(QStringView text) const override;
    void beep() override;
    QDate today() const override;
    bool userMode() const override { return !designMode_; }
    FocusForm *focusForm() override;
    void clearSurface() override;
    void drawField(const QString &text) override;
    void drawLabel() override;
    void drawCaret(Colour colour) override;
    void hideCaret() override;
    void resizeTo(double width, double height) override;
    void propertyChanged(const char *name) override;
    void raiseChange() override { emit Change(); }
    void raiseValidationError(QString &message) override { emit ValidationError(message); }
    void raiseKeyDown(short &keyCode, short &shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(short &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(short &keyCode, short &shift) override { emit KeyUp(keyCode, shift); }
    void raiseMouseDown(short &button, short &shift, float &x, float &y) override
    {
        emit MouseDown(button, shift, x, y);
    }
    void raiseMouseMove(short &button, short &shift, float &x, float &y) override
    {
        emit MouseMove(button, shift, x, y);
    }
    void raiseMouseUp(short &button, short &shift, float &x, float &y) override
    {
        emit MouseUp(button, shift, x, y);
    }
    void raiseClick() override { emit Click(); }
    void raiseDblClick() override { emit DblClick(); }

    // A control that is loaded next (placedNew false) or placed new.
    Velnod(QWidget *parent, const QString &name, bool placedNew);
    // The properties of a newly placed control.
    void initProperties(const QString &name);
    QColor colour(Colour value) const;
    int border() const;
    int px(double twips) const;
    void measureFixedFont(double &charWidth, double &charHeight) const;
    void drawGrid(QPainter &p, Colour colour);
    void drawTextAt(QPainter &p, double x, double y, const QString &text, const QFont &font,
                    Colour colour);
    void ensureSurface();
    void enterField();
    void exitField(bool mayCancel = true);
    void onFocusChanged(QWidget *old, QWidget *now);
    QPointF twipsOf(const QPointF &pos) const;
    static short buttonOf(Qt::MouseButtons buttons);

    QFont fixedFont_;
    QFont labelFont_;
    double cellPixels_ = 8;   // width of a fixed-font character, whole pixels
    double pixelSize_;        // twips per pixel
    bool designMode_ = false;
    std::shared_ptr<FocusForm> focusForm_;
    std::unique_ptr<FocusForm> windowForm_;
    QImage surface_;
    QRect caretRect_;
    bool caretShown_ = false;
    bool refusalShown_ = false;
    QTimer *refusalTimer_ = nullptr;
    bool entered_ = false;     // the field's focus entry ran and its exit has not
    bool skipNextClick_ = false;
    bool settingSize_ = false;
    bool loading_ = false;
    Core core_;
};

// A control created by its programmatic identifier ("ControlVelnod.Velnod", in any case),
// placed and loaded as Velnod::create does; nullptr for an identifier of no control here.
QWidget *createControl(const QString &progId, QWidget *parent, const QRect &twips,
                       const PropertyBag &bag);

} // namespace velnod
