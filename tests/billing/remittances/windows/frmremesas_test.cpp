// The remittance window driven with keys and clicks: what it shows from the settings and the
// year's invoices, the account options, the keyboard of its text fields, the date checks,
// the calendar, the choosers and a whole run from "Aceptar".
#include "billing/remittances/windows/frmremesas.h"

#include "billing/data/programvalues.h"
#include "billing/remittances/windows/registroremesas.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/piccabeza.h"
#include "control/windows/velnod.h"
#include "tests/billing/remittances/windows/buscadorfalso.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::FrmRemesas;

const QString kFechaMal = QStringLiteral("La fecha introducida no es valida");

// The tables start without rows, and each test adds the settings and invoices it needs before
// building the window. The order matters because the constructor reads both: the last invoice, the
// accounts and the receipt format are already in the fields before the window is shown.
class VentanaRemesas : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"CLIENTES", "CONCEPTOS", "FACTURAS", "FACTURAS2026", "ALBARANES2026"});
    }
    void TearDown() override
    {
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    // Writes the settings file with its single section. A window that already exists keeps the
    // values it read, so this has to run before the window under test is built.
    void ajustes(const QByteArray &facturacion) const
    {
        dir.write(QStringLiteral("ZVK.INI"), "[Facturación]\r\n" + facturacion);
    }
    // Date, amount and the uncollected state are the same for each invoice, so a test varies only
    // number, client and series. The 12.5 is the amount that the whole run announces as 12,50
    // euros.
    static void factura(int numero, int cliente, const char *serie = "")
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, Serie, Fecha, IdCliente, "
                                           "\"Líquido\", Cobrada) VALUES (?, ?, '2026-03-10', ?, 12.5, 0)"),
                            {numero, serie, cliente});
    }
    // The window must be active before focus is tested, because hasFocus is false for any field of
    // an inactive one.
    static void mostrar(FrmRemesas &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The value is trimmed so that blanks padding the field do not take part in the comparison.
    static QString valor(const velnod::Velnod *v) { return v->value().toString().trimmed(); }
    static QColor texto(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

    test::TempProgramDir dir;
};

// Accounts 1 and 3 are set and 2 and 4 have no keys. The first is written without leading zeros,
// to be padded to 4, 4, 2 and 10 digits: 49, 1, 7 and 123 become 0049 0001 07 0000000123. The
// third already has its full width.
const QByteArray kAjustes = "Ordenante=ASESORIA NUÑEZ SL\r\nCIFOrdenante=B12345678\r\n"
                            "EntidadAbono=49\r\nAgenciaAbono=1\r\nDígitosAbono=7\r\nCuentaAbono=123\r\n"
                            "EntidadAbono3=2100\r\nAgenciaAbono3=0418\r\nDígitosAbono3=45\r\nCuentaAbono3=0200051332\r\n"
                            "FormatoRecibo=1\r\n";

TEST_F(VentanaRemesas, OpensWithTheSettingsTodayAndTheLastInvoiceOfTheYear)
{
    ajustes(kAjustes);
    factura(41, 12, "A");
    factura(42, 12);
    FrmRemesas w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Remesas en soporte magnético"));
    EXPECT_EQ(w.cabecera->titulo(), QStringLiteral("Remesa en soporte magnético"));
    EXPECT_EQ(w.cabecera->subtitulo(),
              QStringLiteral("Generará un fichero adaptado a la norma19 del Consejo Superior Bancario"));
    EXPECT_EQ(w.txt[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("42"));
    EXPECT_EQ(w.txt[2]->text(), QStringLiteral("21/12/2026"));
    EXPECT_EQ(w.txt[3]->text(), QStringLiteral("21/12/2026"));
    EXPECT_EQ(w.txt[4]->text(), QStringLiteral("ASESORIA NUÑEZ SL"));
    EXPECT_EQ(w.txt[5]->text(), QStringLiteral("B12345678"));
    EXPECT_EQ(w.txt[12]->text(), QString());
    EXPECT_EQ(w.txt[13]->text(), QDir::home().absoluteFilePath(QStringLiteral("RECIBOS.DAT")));
    const QString cuenta1 = QStringLiteral("00490001070000000123");
    EXPECT_EQ(w.OptionCuenta[0]->text(), cuenta1);
    EXPECT_TRUE(w.OptionCuenta[0]->isEnabled());
    // The options count from 0, so these are the second and fourth accounts. With no keys to read
    // they show twenty zeros and cannot be chosen.
    for (int k : {1, 3}) {
        EXPECT_EQ(w.OptionCuenta[size_t(k)]->text(), QString(20, u'0')) << "account without keys";
        EXPECT_FALSE(w.OptionCuenta[size_t(k)]->isEnabled());
    }
    EXPECT_EQ(w.OptionCuenta[2]->text(), QStringLiteral("21000418450200051332"));
    for (QRadioButton *o : w.OptionCuenta)
        EXPECT_FALSE(o->isChecked());
    // The first account is already copied into the credit fields although none of the four options
    // is checked.
    EXPECT_EQ(valor(w.Velnod1[1]), QStringLiteral("0049"));
    EXPECT_EQ(valor(w.Velnod1[2]), QStringLiteral("0001"));
    EXPECT_EQ(valor(w.Velnod1[0]), cuenta1);
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_TRUE(w.OpcFormatoRecibo[1]->isChecked()) << "FormatoRecibo=1";
    EXPECT_FALSE(w.mWcalendario2->isVisible());
    // The captions do not all share the index of their field. The one for the series, txt[6], is
    // Label1 11, hence the exception in the lookup.
    for (const auto &[i, caption] : {std::pair{6, "Serie:"}, std::pair{0, "Factura inicial:"},
                                     std::pair{13, "Fichero de salida:"}})
        EXPECT_EQ(w.Label1.at(i == 6 ? 11 : i)->text(), QString::fromUtf8(caption));
}

TEST_F(VentanaRemesas, WithoutSettingsOrInvoicesThePlainFormatAndZero)
{
    FrmRemesas w;
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.OpcFormatoRecibo[0]->isChecked());
    EXPECT_EQ(w.txt[4]->text(), QString());
    // The settings are written only now, after the first window was built without any, and a
    // second window is needed to read them.
    ajustes("FormatoRecibo=7\r\n");
    FrmRemesas otra;
    EXPECT_TRUE(otra.OpcFormatoRecibo[0]->isChecked()) << "any other value is the plain format";
}

TEST_F(VentanaRemesas, TheThirdAccountFillsTheAccountEntityAndOffice)
{
    ajustes(kAjustes);
    FrmRemesas w;
    mostrar(w);
    // Choosing an option copies the whole account and also its first two groups of four digits,
    // here 2100 for the entity and 0418 for the office.
    QTest::mouseClick(w.OptionCuenta[2], Qt::LeftButton);
    EXPECT_EQ(valor(w.Velnod1[0]), QStringLiteral("21000418450200051332"));
    EXPECT_EQ(valor(w.Velnod1[1]), QStringLiteral("2100"));
    EXPECT_EQ(valor(w.Velnod1[2]), QStringLiteral("0418"));
    QTest::mouseClick(w.OptionCuenta[1], Qt::LeftButton);
    EXPECT_EQ(valor(w.Velnod1[1]), QStringLiteral("2100")) << "a disabled option does nothing";
}

// Moving on follows the order of the form and not the field indexes: the series, txt[6], is
// followed by the initial invoice, txt[0]. The Velnod fields take part in the same chain, in both
// directions.
TEST_F(VentanaRemesas, EnterAndDownMoveOnUpMovesBackExceptInTheFirstInvoice)
{
    FrmRemesas w;
    mostrar(w);
    w.txt[6]->setFocus();
    QTest::keyClick(w.txt[6], Qt::Key_Return);
    EXPECT_TRUE(w.txt[0]->hasFocus());
    QTest::keyClick(w.txt[0], Qt::Key_Up);
    EXPECT_TRUE(w.txt[0]->hasFocus()) << "Up does nothing in the first invoice";
    QTest::keyClick(w.txt[0], Qt::Key_Down);
    EXPECT_TRUE(w.txt[1]->hasFocus());
    QTest::keyClick(w.txt[1], Qt::Key_Up);
    EXPECT_TRUE(w.txt[0]->hasFocus());
    // The keypad's Enter has its own key code, different from Return, so it needs its own check.
    QTest::keyClick(w.txt[0], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(w.txt[1]->hasFocus());
    w.txt[5]->setFocus();
    QTest::keyClick(w.txt[5], Qt::Key_Return);
    EXPECT_TRUE(w.Velnod1[3]->hasFocus()) << "the suffix follows the tax identifier";
    w.txt[12]->setFocus();
    QTest::keyClick(w.txt[12], Qt::Key_Up);
    EXPECT_TRUE(w.Velnod1[0]->hasFocus()) << "the credit account comes before the remittance number";
    // A run of the remittance would have raised a message box, so an empty list shows that no
    // Enter pressed the default button.
    EXPECT_TRUE(test::messageBoxes().shown().empty()) << "Enter never runs the remittance";
}

TEST_F(VentanaRemesas, PlusIsNeverTyped)
{
    FrmRemesas w;
    mostrar(w);
    w.txt[4]->setFocus();
    w.txt[4]->clear();
    // The plus sign is tried in ordinary typing and then from the keypad, and both are dropped
    // while the letters around it are kept.
    QTest::keyClicks(w.txt[4], QStringLiteral("A+B"));
    QTest::keyClick(w.txt[4], Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.txt[4]->text(), QStringLiteral("AB"));
}

TEST_F(VentanaRemesas, CaptionIsBlueWhileItsFieldHasTheFocus)
{
    FrmRemesas w;
    mostrar(w);
    w.txt[6]->setFocus();
    EXPECT_EQ(texto(w.Label1.at(11)), QColor(0, 0, 255));
    // Only one caption is blue at a time, so a few others are checked for not having the colour.
    for (int i : {0, 1, 4, 13})
        EXPECT_NE(texto(w.Label1.at(i)), QColor(0, 0, 255)) << i;
    QTest::keyClick(w.txt[6], Qt::Key_Tab);
    EXPECT_EQ(texto(w.Label1.at(11)), QColor(Qt::black));
    EXPECT_EQ(texto(w.Label1.at(0)), QColor(0, 0, 255));
    w.txt[0]->setText(QStringLiteral("17"));
    // The text is selected on entering the field, so the focus has to leave and come back after
    // the new text is set.
    w.txt[4]->setFocus();
    w.txt[0]->setFocus();
    EXPECT_EQ(w.txt[0]->selectedText(), QStringLiteral("17")) << "the whole text is selected";
}

TEST_F(VentanaRemesas, DatesAreCheckedOnLeavingAndTheFocusComesBack)
{
    FrmRemesas w;
    mostrar(w);
    w.txt[2]->setFocus();
    // setText does not run the check, which belongs to leaving the field. On Tab the six digits
    // are read as day, month and two-digit year, so 150326 becomes 15/03/2026.
    w.txt[2]->setText(QStringLiteral("150326"));
    QTest::keyClick(w.txt[2], Qt::Key_Tab);
    EXPECT_EQ(w.txt[2]->text(), QStringLiteral("15/03/2026")) << "six digits become the date";
    EXPECT_TRUE(w.txt[3]->hasFocus());

    // An empty date is refused like any other wrong one. Each pass must end with the focus back in
    // the field, which is also where the next pass begins.
    for (const QString &mal : {QStringLiteral("abcdef"), QString()}) {
        w.txt[3]->setText(mal);
        test::messageBoxes().expect(kFechaMal);
        QTest::keyClick(w.txt[3], Qt::Key_Tab);
        EXPECT_TRUE(w.txt[3]->hasFocus());
        EXPECT_EQ(w.txt[3]->text(), mal) << "the text stays as typed";
    }
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u) << "one message each, no loop";

    // Both dates wrong: leaving one for the other checks only the one left.
    w.txt[3]->setText(QStringLiteral("03/03/2026"));
    // The date was made valid first so that leaving it raises no message. Both dates can then be
    // spoiled from outside while txt[4] has the focus.
    w.txt[4]->setFocus();
    w.txt[2]->setText(QStringLiteral("x"));
    w.txt[3]->setText(QStringLiteral("y"));
    w.txt[2]->setFocus();
    test::messageBoxes().expect(kFechaMal);
    // Leaving txt[2] fails its check and sends the focus back, which means leaving txt[3] with a
    // wrong date as well. If that second departure were checked too, the two fields would keep
    // returning the focus to each other. One more message, three in total, shows that it is not.
    w.txt[3]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.txt[2]->hasFocus());
    EXPECT_EQ(test::messageBoxes().shown().size(), 3u);
}

TEST_F(VentanaRemesas, TheWindowStillClosesWithAWrongDate)
{
    FrmRemesas w;
    mostrar(w);
    w.txt[3]->setFocus();
    // 31 February has the right form but does not exist, so leaving the field for another would be
    // refused. Clicking the close button must get past that check without a message.
    w.txt[3]->setText(QStringLiteral("31/02/2026"));
    QTest::mouseClick(w.cmdCerrar, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(VentanaRemesas, TheCalendarFillsTheDateItWasOpenedFor)
{
    FrmRemesas w;
    mostrar(w);
    // Button 1 belongs to the second date, txt[3], and button 0 to txt[2]. There is a single
    // calendar for both, so IndiceCalendario remembers which field receives the day.
    QTest::mouseClick(w.cmdCalendario[1], Qt::LeftButton);
    EXPECT_TRUE(w.mWcalendario2->isVisible());
    EXPECT_EQ(w.mWcalendario2->selectedDate(), QDate(2026, 12, 21));
    EXPECT_EQ(w.IndiceCalendario, 1);
    w.mWcalendario2->setSelectedDate(QDate(2026, 12, 3));
    // Selecting a date from code does not emit clicked, so the signal is sent by hand to stand for
    // the user's click on the day.
    emit w.mWcalendario2->clicked(QDate(2026, 12, 3));
    EXPECT_EQ(w.txt[3]->text(), QStringLiteral("03/12/2026"));
    EXPECT_EQ(w.txt[2]->text(), QStringLiteral("21/12/2026"));
    EXPECT_FALSE(w.mWcalendario2->isVisible());

    QTest::mouseClick(w.cmdCalendario[0], Qt::LeftButton);
    ASSERT_TRUE(w.mWcalendario2->isVisible());
    w.txt[4]->setFocus();
    EXPECT_FALSE(w.mWcalendario2->isVisible()) << "hidden when it loses the focus";
}

TEST_F(VentanaRemesas, InvoiceChooserIsViewOnlyAndCancellingChangesNothing)
{
    remtest::BuscadorFalso buscador;
    FrmRemesas w;
    mostrar(w);
    buscador.respuesta = QStringLiteral("57");
    QTest::mouseClick(w.CmdListaFactura[1], Qt::LeftButton);
    EXPECT_TRUE(buscador.soloVerPedido);
    // The query names the invoice table of the current year. Because of the inner join, an invoice
    // whose client is not in CLIENTES does not appear in the list.
    EXPECT_EQ(buscador.tag, QStringLiteral("SELECT F.IdFactura, F.IdFactura, F.Fecha, C.nombre FROM FACTURAS2026 F "
                                           "INNER JOIN CLIENTES C ON C.IdCliente = F.IdCliente ORDER BY F.IdFactura"));
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("57"));
    // An empty answer is how the fake chooser reports a cancelled choice, so the initial invoice
    // keeps the 1 it was opened with.
    buscador.respuesta.clear();
    QTest::mouseClick(w.CmdListaFactura[0], Qt::LeftButton);
    EXPECT_EQ(w.txt[0]->text(), QStringLiteral("1"));
}

TEST_F(VentanaRemesas, SaveDialogChoosesTheOutputFile)
{
    FrmRemesas w;
    mostrar(w);
    // The dialog's answer is queued before the click, as the dialog is asked for while the click
    // is being handled.
    test::dialogs().saveFiles.push_back(dir.file(QStringLiteral("remesa.N19")));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.txt[13]->text(), dir.file(QStringLiteral("remesa.N19")));
    ASSERT_EQ(test::dialogs().asked.size(), 1u);
    EXPECT_EQ(test::dialogs().asked[0].title, QStringLiteral("Indique el nombre del fichero a crear:"));
    // An empty optional stands for a cancelled dialog, which must keep the file chosen before and
    // not clear the field.
    test::dialogs().saveFiles.push_back(std::nullopt);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.txt[13]->text(), dir.file(QStringLiteral("remesa.N19")));
}

TEST_F(VentanaRemesas, AceptarRunsTheRemittanceWithTheFieldsShownNormalised)
{
    ajustes(kAjustes);
    // The client has complete bank details and Girar set to -1. The delivery note inserted below
    // carries invoice number 1 and the invoice's amount of 12.5.
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CIF, Banco, AGENCIA, CCC, Cuenta, "
                                       "Girar) VALUES (12, 'ROSA DIEZ', '12345678Z', '2085', '0101', '12', "
                                       "'9876543210', -1)"));
    factura(1, 12);
    BdPrincipal.execute(QStringLiteral("INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, Facturado, "
                                       "IdFactura) VALUES (12, '2026-03-01', 'Honorarios', 12.5, -1, 1)"));
    // The window is built after the inserts, since it takes the last invoice from the table when
    // it is created.
    FrmRemesas w;
    mostrar(w);
    w.txt[13]->setText(dir.file(QStringLiteral("remesa.n19")));
    w.txt[2]->setText(QStringLiteral("15/03/2026"));
    // The run asks two questions and both are answered No without checking their text here. The
    // first one is looked at afterwards, for the total.
    test::messageBoxes().answer(ui::vbNo);
    test::messageBoxes().answer(ui::vbNo);
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(test::messageBoxes().shown().at(0).text.contains(QStringLiteral("12,50 euros")));
    // The run writes the values it used back into the fields, so the name of the payer's
    // counterpart, 17 characters, comes back padded with blanks to 40.
    EXPECT_EQ(w.txt[4]->text(), QStringLiteral("ASESORIA NUÑEZ SL").leftJustified(40));
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("1")) << "the last invoice of the year";
    QFile f(dir.file(QStringLiteral("remesa.n19")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The first record starts with its code 5180, followed by the tax identifier B12345678, three
    // zeros and the date of txt[2], 15/03/2026, as 150326.
    EXPECT_TRUE(bytes.startsWith("5180B12345678000150326"));
    // Records follow each other every 164 bytes, so this reads position 68 of the second one. The
    // third starts at 2 * 164, and the whole file is ten records long.
    EXPECT_EQ(bytes.mid(164 + 68, 20), "00490001070000000123") << "the credit account of the window";
    EXPECT_EQ(bytes.mid(2 * 164, 4), "5680");
    EXPECT_EQ(bytes.size(), 10 * 164) << "the detailed format of the settings";
}

TEST_F(VentanaRemesas, ACreditAccountOfNoBankIsRefusedAndTheZerosStayReplacedByTyping)
{
    ajustes("EntidadAbono=\r\nAgenciaAbono=\r\nDígitosAbono=\r\nCuentaAbono=\r\n");
    factura(1, 12);
    QStringList errores; // outlives the window, whose fields are checked when it closes
    FrmRemesas w;
    mostrar(w);
    w.txt[13]->setText(dir.file(QStringLiteral("remesa.n19")));
    // The click in the middle gives the field the focus the way a user does, and the keys then go
    // through its own input handling, which setting a value directly would skip.
    const auto clicYTeclear = [](velnod::Velnod *v, const char *teclas) {
        QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() / 2));
        QTest::keyClicks(v, QString::fromLatin1(teclas));
    };
    // Entity and office of zeros with account digits whose control digit fits them.
    QObject::connect(w.Velnod1[0], &velnod::Velnod::ValidationError, w.Velnod1[0],
                     [&errores](QString &mensaje) { errores << mensaje; });
    // The digits are entity 0000, office 0000, control 08 and account 2038123466. The control
    // matches: zeros give 0, and the account's weighted sum is 212, which leaves 3 over 11, and 11
    // - 3 = 8. So the refusal comes from the zero entity and office, not from a wrong digit.
    clicYTeclear(w.Velnod1[0], "00000000082038123466");
    clicYTeclear(w.Velnod1[2], "0"); // an office typed as 0, written back as zeros
    // Moving the focus away is what makes the field validate, and the signal delivers the message
    // once.
    w.txt[12]->setFocus();
    EXPECT_EQ(errores, QStringList{QStringLiteral("El CCC introducido no es correcto")});
    errores.clear();
    test::messageBoxes().expect(QStringLiteral("El CCC introducido no es correcto"));
    // The run validates the account again before creating the file, this time with a message box,
    // and puts the focus in the account field.
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(w.Velnod1[0]->hasFocus());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("remesa.n19"))));
    // The entity and office the run wrote back as zeros are still replaced by what is typed.
    EXPECT_EQ(valor(w.Velnod1[1]), QStringLiteral("0000"));
    EXPECT_EQ(valor(w.Velnod1[2]), QStringLiteral("0000"));
    // Zeros fill all four places, so the new digits would not fit if they were taken as typed
    // content. Typing has to replace them: 0000 becomes 2038.
    clicYTeclear(w.Velnod1[1], "2038");
    clicYTeclear(w.Velnod1[2], "1234");
    EXPECT_EQ(valor(w.Velnod1[1]), QStringLiteral("2038"));
    EXPECT_EQ(valor(w.Velnod1[2]), QStringLiteral("1234"));
    // Nothing entered at all: twenty zeros, no account either.
    w.OptionCuenta[0]->setEnabled(true);
    // The keys are present but blank, which disables the option like missing ones do, so it was
    // enabled by hand to let the click copy its twenty zeros into the account.
    QTest::mouseClick(w.OptionCuenta[0], Qt::LeftButton);
    EXPECT_EQ(valor(w.Velnod1[0]), QString(20, u'0'));
    test::messageBoxes().expect(QStringLiteral("El CCC introducido no es correcto"));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("remesa.n19"))));
}

TEST_F(VentanaRemesas, IsRegisteredForTheMainWindow)
{
    billing::RegistrarRemesas();
    // Checks the exact name the window is registered under, which is separate from the class name
    // and does not follow a rename.
    EXPECT_TRUE(billing::VentanaRegistrada(QStringLiteral("FrmRemesas")));
}

} // namespace
