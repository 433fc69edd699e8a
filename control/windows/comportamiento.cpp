/*
 * Builds the property page and moves values between its fields and the selected controls.
 * setSelectedControls fills the lists and loads the fields from the first control; choosing a type
 * then runs dataTypeChosen, which adjusts the range texts and the length box. Edits pass through
 * markChanged, which raises the changed flag and emits the signal, and apply writes the fields
 * back and lowers the flag. The lists must stay in the order of their enumerations, because their
 * indexes are used directly as property values.
 */
#include "control/windows/comportamiento.h"

#include "control/windows/velnod.h"

#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace velnod {

namespace {

const char *const DataTypeLabels[DataTypeCount] = {
    "Completo (cualquier carácter)", "Alfabético (A-Z y Ñ)", "AlfaNumérico (A-Z y 0-9)",
    "Nif español", "Clave AlfaNumérica", "Clave Numérica", "Numérico (0-9)", "Fecha (ddmmaa)",
    "CCC Banco", "Fecha (Date) completa", "Hora (Time) completa", "Byte", "Clave = nº Registro",
    "Integer", "Long", "Currency", "Single", "Double", "Valor Numérico (cadena)", "Boolean",
    "Mayúsculas (completo)",
};

// What choosing a type does to the length box: a fixed value, a highest value, or nothing.
struct TypeLength {
    // Whether the group of DataRange buttons is enabled for the type.
    bool rangeGroup;
    int fixed;   // 0: none
    int highest; // 0: none
    // Whether the length box accepts typing; dataTypeChosen can still set its text when it is
    // disabled.
    bool editable;
};

TypeLength typeLength(int type)
{
    switch (type) {
    case dtNif: return {false, 9, 0, false};
    case dtFecha: return {true, 6, 0, false};
    case dtCCC: return {false, 20, 0, false};
    case dtDate: return {false, 8, 0, false};
    case dtHour: return {false, 6, 0, false};
    case dtByte: return {false, 3, 0, false};
    case dtRecordKey: return {false, 0, 6, true};
    case dtInteger: return {true, 0, 6, false};
    case dtLong: return {true, 0, 11, false};
    case dtCurrency: return {true, 0, 21, false};
    case dtSingle: return {true, 0, 10, false};
    case dtDouble: return {true, 0, 18, false};
    case dtValNum: return {true, 0, 15, true};
    case dtBoolean: return {false, 1, 0, false};
    // With neither a fixed nor a highest length, the number in the box stays as it was and is only
    // locked.
    case dtUChar: return {false, 0, 0, false};
    default: return {false, 0, 0, true};
    }
}

// A whole number typed in a box, as the property takes it; error 13 when it is none.
double numberIn(const QLineEdit *box)
{
    const auto number = text::toDouble(box->text());
    if (!number)
        throw PropertyError(PropertyError::TypeMismatch);
    return *number;
}

} // namespace

// Each widget gets the page or one of its group boxes as parent, so Qt deletes them with the page.
Comportamiento::Comportamiento(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Comportamiento"));
    resize(ui::twipsToPixelsX(5925), ui::twipsToPixelsY(3495));

    Frame1 = new QGroupBox(QStringLiteral("Etiqueta"), this);
    ui::placeInTwips(Frame1, 120, 120, 2892, 3252);
    lblCaption = new QLabel(QStringLiteral("Caption:"), Frame1);
    ui::placeInTwips(lblCaption, 120, 480, 780, 240);
    txtCaption = new QLineEdit(Frame1);
    ui::placeInTwips(txtCaption, 120, 720, 2628, 288);
    Label1 = new QLabel(QStringLiteral("Align (posición):"), Frame1);
    ui::placeInTwips(Label1, 120, 1200, 2652, 252);
    cboAlign = new QComboBox(Frame1);
    ui::placeInTwips(cboAlign, 120, 1440, 2532, 288);
    Label2 = new QLabel(QStringLiteral("Alignment:"), Frame1);
    ui::placeInTwips(Label2, 120, 1920, 2412, 252);
    cboAlignment = new QComboBox(Frame1);
    ui::placeInTwips(cboAlignment, 120, 2160, 2532, 288);
    lblLabelWidth = new QLabel(QStringLiteral("LateralLabelWidth:"), Frame1);
    ui::placeInTwips(lblLabelWidth, 120, 2800, 1500, 240);
    txtLabelWidth = new QLineEdit(Frame1);
    ui::placeInTwips(txtLabelWidth, 1680, 2760, 660, 288);

    lblDataType = new QLabel(QStringLiteral("Tipo de dato (DataType):"), this);
    ui::placeInTwips(lblDataType, 3120, 120, 2172, 252);
    cboDataType = new QComboBox(this);
    ui::placeInTwips(cboDataType, 3120, 360, 2652, 288);
    lblLength = new QLabel(QStringLiteral("Tamaño en caracteres (Length):"), this);
    lblLength->setWordWrap(true);
    ui::placeInTwips(lblLength, 3240, 840, 1740, 480);
    txtLength = new QLineEdit(this);
    ui::placeInTwips(txtLength, 5160, 960, 612, 288);
    txtLength->installEventFilter(this);

    frmDataRange = new QGroupBox(QStringLiteral("Rango admisible (DataRange)"), this);
    ui::placeInTwips(frmDataRange, 3120, 1440, 2652, 1452);
    const char *const ranges[] = {"Cualquier valor", "Cero o mayor (positivo)",
                                  "Cero o menor (negativo)", "No se admite Cero"};
    for (int i = 0; i < 4; ++i) {
        // The index is the DataRange value itself, which loading and apply both rely on. Sharing a
        // parent makes the buttons exclude one another. Their tops fall at 360, 600, 840 and 1080
        // twips.
        OptDataRange[i] = new QRadioButton(QString::fromUtf8(ranges[i]), frmDataRange);
        ui::placeInTwips(OptDataRange[i], 120, 360 + 240 * i, 2412, 252);
        connect(OptDataRange[i], &QRadioButton::clicked, this, &Comportamiento::markChanged);
    }
    chkDataOptional = new QCheckBox(QStringLiteral("DataOptional (dato opcional)"), this);
    ui::placeInTwips(chkDataOptional, 3240, 3000, 2340, 285);

    // This fires for changes made in code as well as by the user, so loading a control also
    // applies the rules of its type.
    connect(cboDataType, &QComboBox::currentIndexChanged, this, &Comportamiento::dataTypeChosen);
    for (QLineEdit *box : {txtCaption, txtLength, txtLabelWidth})
        connect(box, &QLineEdit::textChanged, this, &Comportamiento::markChanged);
    // Unlike textChanged on the boxes above, activated and clicked report only what the user does,
    // not values set by code.
    connect(cboAlign, &QComboBox::activated, this, &Comportamiento::markChanged);
    connect(cboAlignment, &QComboBox::activated, this, &Comportamiento::markChanged);
    connect(chkDataOptional, &QCheckBox::clicked, this, &Comportamiento::markChanged);
    frmDataRange->installEventFilter(this);
}

void Comportamiento::markChanged()
{
    // Set before the signal, so a receiver that asks changed() already gets true.
    changed_ = true;
    emit Changed();
}

bool Comportamiento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtLength && event->type() == QEvent::KeyPress) {
        QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed == QString(QChar(127)))
            typed.clear(); // the Delete key, which types no character
        // Keys without text, such as the arrows, and Backspace go through, as do the digits. For
        // anything else, returning true keeps the key from reaching the box, so "-" or "." only
        // beeps.
        if (!typed.isEmpty() && typed != QLatin1String("\b")
            && !(typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9')) {
            QApplication::beep();
            return true;
        }
    } else if (watched == frmDataRange && event->type() == QEvent::MouseButtonRelease) {
        // Only marks the page; the event still goes on to its normal handling.
        markChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void Comportamiento::setSelectedControls(const QList<Velnod *> &controls)
{
    // The page keeps plain pointers and does not own the controls, so they must outlive their stay
    // in this list.
    controls_ = controls;
    // The lists are refilled on each call, so they are emptied first or their entries would pile
    // up.
    cboDataType->clear();
    // The leading number, as in "13 - Integer", is what dataTypeChosen reads back to learn the
    // type.
    for (int i = 0; i < DataTypeCount; ++i)
        cboDataType->addItem(QString::number(i) + QStringLiteral(" - ") + QString::fromUtf8(DataTypeLabels[i]));
    cboAlign->clear();
    const char *const aligns[] = {"No Label", "Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 5; ++i)
        cboAlign->addItem(QString::number(i) + QStringLiteral(" - ") + QLatin1String(aligns[i]));
    cboAlignment->clear();
    const char *const alignments[] = {" - vbLeftJustify", " - vbRightJustify", " - vbCenter"};
    for (int i = 0; i < 3; ++i)
        cboAlignment->addItem(QString::number(i) + QLatin1String(alignments[i]));
    // Without a selection the lists are filled but the other fields keep what they showed.
    if (controls_.isEmpty())
        return;
    Velnod *first = controls_.first();
    chkDataOptional->setChecked(first->dataOptional());
    // The length goes in before the type, since selecting the type may correct it: a 10 in the box
    // becomes 9 for dtNif. For type 0 the rules already ran when the first entry was added and
    // became current.
    txtLength->setText(QString::number(first->length()));
    txtCaption->setText(first->caption());
    cboDataType->setCurrentIndex(first->dataType());
    const short range = first->dataRange();
    // Guards the array index; a value outside 0 to 3 leaves the buttons as they were.
    if (range >= 0 && range < 4)
        OptDataRange[size_t(range)]->setChecked(true);
    cboAlign->setCurrentIndex(first->align());
    cboAlignment->setCurrentIndex(first->alignment());
    txtLabelWidth->setText(text::numberText(first->lateralLabelWidth()));
}

void Comportamiento::dataTypeChosen(int index)
{
    // Clearing the list reports index -1, which stands for no type.
    if (index < 0)
        return;
    markChanged();
    const int type = int(text::val(cboDataType->itemText(index)));
    // For dtFecha the limits are worded around today instead of zero. Button 0 admits any value
    // and keeps its text.
    const bool dates = type == dtFecha;
    OptDataRange[1]->setText(dates ? QStringLiteral("Sólo de hoy al futuro") : QStringLiteral("Sólo positivo ó Cero"));
    OptDataRange[2]->setText(dates ? QStringLiteral("Sólo del pasado a hoy") : QStringLiteral("Sólo negativo ó Cero"));
    OptDataRange[3]->setText(dates ? QStringLiteral("No se admite hoy") : QStringLiteral("No se admite Cero"));
    const TypeLength rule = typeLength(type);
    frmDataRange->setEnabled(rule.rangeGroup);
    // A fixed length overwrites the box, while a highest one only lowers it: choosing dtRecordKey
    // turns 10 into 6 but leaves 4 alone.
    if (rule.fixed > 0)
        txtLength->setText(QString::number(rule.fixed));
    else if (rule.highest > 0 && text::val(txtLength->text()) > rule.highest)
        txtLength->setText(QString::number(rule.highest));
    txtLength->setEnabled(rule.editable);
}

void Comportamiento::apply()
{
    if (controls_.isEmpty())
        return;
    // The caption goes to the first control alone; the others keep their own, while the settings
    // in the loop reach each control.
    controls_.first()->setCaption(txtCaption->text());
    int range = 0;
    // The bound ends the search at 4 when no button is checked, before the index could leave the
    // array.
    while (range < 4 && !OptDataRange[size_t(range)]->isChecked())
        ++range;
    // An exception from numberIn or a setter leaves the loop at once. Values already written stay
    // in place, and the changed flag stays raised because the line that lowers it is not reached.
    for (Velnod *control : controls_) {
        control->setDataType(short(cboDataType->currentIndex()));
        control->setDataOptional(chkDataOptional->isChecked());
        // The cast drops decimals, so 12.7 in the box is passed on as 12.
        control->setLength(short(numberIn(txtLength)));
        control->setDataRange(short(range));
        control->setAlign(short(cboAlign->currentIndex()));
        control->setAlignment(short(cboAlignment->currentIndex()));
        control->setLateralLabelWidth(float(numberIn(txtLabelWidth)));
    }
    changed_ = false;
}

} // namespace velnod
