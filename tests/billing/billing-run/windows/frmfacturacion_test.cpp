// The billing window driven with keys and clicks: its two layouts, the values it opens with,
// the keys of its fields, the exit checks of the dates and the series, the pickers, the
// print dialog before a printed run, and what closing it clears.
#include "billing/billing-run/windows/frmfacturacion.h"
#include "billing/billing-run/windows/registrofacturacion.h"
#include "billing/shell/windows/frmopciones.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/windows/frmreporte.h"
#include "platform/ui/appfont.h"
#include "platform/report/windows/printing.h"
#include "tests/billing/billing-run/facturacion.h"
#include "tests/platform/report/support.h"
#include "tests/support/modal.h"
#include "tests/support/scriptedpickers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using billing::FrmFacturacion;

// Each test seeds clients, notes, invoices and the clock first and calls abrir() afterwards,
// because the window takes its first number, date and month from them as it opens.
class Ventana : public test::Facturacion {
protected:
    // Empty until abrir(). A test that opens a second window resets this first, since make_unique
    // would otherwise build the new window while the old one still lives.
    std::unique_ptr<FrmFacturacion> w;

    void TearDown() override
    {
        // The wait is a global that outlives the test, so it gets its 2000 back here whatever the
        // test did. The window is destroyed next, while the base fixture's database and folder are
        // still in place, and only then does the base clean up.
        EsperaVisorMs = 2000;
        w.reset();
        test::Facturacion::TearDown();
    }

    void SetUp() override
    {
        test::Facturacion::SetUp();
        // Set after the base's SetUp so that nothing there can override it; TearDown ends its
        // effect.
        EsperaVisorMs = 0;
    }

    // Shows the window in one of its two layouts and waits until it is active, because the focus
    // checks mean nothing in an inactive window. The ASSERT leaves only this helper: after a
    // failure the calling test goes on.
    void abrir(bool prefacturacion = false)
    {
        ui::useDialogFont(); // the program's font, which the layout in twips is measured for
        w = std::make_unique<FrmFacturacion>();
        // The mode is given between construction and show, so the window is first seen in its
        // final layout.
        w->setPrefacturacion(prefacturacion);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Stores a bare invoice, just enough for the numbering to find it. The table is that of 2026,
    // so the clock of the test has to stay in that year. The series is given as stored, padded
    // with a blank: "A ", or " " for none.
    void factura(int numero, const char *serie)
    {
        bd.execute(QStringLiteral("INSERT INTO Facturas2026 (IdFactura, Serie) VALUES (?, ?)"),
                   {numero, QString::fromUtf8(serie)});
    }
    // Focus on `campo` as the user gives it, with its exit checks done when it leaves.
    void enfocar(QWidget *campo)
    {
        // The reason matters: Qt tells a line edit whether the focus came by Tab, by mouse or from
        // another window, and it acts differently on each. The events are then processed so that a
        // field that refuses to be left can take the focus back before the assertion looks.
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), campo);
    }
    // The print dialog, when it comes, is answered with the printer that writes `fichero`.
    static void elegirImpresoraDeFichero(const QString &fichero)
    {
        test::dialogs().printSetups.push_back(true);
        // The path is captured by value because this function has returned long before the dialog
        // is answered.
        test::dialogs().onPrint = [fichero](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(fichero);
        };
    }
    static void guardarImagen(QWidget *ventana, const QString &nombre)
    {
        // Pictures are written only when the variable names a folder; an ordinary run leaves no
        // files.
        const QString carpeta = qEnvironmentVariable("ZVK_SCREENSHOTS");
        if (!carpeta.isEmpty())
            ventana->grab().save(carpeta + QLatin1Char('/') + nombre);
    }
};

TEST_F(Ventana, BillingLayoutShowsThePrintButtonCopiesAndArchiveOptions)
{
    abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Proceso de facturación"));
    EXPECT_EQ(w->Label11->text(), QStringLiteral("Proceso de facturación"));
    // The casts give the braced list a single element type, without which it cannot be deduced.
    // UpDown1 needs none, being a plain QWidget pointer already.
    for (QWidget *v : {static_cast<QWidget *>(w->Command1), static_cast<QWidget *>(w->Command2),
                       static_cast<QWidget *>(w->Text[6]), static_cast<QWidget *>(w->Label1[6]), w->UpDown1,
                       static_cast<QWidget *>(w->Option5), static_cast<QWidget *>(w->Option6),
                       static_cast<QWidget *>(w->Check1)})
        EXPECT_TRUE(v->isVisible()) << v->objectName().toStdString();
    for (QWidget *h : {w->grupoSalida, w->grupoCopias,
                       static_cast<QWidget *>(w->mwCalendario), static_cast<QWidget *>(w->Label19),
                       static_cast<QWidget *>(w->ProgressBar1)})
        EXPECT_FALSE(h->isVisible()) << h->objectName().toStdString();
    EXPECT_LT(w->Command2->x(), w->Command1->x());
    // The hidden groups lie outside the window's area.
    EXPECT_GE(w->grupoSalida->x(), w->width());
    EXPECT_GE(w->grupoCopias->x(), w->width());
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    guardarImagen(w.get(), QStringLiteral("facturacion.png"));
}

TEST_F(Ventana, PreBillingLayoutOffersOnlyThePreviewWhereThePrintButtonStands)
{
    abrir();
    // The position is taken from a real billing window rather than written as a number, so the
    // comparison below survives a change of layout as long as both modes agree.
    const QPoint imprimir = w->Command1->pos();
    w.reset();
    abrir(true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Informe de prefacturación"));
    EXPECT_EQ(w->Label11->text(), QStringLiteral("Proceso de prefacturación"));
    EXPECT_EQ(w->Command2->pos(), imprimir);
    EXPECT_TRUE(w->Command2->isVisible());
    for (QWidget *h : w->archivo)
        EXPECT_FALSE(h->isVisible()) << h->objectName().toStdString();
    EXPECT_FALSE(w->Command1->isVisible());
    EXPECT_FALSE(w->Check1->isVisible());
    EXPECT_FALSE(w->Text[6]->isVisible());
    guardarImagen(w.get(), QStringLiteral("prefacturacion.png"));
}

TEST_F(Ventana, OpensWithTheNextNumberOverAllSeriesTodayTwoCopiesAndThisMonth)
{
    // The highest number is neither in the last row nor equal to the row count: taking the last
    // row or counting would both give 4, and only the maximum over all series, 9, gives 10.
    factura(5, "A ");
    factura(9, "B ");
    factura(3, " ");
    // The clock has to be set before the window opens. March is entry 3 of the month list because
    // entry 0 is "Ninguno", which also makes the count 13.
    test::clock().current = QDateTime(QDate(2026, 3, 4), QTime(9, 0));
    abrir();
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("10"));
    EXPECT_EQ(w->Text[5]->text(), QStringLiteral("04/03/2026"));
    EXPECT_EQ(w->Text[6]->text(), QStringLiteral("2"));
    EXPECT_EQ(w->Text[7]->text(), QString());
    EXPECT_EQ(w->Text[7]->maxLength(), 3);
    ASSERT_EQ(w->Combo1->count(), 13);
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("Ninguno"));
    EXPECT_EQ(w->Combo1->itemText(12), QStringLiteral("Diciembre"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Marzo"));
    EXPECT_FALSE(w->Combo1->isEditable());
    for (QRadioButton *o : {w->Option1, w->Option3, w->Option6, w->OptPantalla})
        EXPECT_TRUE(o->isChecked()) << o->objectName().toStdString();
    EXPECT_TRUE(w->chkFichero->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    // Fields 0 and 1 are the client bounds and 2 and 3 the date bounds. They stay disabled, with
    // their buttons, while Option1 and Option3 select everything.
    for (int i : {0, 1, 2, 3})
        EXPECT_FALSE(w->Text[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(w->cmdLupa1->isEnabled());
    EXPECT_FALSE(w->cmdfecha[1]->isEnabled());
    EXPECT_TRUE(w->cmdfecha[0]->isEnabled());

    // Choosing a range enables its two bounds and their buttons and puts the focus in the first
    // bound, so the user can type at once.
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    EXPECT_TRUE(w->Text[0]->isEnabled());
    EXPECT_TRUE(w->cmdLupa2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->Text[0]);
    QTest::mouseClick(w->Option4, Qt::LeftButton);
    EXPECT_TRUE(w->Text[3]->isEnabled());
    EXPECT_TRUE(w->cmdfecha[2]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->Text[2]);
    EXPECT_TRUE(w->Option2->isChecked()) << "the option groups are apart";
    // Going back to all clients disables only the client bounds; the date range chosen before
    // stays.
    QTest::mouseClick(w->Option1, Qt::LeftButton);
    EXPECT_FALSE(w->Text[1]->isEnabled());
    EXPECT_TRUE(w->Option4->isChecked());
}

TEST_F(Ventana, EnterAndTheArrowsMoveAsTabExceptInTheSeriesAndTheFirstField)
{
    abrir();
    // Both ranges are switched on so that all eight fields are enabled and can take the focus.
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    QTest::mouseClick(w->Option4, Qt::LeftButton);
    // The date bounds need readable dates, since a field with an unreadable one keeps the focus
    // and the walk would stop there. Field 5 already opens with a valid date.
    w->Text[2]->setText(QStringLiteral("01/03/2026"));
    w->Text[3]->setText(QStringLiteral("31/03/2026"));
    // Where Tab and Shift+Tab lead from each field.
    std::array<QWidget *, 8> siguiente{}, anterior{};
    // The neighbours are recorded by pressing Tab and Shift+Tab instead of being listed, so the
    // test asks only that the other keys agree with them. The focus is set anew before the second
    // key, because the first has moved it away.
    for (int i = 0; i < 8; ++i) {
        enfocar(w->Text[size_t(i)]);
        QTest::keyClick(w->Text[size_t(i)], Qt::Key_Tab);
        siguiente[size_t(i)] = QApplication::focusWidget();
        enfocar(w->Text[size_t(i)]);
        QTest::keyClick(w->Text[size_t(i)], Qt::Key_Backtab, Qt::ShiftModifier);
        anterior[size_t(i)] = QApplication::focusWidget();
    }
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        const char *nombre;
    } teclas[] = {{Qt::Key_Return, Qt::NoModifier, "Enter"},
                  {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
                  {Qt::Key_Down, Qt::NoModifier, "Down"},
                  {Qt::Key_Up, Qt::NoModifier, "Up"}};
    for (const auto &t : teclas) {
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(std::string(t.nombre) + " in field " + std::to_string(i));
            QLineEdit *campo = w->Text[size_t(i)];
            enfocar(campo);
            QTest::keyClick(campo, t.tecla, t.mods);
            // Up expects the previous field and the other keys the next one. The two ends differ:
            // Up in field 0 and Enter or Down in field 7 leave the focus where it is. In field 3,
            // for instance, Up leads to anterior[3] and Enter to siguiente[3].
            QWidget *esperado = t.tecla == Qt::Key_Up ? (i == 0 ? campo : anterior[size_t(i)])
                                                      : (i == 7 ? campo : siguiente[size_t(i)]);
            EXPECT_EQ(QApplication::focusWidget(), esperado);
            EXPECT_TRUE(w->isVisible()) << "no button acted";
        }
    }
    // "+" and Enter typed into a field are dropped, the keypad's "+" too.
    for (int i : {0, 6, 7}) {
        QLineEdit *campo = w->Text[size_t(i)];
        enfocar(campo);
        campo->clear();
        // Three characters fit the series field's limit of 3, so "12" shows that the plus sign was
        // refused and not cut off by the length. The keypad's plus would fit as a third character
        // too.
        QTest::keyClicks(campo, QStringLiteral("1+2"));
        QTest::keyClick(campo, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(campo->text(), QStringLiteral("12")) << i;
    }
    // The series still holds "12" from the loop above; Enter must neither alter it nor move the
    // focus.
    enfocar(w->Text[7]);
    QTest::keyClick(w->Text[7], Qt::Key_Return);
    EXPECT_EQ(w->Text[7]->text(), QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), w->Text[7]);
}

TEST_F(Ventana, AFieldWithTheFocusShowsItsCaptionInBlueAndSelectsItsText)
{
    abrir();
    enfocar(w->Text[6]);
    // Runs the event loop for a moment, so that a selection made after the focus event has
    // returned is in place before it is read.
    QTest::qWait(1);
    EXPECT_EQ(w->Text[6]->selectedText(), QStringLiteral("2"));
    EXPECT_TRUE(w->Label1[6]->styleSheet().contains(QStringLiteral("blue")));
    enfocar(w->Text[7]);
    EXPECT_FALSE(w->Label1[6]->styleSheet().contains(QStringLiteral("blue")));
}

TEST_F(Ventana, ADateFieldKeepsWhatIsNoDateAndTheFocusAndWritesOutAReadableOne)
{
    abrir();
    QLineEdit *fecha = w->Text[5];
    // Six digits are read as day, month and two-digit year, and single digits are padded: "5-3-26"
    // becomes 05/03/2026. An empty field may be left. "31/02/2026" has the right form but no such
    // day exists, so it holds the focus just as the incomplete "12/2026" does.
    const struct {
        const char *escrito, *queda;
        bool seQueda;
    } casos[] = {{"12/2026", "12/2026", true},
                 {"010324", "01/03/2024", false},
                 {"5-3-26", "05/03/2026", false},
                 {"", "", false},
                 {"31/02/2026", "31/02/2026", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escrito);
        enfocar(fecha);
        fecha->setText(QString::fromUtf8(c.escrito));
        QTest::keyClick(fecha, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(fecha->text(), QString::fromUtf8(c.queda));
        EXPECT_EQ(QApplication::focusWidget() == fecha, c.seQueda);
    }
    // Another window taking the focus is no exit: nothing is checked or rewritten.
    enfocar(fecha);
    // This text would become 01/03/2024 on a real exit, as in the second case above, so finding it
    // unchanged proves that the exit check did not run.
    fecha->setText(QStringLiteral("010324"));
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    EXPECT_EQ(fecha->text(), QStringLiteral("010324"));
}

TEST_F(Ventana, LeavingTheSeriesOffersItsNextNumber)
{
    factura(5, "A ");
    factura(9, "B ");
    abrir();
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("10"));
    // "b" finds series B, whose last number is 9, and gives 10. "Z" has no invoices and starts at
    // 1. " A" loses its leading blank and gives 5 + 1 = 6. An empty series goes back to the
    // highest number over all of them, 10.
    for (const auto &[serie, numero] : {std::pair{"b", "10"}, std::pair{"Z", "1"}, std::pair{" A", "6"},
                                        std::pair{"", "10"}}) {
        enfocar(w->Text[7]);
        w->Text[7]->setText(QString::fromUtf8(serie));
        QTest::keyClick(w->Text[7], Qt::Key_Tab);
        EXPECT_EQ(w->Text[4]->text(), QString::fromUtf8(numero)) << serie;
    }
}

TEST_F(Ventana, ThePickersFillTheBoundsAndACancelledOneChangesNothing)
{
    abrir();
    auto *pickers = test::installScriptedPickers();
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    w->Text[0]->setText(QStringLiteral("7"));
    // The answer has to be scripted before the click, because the click returns only once the
    // picker has been answered.
    pickers->cancel();
    QTest::mouseClick(w->cmdLupa1, Qt::LeftButton);
    EXPECT_EQ(w->Text[0]->text(), QStringLiteral("7"));
    // The code comes padded with zeros and is written into the bound as a plain number, "42".
    pickers->choose(QStringLiteral("000042"), QStringLiteral("GARCIA SL"));
    QTest::mouseClick(w->cmdLupa2, Qt::LeftButton);
    EXPECT_EQ(w->Text[1]->text(), QStringLiteral("42"));
    // The cancelled picker counts as well: both clicks did open one.
    ASSERT_EQ(pickers->asked.size(), 2u);
    EXPECT_EQ(pickers->asked[0].titulo, QStringLiteral("Lista de clientes"));
}

TEST_F(Ventana, TheCalendarWritesTheDateOfItsButtonsField)
{
    abrir();
    // Needed for buttons 1 and 2, which are disabled until a date range is chosen.
    QTest::mouseClick(w->Option4, Qt::LeftButton);
    // Each pair is a button and the field it fills: button 0 the invoice date in field 5, buttons
    // 1 and 2 the date bounds in fields 2 and 3.
    for (const auto &[boton, campo] : {std::pair{0, 5}, std::pair{1, 2}, std::pair{2, 3}}) {
        QTest::mouseClick(w->cmdfecha[size_t(boton)], Qt::LeftButton);
        ASSERT_TRUE(w->mwCalendario->isVisible());
        // The calendar starts on the fixture's day each time, not on the February date chosen in
        // the previous round.
        EXPECT_EQ(w->mwCalendario->selectedDate(), QDate(2026, 12, 21));
        // The slot is called directly, which spares the test from finding the day's cell in the
        // grid. The days are 1, 2 and 3, so one literal zero is enough padding in the expected
        // text.
        w->mwCalendario_DateClick(QDate(2026, 2, boton + 1));
        EXPECT_FALSE(w->mwCalendario->isVisible());
        EXPECT_EQ(w->Text[size_t(campo)]->text(), QStringLiteral("0%1/02/2026").arg(boton + 1)) << boton;
    }
    QTest::mouseClick(w->cmdfecha[0], Qt::LeftButton);
    ASSERT_TRUE(w->mwCalendario->isVisible());
    enfocar(w->Text[6]);
    EXPECT_FALSE(w->mwCalendario->isVisible()) << "hidden when it loses the focus";
}

TEST_F(Ventana, TheUpDownStepsTheCopiesFrom0To99)
{
    abrir();
    // The two arrows are reached by object name, so renaming them in the window makes these
    // pointers null.
    auto *arriba = w->UpDown1->findChild<QToolButton *>(QStringLiteral("UpDown1_arriba"));
    auto *abajo = w->UpDown1->findChild<QToolButton *>(QStringLiteral("UpDown1_abajo"));
    QTest::mouseClick(arriba, Qt::LeftButton);
    EXPECT_EQ(w->Text[6]->text(), QStringLiteral("3"));
    w->Text[6]->setText(QStringLiteral("99"));
    QTest::mouseClick(arriba, Qt::LeftButton);
    EXPECT_EQ(w->Text[6]->text(), QStringLiteral("99"));
    // Text that is no number ends at the lower limit, 0, and not at -1.
    w->Text[6]->setText(QStringLiteral("abc"));
    QTest::mouseClick(abajo, Qt::LeftButton);
    EXPECT_EQ(w->Text[6]->text(), QStringLiteral("0"));
}

TEST_F(Ventana, CopiesOfNoneRunAtOnceAndACancelledPrintDialogStartsNoRun)
{
    abrir();
    // Zero, a negative number and text that is no number all mean no paper copies. The run then
    // goes straight to its question without a print dialog, and cancelling it each time adds one
    // message box, three in all.
    for (const char *copias : {"0", "-1", "abc"}) {
        SCOPED_TRACE(copias);
        w->Text[6]->setText(QString::fromUtf8(copias));
        test::messageBoxes().expect(kPregunta, ui::vbCancel);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_TRUE(test::dialogs().asked.empty());
        EXPECT_TRUE(w->OptImpresora->isChecked());
    }
    EXPECT_EQ(test::messageBoxes().shown().size(), 3u);
    w->Text[6]->setText(QStringLiteral("2"));
    // With copies to print the dialog comes first. Cancelling it ends the matter before the
    // question, which is why the box count stays at 3.
    test::dialogs().printSetups.push_back(false);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(test::dialogs().asked.size(), 1u);
    EXPECT_EQ(test::dialogs().asked[0].kind, QStringLiteral("print"));
    EXPECT_EQ(test::messageBoxes().shown().size(), 3u) << "no run";
    // The preview selects the screen output and asks nothing; it shows the viewer.
    cliente({1});
    albaran(1, QDate(2026, 1, 5), QStringLiteral("Asesoría"), db::Money(100));
    bool visor = false;
    // The handler is registered before the click because the viewer is modal: the click does not
    // return until the handler has closed it.
    test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *v) {
        visor = true;
        v->close();
    });
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(visor);
    EXPECT_TRUE(w->OptPantalla->isChecked());
    EXPECT_EQ(test::messageBoxes().shown().size(), 3u);
}

TEST_F(Ventana, APrintedRunPrintsOnThePrinterChosenInTheDialog)
{
    test::Cliente c;
    c.id = 7;
    c.nombre = QStringLiteral("CLIENTE EN PAPEL");
    cliente(c);
    albaran(7, QDate(2026, 3, 1), QStringLiteral("Asesoría"), 100);
    const QString impreso = dir.file(QStringLiteral("impresora-elegida.pdf"));
    elegirImpresoraDeFichero(impreso);
    // The boxes are queued in the order in which the run shows them: the question once the
    // invoices are printed, then the notice that it has finished.
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    abrir();
    w->Text[6]->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QString texto = rtest::pdfPages(impreso).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("CLIENTE EN PAPEL"))) << texto.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT IdFactura FROM Facturas2026")), QStringList{"1"});
    // Invoice 1 has been saved, so the window offers the next number without being reopened.
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("2"));
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    // Both setters are called with nothing so that their result tells what the run left behind: no
    // printer here and no job below.
    EXPECT_FALSE(report::setDirectPrinter({})) << "the printer of the run is put back";
    EXPECT_EQ(report::setDirectJob(nullptr), nullptr);
}

// Two copies to the printer that writes a file: the prints of the run follow each other in
// that one file, every invoice first, then the paper ones again.
TEST_F(Ventana, CopiesPrintedToAFileFollowEachOtherInIt)
{
    for (int id : {1, 2, 3}) {
        test::Cliente c;
        c.id = id;
        c.nombre = QStringLiteral("CLIENTE %1").arg(id);
        // Client 2 alone receives its invoice by e-mail, so it belongs to the first print but not
        // to the paper copy.
        c.email = id == 2;
        cliente(c);
        albaran(id, QDate(2026, 12, 1), QStringLiteral("Asesoría"), 100);
    }
    const QString impreso = dir.file(QStringLiteral("facturas.pdf"));
    elegirImpresoraDeFichero(impreso);
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    abrir();
    ASSERT_EQ(w->Text[6]->text(), QStringLiteral("2"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QStringList clientes;
    // One entry is added per page, and a page without a client's name adds an empty one, so the
    // comparison checks the number of pages as well as their order: three of the first print and
    // two of the second.
    for (const QString &pagina : rtest::pdfPages(impreso))
        clientes << QRegularExpression(QStringLiteral("CLIENTE \\d")).match(pagina).captured();
    EXPECT_EQ(clientes, (QStringList{"CLIENTE 1", "CLIENTE 2", "CLIENTE 3", "CLIENTE 1", "CLIENTE 3"}));
    EXPECT_EQ(report::setDirectJob(nullptr), nullptr) << "the run's job is put back";
}

TEST_F(Ventana, TheElectronicInvoiceBoxWritesOneValidXmlPerInvoiceOfASavedRunOnly)
{
    const QString esquema = dir.file(QStringLiteral("efactura.xsd"));
    // The XML files are validated against a copy in the test's own folder.
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/efactura.xsd"), esquema));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("21"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QStringLiteral("B12345678"));
    for (const auto &[id, nombre] : {std::pair{7, "GARCIA SL"}, std::pair{9, "LOPEZ Y CIA"}}) {
        test::Cliente c;
        c.id = id;
        c.nombre = QString::fromUtf8(nombre);
        // Gives B00000007 and B00000009, so each file can be told by its receiver's number.
        c.cif = QStringLiteral("B0000000%1").arg(id);
        cliente(c);
    }
    albaran(7, QDate(2026, 3, 1), QStringLiteral("Asesoría fiscal"), db::Money::fromDouble(120.5));
    albaran(7, QDate(2026, 3, 2), QStringLiteral("Nóminas"), 30);
    albaran(9, QDate(2026, 3, 5), QStringLiteral("Consulta"), 60);
    abrir();
    ASSERT_TRUE(w->Check1->isVisible());
    EXPECT_FALSE(w->Check1->isChecked());
    // The box is reached and ticked by keyboard alone, which also fixes its place in the tab
    // order.
    enfocar(w->Text[4]);
    QTest::keyClick(w->Text[4], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Check1) << "the box follows the first number";
    QTest::keyClick(w->Check1, Qt::Key_Space);
    ASSERT_TRUE(w->Check1->isChecked());

    // The invoices are shown, not printed; the user cancels at the question, then saves.
    const auto imprimir = [&](ui::MsgBoxResult respuesta) {
        int visores = 0;
        test::dialogs().printSetups.push_back(true);
        test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *v) {
            ++visores;
            v->close();
        });
        test::messageBoxes().expect(kPregunta, respuesta);
        if (respuesta == ui::vbOK)
            test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(visores, 1);
        EXPECT_TRUE(w->OptEFactura->isChecked());
    };
    imprimir(ui::vbCancel);
    // Cancelling leaves the year's folder behind, but no file in it and no saved invoice.
    EXPECT_TRUE(QDir(datos).exists(QStringLiteral("E-Facturas2026")));
    EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2026")), QStringList());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM Facturas2026")), QStringLiteral("0"));

    // The second run starts at 1 again: the cancelled one used up no numbers.
    imprimir(ui::vbOK);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdFactura || '|' || IdCliente FROM Facturas2026 ORDER BY IdFactura")),
              QStringLiteral("1|7\n2|9"));
    ASSERT_EQ(ficheros(QStringLiteral("E-Facturas2026")), (QStringList{"00000001.xml", "00000002.xml"}));
    for (const QString &f : ficheros(QStringLiteral("E-Facturas2026"))) {
        const QString xml = datos + QStringLiteral("/E-Facturas2026/") + f;
        // xmllint has to be installed where the tests run. It exits with 0 only when the file is
        // well formed and fits the schema.
        const rtest::Result r =
            rtest::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), esquema, xml});
        EXPECT_EQ(r.exitCode, 0) << f.toStdString() << ": " << r.err.toStdString();
    }
    // Each file is its own invoice: its number, its notes, its total.
    const auto valor = [&](const char *fichero, const char *ruta) {
        const rtest::Result r = rtest::run(
            QStringLiteral("xmllint"),
            {QStringLiteral("--xpath"), QStringLiteral("string(/XML-CCI/%1)").arg(QString::fromUtf8(ruta)),
             datos + QStringLiteral("/E-Facturas2026/") + QString::fromUtf8(fichero)});
        return r.out.trimmed();
    };
    EXPECT_EQ(valor("00000001.xml", "FACTURAS/Factura/CabeceraFactura/NumeroFactura"), QStringLiteral("1"));
    // The two notes of client 7 before tax: 120.5 + 30 = 150.5.
    EXPECT_EQ(valor("00000001.xml", "FACTURAS/Factura/TotalesFactura/TotalImporteBruto"), QStringLiteral("150.5"));
    // XPath counts from 1, so this is the second note.
    EXPECT_EQ(valor("00000001.xml", "FACTURAS/Factura/Detalles/Detalles[2]/Descripcion"), QStringLiteral("Nóminas"));
    EXPECT_EQ(valor("00000002.xml", "FACTURAS/Factura/CabeceraFactura/NumeroFactura"), QStringLiteral("2"));
    EXPECT_EQ(valor("00000002.xml", "SUJETOS/Receptor/IdentificacionFiscal/NumeroDocumento"),
              QStringLiteral("ESB00000009"));
    // 60 plus 21 % tax, 12.6, makes 72.6.
    EXPECT_EQ(valor("00000002.xml", "LOTE/TotalFacturas/ImporteTotal"), QStringLiteral("72.6"));
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("3"));
}

TEST_F(Ventana, DuringARunTheButtonsDoNotReact)
{
    test::Cliente c;
    c.id = 7;
    cliente(c);
    albaran(7, QDate(2026, 3, 1), QStringLiteral("Asesoría"), 100);
    abrir();
    bool visto = false;
    test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *visor) {
        visto = true;
        // The handler runs while the run waits on its viewer, so these clicks and the close reach
        // the window in the middle of its work. The viewer is closed last; until then the run
        // cannot end.
        EXPECT_TRUE(w->EnProceso());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QTest::mouseClick(w->cmdCerrar, Qt::LeftButton);
        w->close();
        EXPECT_TRUE(w->isVisible());
        visor->close();
    });
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(visto);
    // With two copies set, a click on Command1 that had acted would have asked for a printer.
    EXPECT_TRUE(test::dialogs().asked.empty());
    EXPECT_FALSE(w->EnProceso());
    EXPECT_TRUE(w->isVisible());
    // A preview saves no invoice, so the first number is still 1.
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("1"));
}

TEST_F(Ventana, AfterPreBillingClosesHoweverItClosesTheNextWindowBills)
{
    abrir(true);
    // The window is closed once by its button and once by close(), the two ways that must both
    // leave the next one in billing mode.
    QTest::mouseClick(w->cmdCerrar, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    w.reset();
    abrir(true);
    w->close();
    EXPECT_FALSE(w->isVisible());
    w.reset();
    abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Proceso de facturación"));
    EXPECT_FALSE(w->Entrada().EsPrefacturacion);
}

TEST_F(Ventana, IsRegisteredForTheMainWindowAndOpensAfreshEachTime)
{
    billing::RegistrarFacturacion();
    EXPECT_TRUE(billing::VentanaRegistrada(QStringLiteral("FrmFacturación")));
    // Pre-billing goes first, so that a mode left over from it would show in the title of the
    // second window.
    for (bool prefacturacion : {true, false}) {
        QString titulo;
        test::whenModal(QStringLiteral("FrmFacturación"), [&](QWidget *v) {
            titulo = v->windowTitle();
            // The modal call returns only after the window has closed, so the handler has to close
            // it. The cast relies on the registered name standing for this class.
            static_cast<FrmFacturacion *>(v)->cmdCerrar->click();
        });
        // The pre-billing one through its hand-off; the next, opened without one, bills.
        if (prefacturacion) {
            EXPECT_TRUE(billing::AbrirVentanaComo<billing::VentanaFacturacion>(
                QStringLiteral("FrmFacturación"), billing::Apertura::Modal, nullptr,
                [](billing::VentanaFacturacion &f) { f.setPrefacturacion(true); }));
        } else {
            EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmFacturación"), billing::Apertura::Modal, nullptr));
        }
        EXPECT_EQ(titulo, prefacturacion ? QStringLiteral("Informe de prefacturación")
                                         : QStringLiteral("Proceso de facturación"));
        // Qt holds back deletions requested with deleteLater, so they are forced here. Only then
        // can the registry be checked for having forgotten the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmFacturación")), nullptr);
    }
}

// A new installation: the rate the settings window shows, unapplied, is the one the first
// invoice carries.
TEST_F(Ventana, TheFirstInvoiceCarriesTheVatRateTheSettingsWindowShows)
{
    test::Cliente c;
    c.id = 7;
    c.nombre = QStringLiteral("CLIENTE NUEVO");
    cliente(c);
    albaran(7, QDate(2026, 12, 1), QStringLiteral("Asesoría"), 100);
    QString mostrado;
    {
        billing::frmOpciones opciones;
        opciones.show();
        mostrado = opciones.txt[1]->text();
        // The settings are cancelled, so the rate shown is never stored. Reading it back below
        // returns the fallback text, which proves that the key is absent from the file.
        QTest::mouseClick(opciones.cmdCancel, Qt::LeftButton);
    }
    EXPECT_EQ(mostrado, QStringLiteral("16"));
    EXPECT_EQ(LeerIni(ini, QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    abrir();
    // The typed 0 replaces the selected 2. With no copies the run asks for no printer.
    w->Text[6]->selectAll();
    QTest::keyClicks(w->Text[6], QStringLiteral("0"));
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // 100 at 16 % gives 16 of tax and 116 in total.
    EXPECT_EQ(filas(QStringLiteral("SELECT TipoIVA, IVA, \"Líquido\" FROM Facturas2026")), QStringList{"16|16|116"});
    // The name holds the invoice number in six digits, the fixture's day as year, month and day,
    // and the client's name.
    const QString imagen = datos + QStringLiteral("/Facturas2026/000001_20261221_ CLIENTE NUEVO.PDF");
    const QString texto = rtest::pdfPages(imagen).join(u'\n');
    // In the pattern each plus repeats the blank before it, because the gaps between columns vary.
    // The first 16,00 is the rate and the second the amount.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("IVA +16,00 % +16,00")))) << texto.toStdString();
}

// December billed twice from the window: the question says to how many clients, and "No"
// leaves every table, folder and report row as it was.
TEST_F(Ventana, ASecondDecemberRunAsksFirstAndNoChangesNothing)
{
    concepto(1, QStringLiteral("Iguala mensual"));
    for (int id : {7, 8}) {
        test::Cliente c;
        c.id = id;
        c.nombre = QStringLiteral("CLIENTE %1").arg(id);
        cliente(c);
        // A monthly fee of 100 for each client. Fees are billed by month, which is what makes a
        // repeated December recognisable.
        honorario(id, 1, QStringLiteral("M"), 100);
    }
    abrir();
    // Does what the user would do for each run: End goes to the last month, and 0 copies avoids
    // the print dialog. The ASSERT leaves only the lambda, before the run is started.
    const auto facturarDiciembre = [&] {
        w->Combo1->setFocus();
        QTest::keyClick(w->Combo1, Qt::Key_End);
        ASSERT_EQ(w->Combo1->currentText(), QStringLiteral("Diciembre"));
        w->Text[6]->selectAll();
        QTest::keyClicks(w->Text[6], QStringLiteral("0"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    };
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    facturarDiciembre();
    ASSERT_EQ(filas(QStringLiteral("SELECT IdCliente FROM Facturas2026 ORDER BY 1")), (QStringList{"7", "8"}));
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("3"));

    // Taken after the first run, so the comparison shows only what the refused second run did.
    const QString antes = todo();
    // This is the only box queued: after "No" neither the usual question nor the closing notice
    // may appear.
    test::messageBoxes().expect(QStringLiteral("Los honorarios de Diciembre de 2026 ya se facturaron a 2 de los clientes "
                                               "seleccionados: si continúa, se les facturarán de nuevo.\n¿Desea "
                                               "continuar?"),
                                ui::vbNo);
    facturarDiciembre();
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(w->Text[4]->text(), QStringLiteral("3"));
    EXPECT_FALSE(w->EnProceso());
}

// Without the office's name the window's run asks first; "No" writes nothing.
TEST_F(Ventana, WithoutTheOfficesNameAPrintedRunAsksAndNoWritesNothing)
{
    test::Cliente c;
    c.id = 7;
    cliente(c);
    albaran(7, QDate(2026, 12, 1), QStringLiteral("Asesoría"), 100);
    // Emptied before the window opens, so the run finds the setting without a value.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QString());
    abrir();
    w->Text[6]->selectAll();
    QTest::keyClicks(w->Text[6], QStringLiteral("0"));
    // Taken after the window is open and the copies are typed, so a difference could come only
    // from the run itself.
    const QString antes = todo();
    test::messageBoxes().expect(QStringLiteral("En los parámetros de configuración falta el nombre del despacho "
                                               "(\"Ordenante\"): las facturas saldrán sin él.\n¿Desea continuar?"),
                                ui::vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(todo(), antes);
}

} // namespace
