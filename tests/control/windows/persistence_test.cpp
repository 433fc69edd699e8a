// The programming interface by name, the stored properties, the property page and the
// about box.
#include "control/windows/comportamiento.h"
#include "control/windows/dlgacerca.h"
#include "control/windows/velnod.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velnod;

namespace {

// Drives the finished control from outside, setting and reading properties by name as a form or
// script would. The storage tests build a control from a property bag, write it to another bag and
// compare what a second control makes of it; others check which values are refused, cut or
// changed. The page tests select three controls, alter the page's fields and call apply() to hand
// them over, and the last one opens the about box. Whether a control is created for design or for
// running matters throughout, since some properties are refused in one of the two modes.
class Persistence : public test::ScriptedTest {
protected:
    QWidget window;

    Velnod *designed(const PropertyBag &bag = PropertyBag())
    {
        // Rectangles are given in fifteenths of a pixel, so a width of 5000 becomes 333 whole
        // pixels. The last argument asks for design mode, where the fixed font may be read.
        return Velnod::create(&window, QRect(0, 0, 5000, 345), bag, true);
    }
};

// Every stored property, read back by name.
QVariantMap storedProperties(Velnod *f)
{
    QVariantMap out;
    const QMetaObject *meta = f->metaObject();
    // Starting at propertyOffset() leaves out what the class inherits from QWidget. The control
    // must be in design mode, because reading FixedFont at run time raises an error.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString name = QString::fromLatin1(p.name());
        // These two give the content of the field, not a setting, so they stay out of the
        // comparison.
        if (name != "Value" && name != "Text")
            out[name] = p.read(f);
    }
    return out;
}

TEST_F(Persistence, SaveAndLoadKeepEveryProperty)
{
    Velnod *f = designed();
    // The type goes before the scale, because the scale is limited by the type in force: under
    // dtLong a scale of 2 would become 0.
    f->setProperty("DataType", dtCurrency);
    f->setProperty("Length", 12);
    f->setProperty("NumericScale", 2);
    f->setProperty("Caption", " Importe");
    f->setProperty("ForeColor", 0x00112233u);
    f->setProperty("BackColor", 0x00F0F0F0u);
    f->setProperty("LabelForeColor", 0x00800000u);
    f->setProperty("LabelBackColor", 0x00C0C0C0u);
    f->setProperty("LabelFocusColor", 0x00E0E0E0u);
    f->setProperty("WarningColor", 0x000000C0u);
    f->setProperty("Enabled", false);
    f->setProperty("Appearance", Flat);
    f->setProperty("DataOptional", false);
    f->setProperty("DataRange", PositiveOnly);
    f->setProperty("Align", LabelRight);
    f->setProperty("Alignment", Center);
    f->setProperty("LateralLabelWidth", 1100.0f);
    f->setProperty("AutoTab", true);
    f->setProperty("DataOem", true);
    f->setProperty("CaretType", Grid);
    f->setProperty("InfoText", "euros");
    f->setProperty("HideSelection", false);
    QFont fixed("Liberation Mono");
    fixed.setPointSizeF(9);
    f->setProperty("FixedFont", fixed);
    QFont label("Liberation Sans");
    label.setPointSizeF(8);
    label.setBold(true);
    f->setProperty("LabelFont", label);

    PropertyBag bag;
    f->writeProperties(bag);
    // Going through the text form, and not handing the bag over directly, also catches values that
    // do not survive being written out and parsed.
    const auto reread = PropertyBag::fromText(bag.toText());
    ASSERT_TRUE(reread.has_value());
    Velnod *g = designed(*reread);

    const QVariantMap before = storedProperties(f), after = storedProperties(g);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // The loop compares g with f, so it would pass if neither had taken the fonts. These two lines
    // compare with the values that were set.
    EXPECT_EQ(g->fixedFont().family(), "Liberation Mono");
    EXPECT_EQ(g->labelFont().bold(), true);
}

TEST_F(Persistence, DefaultsOnlyStoreTheFixedFont)
{
    // A lateral width of 0 that was loaded, not set, is a default too.
    PropertyBag stored;
    stored.write("LateralLabelWidth", 0);
    Velnod *f = designed(stored);
    PropertyBag bag;
    f->writeProperties(bag);
    // A property whose default on loading differs from its default on writing would turn up here
    // as a second name.
    EXPECT_EQ(bag.names(), QStringList{"FixedFont"});
    // And comes back as the control's width (333 pixels).
    Velnod *g = designed(bag);
    EXPECT_EQ(g->lateralLabelWidth(), 333 * 15);
}

TEST_F(Persistence, NamesAreFoundInAnyCase)
{
    const auto bag = PropertyBag::fromText(R"({"datatype": 8, "caption": " Cuenta bancaria", "align": 3,
        "laterallabelwidth": 1200, "labelfocuscolor": "&HE0E0E0", "appearance": 0})");
    ASSERT_TRUE(bag.has_value());
    Velnod *f = Velnod::create(&window, QRect(0, 0, 5000, 285), *bag);
    EXPECT_EQ(f->dataType(), dtCCC);
    // No length is stored in this bag: the 20 comes with the type. The colour shows that a number
    // may also be stored as hexadecimal text with "&H".
    EXPECT_EQ(f->length(), 20);
    EXPECT_EQ(f->caption(), " Cuenta bancaria");
    EXPECT_EQ(f->align(), LabelLeft);
    EXPECT_EQ(f->labelFocusColor(), 0xE0E0E0u);
    EXPECT_EQ(f->appearance(), Flat);
    EXPECT_FALSE(PropertyBag::fromText("no es un objeto").has_value());
}

// A control built directly starts with an alignment and a caption that differ from the defaults
// used on loading. Both must be written, or a reload would lose them; DataOptional starts at its
// default and is left out.
TEST_F(Persistence, NewControlStoresItsOwnStartingValues)
{
    Velnod f(&window, "Velnod1");
    f.setDesignMode(true);
    PropertyBag bag;
    f.writeProperties(bag);
    EXPECT_EQ(bag.read("Align").toInt(), LabelLeft);
    EXPECT_EQ(bag.read("Caption").toString(), "Velnod1");
    EXPECT_FALSE(bag.contains("DataOptional"));
}

TEST_F(Persistence, StoredLengthAndDataTypeSkipOrKeepTheirChecks)
{
    Velnod *f = Velnod::create(&window, QRect(0, 0, 3615, 435), [] {
        PropertyBag bag;
        bag.write("Length", 80);
        bag.write("Align", 0);
        return bag;
    }());
    // A stored 80 raises no error, although setting 65 by name does; it is replaced by what fits:
    // 3615 - 120 = 3495, and 3495 / 120 gives 29 whole characters.
    EXPECT_EQ(f->length(), (3615 - 120) / 120); // fitted to the width
    PropertyBag bad;
    // The types run from 0 to 20, so 21 is the first number past the end. Unlike the length, it is
    // refused on loading as well.
    bad.write("DataType", 21);
    try {
        Velnod::create(&window, QRect(0, 0, 3615, 435), bad);
        FAIL() << "loaded";
    } catch (const PropertyError &e) {
        EXPECT_EQ(e.number(), 380);
    }
}

struct BadValue {
    const char *property;
    QVariant value;
    // Whether the control is created in design mode. The error depends on it: Align gives 382 at
    // run time even for the valid value it already has, and 380 in design mode for a value out of
    // range.
    bool design;
    int error;
};

TEST_F(Persistence, BadValuesRaiseTheirErrorAndKeepTheOldValue)
{
    const BadValue cases[] = {
        {"DataType", 21, false, 380},    {"DataType", -1, true, 380},  {"Length", 65, false, 380},
        {"Length", 0, false, 380},       {"DataRange", 4, false, 380}, {"Align", LabelLeft, false, 382},
        {"Align", 5, true, 380},         {"Alignment", 3, false, 380}, {"SelStart", 1, true, 387},
        {"SelLength", 2, true, 387},     {"Appearance", 2, false, 380},
    };
    for (const BadValue &c : cases) {
        Velnod *f = Velnod::create(&window, QRect(0, 0, 5000, 285),
                                   [] { PropertyBag b; b.write("Align", 3); b.write("Length", 10); return b; }(),
                                   c.design);
        f->setValue("AB");
        // Read before the attempt, so that the check after the catch shows a refused setter left
        // nothing half changed.
        const QVariant old = f->property(c.property);
        try {
            f->setProperty(c.property, c.value);
            // ADD_FAILURE() does not leave the function, unlike FAIL(), so the control is still
            // deleted and the remaining cases still run.
            ADD_FAILURE() << c.property << " took " << c.value.toString().toStdString();
        } catch (const PropertyError &e) {
            EXPECT_EQ(e.number(), c.error) << c.property;
        }
        EXPECT_EQ(f->property(c.property), old) << c.property;
        delete f;
    }
    // Reading the fixed font at run time is refused too.
    Velnod running(&window);
    EXPECT_THROW(running.property("FixedFont"), PropertyError);
}

TEST_F(Persistence, SetterLimits)
{
    Velnod *f = designed();
    f->setDataType(dtCurrency);
    f->setLength(6);
    f->setNumericScale(5);
    // A scale that is too large is cut to 4 without an error, unlike the bad values above.
    EXPECT_EQ(f->numericScale(), 4);
    f->setDataType(dtLong);
    f->setNumericScale(2);
    EXPECT_EQ(f->numericScale(), 0);
    f->setDataType(dtCurrency);
    f->setNumericScale(2);
    f->setDataType(dtInteger);
    // Changing the type alone keeps the old scale of 2. This check must come before the next one,
    // since reading DataType by name has the side effect of setting the scale to 0.
    EXPECT_EQ(f->numericScale(), 2);
    EXPECT_EQ(f->property("DataType").toInt(), dtInteger); // reading it drops the scale
    EXPECT_EQ(f->numericScale(), 0);
    f->setLateralLabelWidth(0);
    // Set at run of the program, a width of 0 becomes 15, one pixel. Only a stored 0 stands for
    // the width of the control.
    EXPECT_EQ(f->lateralLabelWidth(), 15);
    QFont big("Liberation Mono");
    big.setPointSizeF(14);
    f->setFixedFont(big);
    EXPECT_EQ(f->fixedFont().pointSizeF(), 10.5);
    QFont twelve("Liberation Mono");
    twelve.setPointSizeF(12);
    f->setFixedFont(twelve);
    EXPECT_EQ(f->core().heightStep(), 144);
}

TEST_F(Persistence, CreatedByItsProgrammaticIdentifier)
{
    QWidget *w = createControl("controlvelnod.velnod", &window, QRect(150, 300, 3000, 285), PropertyBag());
    ASSERT_NE(qobject_cast<Velnod *>(w), nullptr);
    // 150 / 15 = 10 and 300 / 15 = 20: the position is converted to pixels like the size.
    EXPECT_EQ(w->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(createControl("Otro.Control", &window, QRect(), PropertyBag()), nullptr);
    // Late binding by name: a method with a result and one with a value by reference.
    auto *f = static_cast<Velnod *>(w);
    f->setProperty("Value", "abc");
    QString shown;
    // invokeMethod() returns false when no method has this name and result type, so the spelling
    // of both belongs to what is tested. The result is trimmed because the display text is padded
    // to the field's length.
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "VisualText", Q_RETURN_ARG(QString, shown)));
    EXPECT_EQ(shown.trimmed(), "abc");
}

class Page : public test::ScriptedTest {
protected:
    // Declared first and so destroyed last: the page, which refers to the controls created in this
    // window, is gone before them.
    QWidget window;
    Comportamiento page;
    std::vector<Velnod *> controls;

    void SetUp() override
    {
        for (const char *caption : {"Uno", "Dos", "Tres"}) {
            PropertyBag bag;
            bag.write("Caption", caption);
            controls.push_back(Velnod::create(&window, QRect(0, 0, 5000, 285), bag, true));
        }
        // Selecting the controls is what fills the page, so it has to follow their creation; the
        // first in the list supplies the values shown.
        page.setSelectedControls({controls[0], controls[1], controls[2]});
    }
};

TEST_F(Page, OpeningLoadsTheFirstControlAndMarksTheChange)
{
    // The page counts as changed as soon as it is loaded, before any edit; apply() is what clears
    // this.
    EXPECT_TRUE(page.changed());
    EXPECT_EQ(page.txtCaption->text(), "Uno");
    EXPECT_EQ(page.cboDataType->count(), 21);
    EXPECT_EQ(page.cboDataType->itemText(20), "20 - Mayúsculas (completo)");
    EXPECT_EQ(page.cboAlign->itemText(3), "3 - Left");
    EXPECT_EQ(page.cboAlignment->itemText(2), "2 - vbCenter");
    EXPECT_TRUE(page.OptDataRange[0]->isChecked());
}

// Choosing a type rewrites the length box where the type dictates it: 30 becomes 21 for currency,
// then 6 for the short date and for Integer. dtUChar keeps the 12 it finds but locks the box. The
// range options keep their positions and change their wording, so option 1 speaks of zero for
// amounts and of today for dates.
TEST_F(Page, DataTypeChoiceAdaptsLengthAndRange)
{
    page.cboDataType->setCurrentIndex(0);
    page.txtLength->setText("30");
    page.cboDataType->setCurrentIndex(dtCurrency);
    EXPECT_EQ(page.txtLength->text(), "21");
    EXPECT_FALSE(page.txtLength->isEnabled());
    EXPECT_TRUE(page.frmDataRange->isEnabled());
    EXPECT_EQ(page.OptDataRange[1]->text(), "Sólo positivo ó Cero");
    page.cboDataType->setCurrentIndex(dtFecha);
    EXPECT_EQ(page.txtLength->text(), "6");
    EXPECT_EQ(page.OptDataRange[1]->text(), "Sólo de hoy al futuro");
    page.cboDataType->setCurrentIndex(dtInteger);
    EXPECT_EQ(page.txtLength->text(), "6");
    EXPECT_EQ(page.OptDataRange[3]->text(), "No se admite Cero");
    // setText() works on a disabled box as well; being disabled only keeps the user out.
    page.txtLength->setText("12");
    page.cboDataType->setCurrentIndex(dtUChar);
    EXPECT_EQ(page.txtLength->text(), "12");
    EXPECT_FALSE(page.txtLength->isEnabled());
    EXPECT_FALSE(page.frmDataRange->isEnabled());
}

TEST_F(Page, LengthBoxTakesDigitsOnly)
{
    page.txtLength->setText("1");
    // The type may have locked the box, and a disabled widget takes no key presses.
    page.txtLength->setEnabled(true);
    QTest::keyClicks(page.txtLength, "a2");
    EXPECT_EQ(page.txtLength->text(), "12");
    // The Delete key is no character: it deletes, as the window system sends it.
    page.txtLength->setCursorPosition(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(page.txtLength, &del);
    EXPECT_EQ(page.txtLength->text(), "2");
}

TEST_F(Page, ApplyWritesAllControlsAndTheCaptionToTheFirst)
{
    page.txtCaption->setText("Importe");
    // The type is chosen before the length is typed, because choosing it may overwrite the length
    // box.
    page.cboDataType->setCurrentIndex(dtCurrency);
    page.txtLength->setText("14");
    page.OptDataRange[3]->click();
    page.chkDataOptional->setChecked(false);
    page.cboAlign->setCurrentIndex(LabelTop);
    page.cboAlignment->setCurrentIndex(RightJustify);
    page.txtLabelWidth->setText("1100");
    page.apply();
    EXPECT_FALSE(page.changed());
    EXPECT_EQ(controls[0]->caption(), "Importe");
    // The caption goes to the first control alone, as captions tell the fields apart; the settings
    // checked in the loop go to all three.
    EXPECT_EQ(controls[1]->caption(), "Dos");
    for (Velnod *c : controls) {
        EXPECT_EQ(c->dataType(), dtCurrency);
        EXPECT_EQ(c->length(), 14);
        EXPECT_EQ(c->dataRange(), NoZero);
        EXPECT_FALSE(c->dataOptional());
        EXPECT_EQ(c->align(), LabelTop);
        EXPECT_EQ(c->alignment(), RightJustify);
        EXPECT_EQ(c->lateralLabelWidth(), 1100);
    }
    page.txtLength->setText("");
    // An empty length is not taken as "leave unchanged": apply() raises an error.
    EXPECT_THROW(page.apply(), PropertyError);
}

TEST_F(Page, AboutBoxOpensAndCloses)
{
    bool shown = false;
    // Registered before the box is opened, because the call that opens it does not return until
    // the box is closed. The click on cmdOK inside is what lets the test go on.
    test::whenModal([&](QWidget *w) {
        auto *box = qobject_cast<dlgAcerca *>(w);
        // A failed ASSERT leaves just this lambda, not the test; "shown" then stays false and the
        // check at the end fails too.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Acerca de Velnod");
        EXPECT_TRUE(box->lblTitle->text().contains("Versión 6.0"));
        shown = true;
        box->cmdOK->click();
    });
    QMetaObject::invokeMethod(controls[0], "MostrarCuadroAcerca");
    EXPECT_TRUE(shown);
}

} // namespace
