// The invoice record of the issued-invoices window driven with keys and clicks: which row it
// loads and saves, the signs and marks it keeps, the "Grabar" rules and F9, the indicators,
// a new record without a number, and failures of the database. Rows are read back with the
// sqlite3 program.
#include "tests/billing/invoices/windows/ventanafacturas.h"

#include "control/windows/velnod.h"
#include "billing/data/conversiones.h"
#include "billing/invoices/registrofactura.h"
#include "platform/ui/messagebox.h"

#include <QPushButton>

namespace {

using test::F;
using test::FrmFacturasEmitidas;

// Each test gets its own main window over a fresh database with the sample invoices in it. Row
// numbers passed to detalle() count from 1 in the list as it is shown at that moment, so they
// depend on the year and month tabs.
class Registro : public test::Ventana {
protected:
    FrmFacturasEmitidas *w = nullptr;

    // The sample rows go in after the base has opened the database and before the window opens, so
    // the first list the window fills already has them.
    void SetUp() override
    {
        test::Ventana::SetUp();
        facturasDeMuestra();
        w = abrir();
    }

    // Shows row `fila` of the list in the detail page, as a double click does.
    void detalle(int fila)
    {
        // The list has to be the visible page for the clicks below to reach it. If the record
        // shown has unsaved changes, this click brings up the save question, so the caller must
        // have scripted its answer.
        if (w->sTab->currentIndex() == F::PestanaDetalle)
            QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton);
        // The single click selects the row first; the double click then lands on the row already
        // selected.
        clicEnCelda(w, fila, 1, Qt::LeftButton);
        QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {},
                           w->ListView1->visualItemRect(w->ListView1->row(fila)).center());
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_EQ(w->sTab->currentIndex(), F::PestanaDetalle);
    }
    // Replaces what field `i` holds by typing `texto`, then leaves the field.
    void teclear(int i, const QString &texto)
    {
        velnod::Velnod *v = w->Velnod1[size_t(i)];
        v->setFocus();
        // Delete removes the character after the cursor, so the cursor must start at the left end.
        QTest::keyClick(v, Qt::Key_Home);
        for (int k = 0; k < v->length(); ++k)
            QTest::keyClick(v, Qt::Key_Delete);
        QTest::keyClicks(v, texto);
        // The focus must really move for the field to be left, so field 3 hands it to 4 and the
        // others hand it to 3. Tests therefore send the next F9 to Velnod1[4] after typing in 3,
        // and to Velnod1[3] after the others.
        w->Velnod1[i == 3 ? 4 : 3]->setFocus();
    }
    // The text as formatted on screen, not as typed or stored: 1000 reads "1.000" and a typed
    // 12.25 reads "12,25". Trimming makes a blank series look empty.
    QString visto(int i) const { return w->Velnod1[size_t(i)]->VisualText().trimmed(); }
    // The enabled state of Grabar doubles as the mark that the record has unsaved changes.
    bool grabar() const { return w->LblMenu[F::Grabar]->isEnabled(); }
    // The indicator i shows the tick (true) or the cross (false).
    bool tick(int i) const
    {
        // Image2[3] is the reference copy of the tick. Equal cache keys mean both labels share one
        // pixmap, so a tick loaded separately would count as a cross even with the same pixels.
        return w->Image2[size_t(i)]->pixmap().cacheKey() == w->Image2[3]->pixmap().cacheKey();
    }
};

TEST_F(Registro, LoadsTheSelectedRowsInvoiceAndItsClient)
{
    // The window is already open, so these values can appear only if the client is read when the
    // record is shown. The blanks around the CIF check that the label trims them.
    billing::BdPrincipal.execute(
        QStringLiteral("UPDATE CLIENTES SET \"Dirección\" = 'Calle Mayor 5', \"CódPostal\" = '50001', "
                       "Ciudad = 'Zaragoza', CIF = ' B12345678 ' WHERE IdCliente = 3"));
    EXPECT_TRUE(w->LblMenu[F::Modificar]->isEnabled());
    detalle(4); // 1#B
    // Field indexes used throughout these tests: 0 number, 1 date, 2 client, 3 Base, 4 Suplido, 6
    // IVA, 10 Remesa, 12 series, 13 ACuenta.
    EXPECT_EQ(visto(0), QStringLiteral("1"));
    EXPECT_EQ(visto(12), QStringLiteral("B"));
    EXPECT_EQ(visto(1), QStringLiteral("07/03/2024"));
    EXPECT_EQ(visto(2), QStringLiteral("3"));
    EXPECT_EQ(visto(3), QStringLiteral("1.000"));
    EXPECT_EQ(w->lblCliente[0]->text(), QStringLiteral("zapatería ñandú"));
    EXPECT_EQ(w->lblCliente[1]->text(), QStringLiteral("Calle Mayor 5"));
    EXPECT_EQ(w->lblCliente[2]->text(), QStringLiteral("50001 Zaragoza"));
    EXPECT_EQ(w->lblCliente[3]->text(), QStringLiteral("B12345678"));
    EXPECT_EQ(w->chkcobrada->checkState(), Qt::Unchecked);
    // Filling the fields from the database must not count as a change.
    EXPECT_FALSE(grabar());
    EXPECT_TRUE(w->Velnod1[3]->hasFocus());
    // On a stored invoice the number, date, client and series are locked.
    for (int i : {0, 1, 2, 12})
        EXPECT_FALSE(w->Velnod1[size_t(i)]->isEnabled()) << i;
    // isHidden() is true for a widget hidden itself, not for one that merely sits on a page out of
    // view.
    EXPECT_TRUE(w->CmdLupaCliente->isHidden());

    detalle(2); // 1#A: the same number in another series
    EXPECT_EQ(visto(12), QStringLiteral("A"));
    EXPECT_EQ(visto(3), QStringLiteral("100"));
    EXPECT_EQ(w->lblCliente[0]->text(), QStringLiteral("García López, Ana"));
    EXPECT_EQ(w->chkcobrada->checkState(), Qt::Checked);
    EXPECT_FALSE(grabar());
}

TEST_F(Registro, AnInvoiceWhoseSeriesIsOneBlankSavesBackIntoItsRow)
{
    detalle(1); // 5#, stored series " "
    EXPECT_EQ(visto(12), QString());
    teclear(3, QStringLiteral("75.5"));
    EXPECT_TRUE(grabar());
    QTest::keyClick(w->Velnod1[4], Qt::Key_F9);
    EXPECT_FALSE(grabar());
    // The brackets make the blank visible. The save has to look for the row under " " as stored,
    // although the field shows nothing.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura, '[' || Serie || ']', Base FROM Facturas2024 WHERE IdFactura = 5")),
              QStringLiteral("5|[ ]|75.5"));
}

TEST_F(Registro, AnotherYearsTabLoadsAndSavesThatYearsTable)
{
    // The year comes first, because detalle() then picks from that year's list.
    w->SSTab1->setCurrentIndex(1);
    detalle(1);
    EXPECT_EQ(visto(3), QStringLiteral("500"));
    teclear(3, QStringLiteral("450"));
    QTest::mouseClick(w->LblMenu[F::Grabar], Qt::LeftButton);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base FROM Facturas2023 WHERE IdFactura = 1")), QStringLiteral("450"));
    // Number 1 exists in both years, and twice in 2024 (series A with 100, B with 1000), so a save
    // into the wrong table would show here.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base FROM Facturas2024 WHERE IdFactura = 1 ORDER BY Serie")),
              QStringLiteral("100\n1000"));
    // Working on another year's tab must not redirect the table name the program shares.
    EXPECT_EQ(billing::TablaFacturas, QStringLiteral("Facturas2024"));
}

TEST_F(Registro, SuppliedExpensesShowWithoutSignAndAreStoredNegative)
{
    billing::BdPrincipal.execute(QStringLiteral("UPDATE Facturas2024 SET Suplido = -30 WHERE IdFactura = 2"));
    detalle(3); // 2#A
    EXPECT_EQ(visto(4), QStringLiteral("30"));
    // Changing an unrelated field forces a save while Suplido shows 30, which must go back as -30.
    teclear(10, QStringLiteral("4"));
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Suplido, Remesa FROM Facturas2024 WHERE IdFactura = 2")),
              QStringLiteral("-30|4"));
    // An amount typed with its sign keeps it on screen and must not be turned into +30 on saving.
    teclear(4, QStringLiteral("-30"));
    EXPECT_EQ(visto(4), QStringLiteral("-30"));
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Suplido FROM Facturas2024 WHERE IdFactura = 2")), QStringLiteral("-30"));
}

TEST_F(Registro, AGreyBoxSavesTheInvoiceAsCollected)
{
    detalle(3); // 2#A, not collected
    EXPECT_FALSE(grabar());
    w->chkcobrada->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(grabar());
    QTest::mouseClick(w->LblMenu[F::Grabar], Qt::LeftButton);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Cobrada FROM Facturas2024 WHERE IdFactura = 2")), QStringLiteral("-1"));
    QTest::mouseClick(w->chkcobrada, Qt::LeftButton);
    QTest::keyClick(w->chkcobrada, Qt::Key_F9);
    // The expected value follows the state the box ended in, so the test does not depend on where
    // a click takes a grey box: unchecked stores 0, the other states -1.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Cobrada FROM Facturas2024 WHERE IdFactura = 2")),
              QString::number(w->chkcobrada->checkState() == Qt::Unchecked ? 0 : -1));
}

TEST_F(Registro, F9SavesOnlyWhileGrabarIsEnabled)
{
    detalle(3);
    // Written behind the window's back, which still holds 250.5. With nothing typed, F9 must leave
    // the 999 alone.
    billing::BdPrincipal.execute(QStringLiteral("UPDATE Facturas2024 SET Base = 999 WHERE IdFactura = 2"));
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base FROM Facturas2024 WHERE IdFactura = 2")), QStringLiteral("999"));
    teclear(13, QStringLiteral("12.25"));
    EXPECT_TRUE(grabar());
    // The invoice another seat changed since it was read is not written over: No keeps what
    // was typed with its mark, Yes shows the stored invoice again.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_TRUE(grabar());
    EXPECT_EQ(visto(13), QStringLiteral("12,25"));
    // IFNULL is needed because NULL <> 12.25 gives NULL in SQL, not 1; this way an empty ACuenta
    // also counts as not saved.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base, IFNULL(ACuenta, 0) <> 12.25 FROM Facturas2024 WHERE IdFactura = 2")),
              QStringLiteral("999|1"));
    // After the No the record still differs from the stored one, so the next F9 asks again. Yes
    // drops the typed amount, which is why it is typed once more below.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_FALSE(grabar());
    teclear(13, QStringLiteral("12.25"));
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_FALSE(grabar());
    // Having reloaded, the window saves over the other seat's row without bringing back the old
    // Base of 250.5.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base, ACuenta FROM Facturas2024 WHERE IdFactura = 2")),
              QStringLiteral("999|12.25"));
    // Back to the list, the list is filled again.
    QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton);
    // Refilling must not lose the selected row.
    EXPECT_EQ(w->ListView1->selectedRow(), 3);
}

TEST_F(Registro, TheIndicatorsCompareTheTypedAmountsWithTheComputedOnes)
{
    // The amounts agree: 16% of 150 is 24, 15% of 150 is 22.5, and 150 + 24 - 22.5 + 30 - 20 =
    // 161.5, with the expenses of -30 added as 30.
    billing::BdPrincipal.execute(
        QStringLiteral("UPDATE Facturas2024 SET Base = 150, Suplido = -30, TipoIVA = 16, IVA = 24, TipoIRPF = 15, "
                       "IRPF = 22.5, ACuenta = 20, \"Líquido\" = 161.5 WHERE IdFactura = 2"));
    detalle(3);
    EXPECT_TRUE(tick(0));
    EXPECT_TRUE(tick(1));
    EXPECT_TRUE(tick(2));
    // One cent too much in the IVA puts out its own indicator and leaves those of the IRPF and the
    // total.
    teclear(6, QStringLiteral("24.01"));
    EXPECT_FALSE(tick(0));
    EXPECT_TRUE(tick(1));
    EXPECT_TRUE(tick(2));
    // The typed amounts are stored as typed.
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    // Saving does not recompute: the IVA goes in as 24.01 beside an unchanged total of 161.5.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IVA, \"Líquido\" FROM Facturas2024 WHERE IdFactura = 2")),
              QStringLiteral("24.01|161.5"));
}

TEST_F(Registro, AnInvoiceOfAClientThatDoesNotExistLoadsAndSaves)
{
    w->SSTab2->setCurrentIndex(3); // April: 3#A of client 99
    detalle(1);
    EXPECT_EQ(w->lblCliente[0]->text(), QStringLiteral("NO EXISTE CLIENTE CON ESE CODIGO"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w->lblCliente[size_t(i)]->text(), QString()) << i;
    teclear(3, QStringLiteral("41"));
    QTest::keyClick(w->Velnod1[4], Qt::Key_F9);
    // The unknown client number must survive the save.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base, IdCliente FROM Facturas2024 WHERE IdFactura = 3")),
              QStringLiteral("41|99"));
}

TEST_F(Registro, ANewRecordWithoutANumberIsRefused)
{
    // A value of its own in ACuenta shows below that the new record takes it over from the invoice
    // on screen.
    billing::BdPrincipal.execute(QStringLiteral("UPDATE Facturas2024 SET ACuenta = 7 WHERE IdFactura = 2"));
    detalle(3);
    w->NuevoRegistro();
    EXPECT_TRUE(w->RegistroNuevo);
    EXPECT_EQ(visto(12), QStringLiteral("A"));
    EXPECT_EQ(visto(13), QStringLiteral("7"));
    EXPECT_EQ(visto(0), QString());
    EXPECT_EQ(visto(3), QString());
    // The date comes from the test clock, not from the invoice shown before.
    EXPECT_EQ(visto(1), QStringLiteral("14/03/2024"));
    // Compared as a number, so the field's formatting does not matter.
    EXPECT_EQ(TextoANumero(w->Velnod1[5]->text()), 16);
    EXPECT_EQ(w->lblCliente[0]->text(), QStringLiteral("NO EXISTE CLIENTE CON ESE CODIGO"));
    // A new record can be saved before anything is typed, so F9 gets as far as the check on the
    // number.
    EXPECT_TRUE(grabar());
    const QString antes = sqlite3(QStringLiteral("SELECT COUNT(*) FROM Facturas2024"));
    test::messageBoxes().expect(QString::fromUtf8(billing::RegistroFactura::kSinNumero));
    QTest::keyClick(w->Velnod1[3], Qt::Key_F9);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM Facturas2024")), antes);
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT COUNT(*) FROM Facturas2024 WHERE IdFactura IS NULL")), QStringLiteral("0"));
    // Showing the list ends the new record; its changes are asked about and dropped.
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbNo);
    QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton);
    EXPECT_FALSE(w->RegistroNuevo);
}

TEST_F(Registro, AFailingSaveIsShownAndSavesNothing)
{
    detalle(3);
    // The trigger makes SQLite abort each UPDATE on the table, so the error arises inside the save
    // itself. It is created after the record is loaded, and reading is not affected.
    billing::BdPrincipal.execute(QStringLiteral(
        "CREATE TRIGGER bloqueo BEFORE UPDATE ON Facturas2024 BEGIN SELECT RAISE(ABORT, 'factura bloqueada'); END"));
    teclear(3, QStringLiteral("1"));
    // No text is given here, because the message is only known in part; its content is checked
    // afterwards.
    test::messageBoxes().answer(ui::vbOK);
    QTest::keyClick(w->Velnod1[4], Qt::Key_F9);
    // Fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(test::messageBoxes().shown().empty());
    EXPECT_TRUE(test::messageBoxes().shown().back().text.contains(QStringLiteral("factura bloqueada")));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    // The change stays pending, so the save can be tried again.
    EXPECT_TRUE(grabar());
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base FROM Facturas2024 WHERE IdFactura = 2")), QStringLiteral("250.5"));
}

// A save answered Yes on leaving the record that does not take place (the invoice changed by
// another seat meanwhile) keeps the record, its change and its mark, and the year and month
// tabs it was shown under.
TEST_F(Registro, LeavingTheRecordWhenItsSaveFailsKeepsItShownWithItsChange)
{
    const QString pregunta = QStringLiteral("¿Desea guardar los cambios?");
    const struct {
        const char *como;
        std::function<void()> salir;
    } casos[] = {
        {"Volver", [this] { QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton); }},
        {"another month", [this] { w->SSTab2->setCurrentIndex(w->SSTab2->currentIndex() - 1); }},
        {"another year", [this] { w->SSTab1->setCurrentIndex(1); }},
    };
    detalle(3);
    const int anio = w->SSTab1->currentIndex(), mes = w->SSTab2->currentIndex();
    teclear(3, QStringLiteral("300.25"));
    // The other seat touches Remesa, not the Base being edited: a difference in another column is
    // enough to stop the save.
    billing::BdPrincipal.execute(QStringLiteral("UPDATE Facturas2024 SET Remesa = 9 WHERE IdFactura = 2"));
    // The amount is typed once for the three cases. Each one has to leave the record as it found
    // it, or the next would have no change to ask about.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        test::messageBoxes().expect(pregunta, ui::vbYes);
        // Boxes are scripted in the order they appear: Yes to saving, then No to reloading the
        // stored invoice.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        c.salir();
        EXPECT_EQ(w->sTab->currentIndex(), F::PestanaDetalle);
        EXPECT_EQ(w->SSTab1->currentIndex(), anio);
        EXPECT_EQ(w->SSTab2->currentIndex(), mes);
        EXPECT_TRUE(grabar());
        EXPECT_EQ(visto(3), QStringLiteral("300,25"));
    }
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Base, Remesa FROM Facturas2024 WHERE IdFactura = 2")),
              QStringLiteral("250.5|9"));
}

// Leaving the record with a changed amount asks first: by "Volver a lista de facturas" and by a
// change of month; Yes saves, No drops the change.
TEST_F(Registro, LeavingTheRecordWithUnsavedChangesAsksWhetherToSaveThem)
{
    const QString pregunta = QStringLiteral("¿Desea guardar los cambios?");
    const QString base = QStringLiteral("SELECT Base FROM Facturas2024 WHERE IdFactura = 2");
    const QString antes = sqlite3(base);
    const struct {
        const char *como;
        ui::MsgBoxResult respuesta;
        std::function<void()> salir;
    } casos[] = {
        {"Volver, No", ui::vbNo, [this] { QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton); }},
        {"another month, No", ui::vbNo, [this] { w->SSTab2->setCurrentIndex(w->SSTab2->currentIndex() - 1); }},
        {"Volver, Yes", ui::vbYes, [this] { QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        // Back to March, since the month case ends on February, where row 3 would be another
        // invoice or none.
        w->SSTab2->setCurrentIndex(2);
        detalle(3);
        teclear(3, QStringLiteral("300.25"));
        // Without a pending change no question would appear and the rest of the case would mean
        // nothing.
        ASSERT_TRUE(grabar());
        test::messageBoxes().expect(pregunta, c.respuesta);
        c.salir();
        EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
        // Leaving the record offers no Cancel, unlike ending the program.
        EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
        EXPECT_EQ(sqlite3(base), c.respuesta == ui::vbYes ? QStringLiteral("300.25") : antes);
    }
    // Nothing changed: nothing is asked.
    detalle(3);
    QTest::mouseClick(w->LblMenu[F::VolverALista], Qt::LeftButton);
    EXPECT_EQ(w->sTab->currentIndex(), F::PestanaLista);
}

// Ending the program with a changed record: after the confirmation the window's changes are
// asked about; Cancel keeps the program running, No ends it without them, Yes saves them.
TEST_F(Registro, EndingTheProgramAsksAboutTheRecordsUnsavedChanges)
{
    const QString base = QStringLiteral("SELECT Base FROM Facturas2024 WHERE IdFactura = 2");
    const QString antes = sqlite3(base);
    detalle(3);
    teclear(3, QStringLiteral("300.25"));
    // The exits are recorded, not carried out, so the same window serves all three answers. Yes
    // comes last: it clears the change that Cancel and No must leave pending.
    for (ui::MsgBoxResult respuesta : {ui::vbCancel, ui::vbNo, ui::vbYes}) {
        SCOPED_TRACE(respuesta);
        // Forgets the exit of the previous round, so that exited() speaks for this one.
        test::exits().codes.clear();
        test::messageBoxes().expect(QStringLiteral("¿Confirma que desea abandonar la aplicación?"), ui::vbOK);
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), respuesta);
        principal->close();
        // The last box shown is the window's question, which follows the confirmation.
        EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNoCancel);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Facturas emitidas"));
        EXPECT_EQ(test::exits().exited(), respuesta != ui::vbCancel);
        EXPECT_EQ(sqlite3(base), respuesta == ui::vbYes ? QStringLiteral("300.25") : antes);
    }
    // Saved: nothing more to ask.
    test::exits().codes.clear();
    test::messageBoxes().expect(QStringLiteral("¿Confirma que desea abandonar la aplicación?"), ui::vbOK);
    principal->close();
    EXPECT_TRUE(test::exits().exited());
}

} // namespace
