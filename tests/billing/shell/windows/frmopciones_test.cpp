/*
 * Checks the settings dialog against a ZVK.INI in a temporary program folder: what it shows on
 * opening, what it writes when applied, and what leaves the file alone. A test prepares the file
 * or the fields, queues the answer to the confirmation, applies, and reads single keys back from
 * disk. The confirmation must be queued before applying, as the message is asked for inside that
 * call. Tests that look at focus also make the dialog the active window first.
 */
#include "billing/shell/windows/frmopciones.h"

#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "control/windows/velnod.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using billing::frmOpciones;

// Asked between the checks on the fields and the writing: answered with vbOK the file is written,
// with vbCancel it is not.
const QString kConfirmacion =
    QStringLiteral("Va a grabar nuevos parámetros que afectarán al comportamiento del programa");

class SettingsDialog : public test::ScriptedTest {
protected:
    test::TempProgramDir program;
    // Initialised from program, so it has to stay declared after it: members are built in the
    // order of their declaration.
    QString ini = program.file(QStringLiteral("ZVK.INI"));

    QString key(const char *section, const char *name) const
    {
        return LeerIni(ini, QString::fromUtf8(section), QString::fromUtf8(name), QStringLiteral("<none>"));
    }
    // Trimmed, so that blanks padding a field's value do not count in the comparisons.
    static QString value(const velnod::Velnod *field) { return field->value().toString().trimmed(); }
};

TEST_F(SettingsDialog, WithoutSettingsItShowsTheDefaultsAndApplyingWritesThem)
{
    frmOpciones dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parámetros de configuración"));
    EXPECT_EQ(value(dialog.Velnod1[3]), QStringLiteral("2026"));
    EXPECT_EQ(value(dialog.Velnod1[7]), QStringLiteral("2026"));
    EXPECT_EQ(dialog.txt[1]->text(), QStringLiteral("16"));
    EXPECT_EQ(dialog.txt[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.txt[3]->text(), QString());
    // These fields have no default, unlike 3 and 7 above. The index is added to the failure
    // message because the loop hides which field failed.
    for (int i : {0, 1, 2, 6, 4, 5})
        EXPECT_EQ(value(dialog.Velnod1[size_t(i)]), QString()) << i;
    EXPECT_TRUE(dialog.OpcPrimero[0]->isChecked());
    EXPECT_FALSE(dialog.chkFechaTope->isChecked());
    EXPECT_EQ(dialog.txtDiasPreaviso->text(), QStringLiteral("0"));

    test::messageBoxes().expect(kConfirmacion, ui::vbOK);
    // Shown before the click, as otherwise the later check that it is no longer visible would hold
    // without the dialog having closed.
    dialog.show();
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const ui::MessageBoxRequest &box = test::messageBoxes().shown().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Parámetros"));
    EXPECT_EQ(box.buttons, ui::vbOKCancel);
    EXPECT_EQ(box.icon, ui::vbInformation);

    EXPECT_EQ(key("Facturación", "TipoIVA"), QStringLiteral("16"));
    EXPECT_EQ(key("Facturación", "Ejercicio"), QStringLiteral("2026"));
    // One part from each of the four accounts, whose keys end in nothing, 2, 3 or 4. Empty
    // accounts are written too, as empty keys and not as missing ones.
    for (const char *k : {"EntidadAbono", "AgenciaAbono2", "DígitosAbono3", "CuentaAbono4"})
        EXPECT_EQ(key("Facturación", k), QString()) << k;
    // Option 0, checked by default, is stored as ALBARANES=1; the stored file in the next test has
    // 0 there and HONORARIOS=1, which checks option 1.
    EXPECT_EQ(key("PRIMERAIMPRESION", "ALBARANES"), QStringLiteral("1"));
    EXPECT_EQ(key("EXPEDIENTES", "AVISOFECHATOPE"), QStringLiteral("0"));
}

TEST_F(SettingsDialog, StoredValuesAreShownAndWrittenBackUnchanged)
{
    // The reports must exist before the dialog is built, since it fills its list from them.
    // RptFactura in the settings names a report with no file here.
    program.write(QStringLiteral("9Fac0001.rpt"), "");
    program.write(QStringLiteral("FacSimple.rpt"), "");
    program.write(QStringLiteral("ZVK.INI"),
                  "[Facturación]\r\nEjercicio=2025\r\nEjercicioInfo=2024\r\nTipoIVA=21\r\nTipoIRPF=15\r\n"
                  "BaseDatos=/datos/Tarvelo.mdb\r\nRptFactura=9FacAntigua\r\n"
                  "EntidadAbono=49\r\nAgenciaAbono=1\r\nDígitosAbono=7\r\nCuentaAbono=123\r\n"
                  "EntidadAbono4=2100\r\nAgenciaAbono4=0418\r\nDígitosAbono4=45\r\nCuentaAbono4=0200051332\r\n"
                  "Ordenante=ASESORIA NUÑEZ SL\r\nCIFOrdenante=B12345678\r\n"
                  "[PRIMERAIMPRESION]\r\nALBARANES=0\r\nHONORARIOS=1\r\n"
                  "[EXPEDIENTES]\r\nAVISOFECHATOPE=1\r\nDIASAVISO=15\r\n");
    const QByteArray before = program.read(QStringLiteral("ZVK.INI"));
    auto *dialog = new frmOpciones;
    // Each stored part is filled with zeros on the left to its width of 4, 4, 2 and 10 digits: 49,
    // 1, 7 and 123 become 0049, 0001, 07 and 0000000123, joined into twenty digits.
    EXPECT_EQ(value(dialog->Velnod1[0]), QStringLiteral("00490001070000000123"));
    EXPECT_EQ(value(dialog->Velnod1[6]), QStringLiteral("21000418450200051332"));
    EXPECT_EQ(value(dialog->Velnod1[4]), QStringLiteral("ASESORIA NUÑEZ SL"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("9FacAntigua")); // shown though not listed
    QStringList listed;
    for (int i = 0; i < dialog->Combo1->count(); ++i)
        listed << dialog->Combo1->itemText(i);
    // Names are listed without their extension, and the order counts: FacSimple stands before
    // 9Fac0001, so a plain ascending sort would not pass.
    EXPECT_EQ(listed, (QStringList{"FacSimple", "9Fac0001"}));
    EXPECT_TRUE(dialog->OpcPrimero[1]->isChecked());
    EXPECT_TRUE(dialog->chkFechaTope->isChecked());

    // "Cancelar" writes nothing.
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(program.read(QStringLiteral("ZVK.INI")), before);
    delete dialog;

    // A second dialog reads the same untouched file and writes it back. What stays the same is the
    // values and not the text: CuentaAbono=123 comes back as 0000000123.
    frmOpciones again;
    test::messageBoxes().expect(kConfirmacion, ui::vbOK);
    again.cmdApply_Click();
    EXPECT_EQ(billing::ParametrosConfiguracion::leer(ini), again.valores());
    EXPECT_EQ(key("Facturación", "CuentaAbono"), QStringLiteral("0000000123"));
    EXPECT_EQ(key("Facturación", "RptFactura"), QStringLiteral("9FacAntigua"));
    EXPECT_EQ(key("EXPEDIENTES", "DIASAVISO"), QStringLiteral("15"));
}

TEST_F(SettingsDialog, ValuesTypedIntoTheFieldsAreWritten)
{
    frmOpciones dialog;
    dialog.show();
    // A widget only receives the keyboard focus in the active window, so without this setFocus()
    // would not bring the focus events that the fields work with.
    QApplication::setActiveWindow(&dialog);
    dialog.Velnod1[0]->setFocus();
    QTest::keyClicks(dialog.Velnod1[0], QStringLiteral("21000418450200051332"));
    dialog.txt[1]->setFocus();
    // Selects the 16 shown by default, so that the typed rate replaces it instead of being added
    // to it. Of "10+,5" the comma is stored as a point, giving 10.5.
    QTest::keyClick(dialog.txt[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.txt[1], QStringLiteral("10+,5"));
    // setText() does not go through the keyboard, so letters get into the field; only the number,
    // 30, reaches the file.
    dialog.txtDiasPreaviso->setText(QStringLiteral("30 días"));
    dialog.chkFechaTope->setChecked(true);
    dialog.OpcPrimero[1]->setChecked(true);

    test::messageBoxes().expect(kConfirmacion, ui::vbOK);
    dialog.cmdApply_Click();
    // The twenty digits typed above are cut back into 2100, 0418, 45 and 0200051332.
    EXPECT_EQ(key("Facturación", "EntidadAbono"), QStringLiteral("2100"));
    EXPECT_EQ(key("Facturación", "AgenciaAbono"), QStringLiteral("0418"));
    EXPECT_EQ(key("Facturación", "DígitosAbono"), QStringLiteral("45"));
    EXPECT_EQ(key("Facturación", "CuentaAbono"), QStringLiteral("0200051332"));
    EXPECT_EQ(key("Facturación", "TipoIVA"), QStringLiteral("10.5")); // "+" is not typed
    EXPECT_EQ(key("EXPEDIENTES", "AVISOFECHATOPE"), QStringLiteral("1"));
    EXPECT_EQ(key("EXPEDIENTES", "DIASAVISO"), QStringLiteral("30"));
    EXPECT_EQ(key("PRIMERAIMPRESION", "HONORARIOS"), QStringLiteral("1"));
}

TEST_F(SettingsDialog, RefusedRateOrCancelledConfirmationKeepsTheDialogOpenAndWritesNothing)
{
    frmOpciones dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Leaves the first tab on purpose: the refusal has to bring tab 0 back before the field at
    // fault can take the focus.
    dialog.tabs->setCurrentIndex(1);
    dialog.txt[2]->setText(QStringLiteral("150"));
    test::messageBoxes().expect(QStringLiteral("El tipo de retención debe ser un número entre 0 y 100"));
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.tabs->currentIndex(), 0);
    EXPECT_TRUE(dialog.txt[2]->hasFocus());

    // 15 lies within 0 to 100, so this time the confirmation is reached and it is the cancelled
    // answer that stops the writing. The file is looked for only at the end, which covers both
    // attempts.
    dialog.txt[2]->setText(QStringLiteral("15"));
    test::messageBoxes().expect(kConfirmacion, ui::vbCancel);
    QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txt[2]->text(), QStringLiteral("15"));
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(SettingsDialog, BrowsingOnlyFillsTheDatabaseField)
{
    // This global holds the database path in use. Choosing another file must change neither it nor
    // the settings file, only the text box.
    billing::RutaBaseDatos = QStringLiteral("/datos/Tarvelo.mdb");
    frmOpciones dialog;
    test::dialogs().openFiles.push_back(QStringLiteral("/otros/Despacho.mdb"));
    QTest::mouseClick(dialog.CmdExplorar, Qt::LeftButton);
    EXPECT_EQ(dialog.txt[3]->text(), QStringLiteral("/otros/Despacho.mdb"));
    EXPECT_EQ(billing::RutaBaseDatos, QStringLiteral("/datos/Tarvelo.mdb"));
    EXPECT_FALSE(QFile::exists(ini));
    test::dialogs().openFiles.push_back(std::nullopt); // cancelled: the field stays
    QTest::mouseClick(dialog.CmdExplorar, Qt::LeftButton);
    EXPECT_EQ(dialog.txt[3]->text(), QStringLiteral("/otros/Despacho.mdb"));
}

TEST_F(SettingsDialog, EnterAndArrowsMoveBetweenTextBoxesAndTheirCaptionLightsUp)
{
    frmOpciones dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.txt[1]->setFocus();
    // Blue in the caption's style sheet marks the box that has the focus; it must go again when
    // the focus moves on.
    EXPECT_TRUE(dialog.Label1[1]->styleSheet().contains(QStringLiteral("rgb(0, 0, 255)")));
    QTest::keyClick(dialog.txt[1], Qt::Key_Return);
    EXPECT_TRUE(dialog.txt[2]->hasFocus());
    EXPECT_FALSE(dialog.Label1[1]->styleSheet().contains(QStringLiteral("rgb(0, 0, 255)")));
    // Return in a text box moves to the next one and must not act as a press of the dialog's
    // accepting button.
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);
    QTest::keyClick(dialog.txt[2], Qt::Key_Up);
    EXPECT_TRUE(dialog.txt[1]->hasFocus());
    QTest::keyClick(dialog.txt[1], Qt::Key_Down);
    EXPECT_TRUE(dialog.txt[2]->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
