// The mass fee window over a real SQLite file, driven by keys and clicks and checked with
// sqlite3: the client lists, the creation writing over the first fee of the concept and
// keeping its key, the deletion of every fee of the concept, the checks cleared by a tab
// change, the selection menu on the tab shown, the accrual month, the refusals before
// anything is written, and a failure on one client rolling all back.
#include "billing/fees/windows/frmhonorariomasivo.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "tests/billing/fees/basehonorarios.h"
#include "tests/support/modal.h"
#include "tests/support/scriptedpickers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using billing::FrmHonorarioMasivo;

const QString kCrear = QStringLiteral("¿Desea crear el honorario indicado en todas las empresas seleccionadas?");
const QString kEliminar = QStringLiteral("¿Desea eliminar el honorario indicado en todas las empresas seleccionadas?");
const QString kConcluido = QStringLiteral("Proceso concluido");

// Tests fill in the window's two tabs, one for adding fees and one for deleting them, queue the
// answers to the message boxes before the click that raises them, and then compare the fee table
// with what it held before.
class HonorarioMasivo : public test::BaseHonorarios {
protected:
    HonorarioMasivo() : BaseHonorarios({"CLIENTES", "HONORARIOS", "CONCEPTOS"}) {}
    void SetUp() override
    {
        BaseHonorarios::SetUp();
        // The rows are chosen for their differences: a client without a name, one with a six-digit
        // code and a leaving date, two fees of concept 3 for client 1 of which the first has a
        // key, and for client 42 a fee of another concept.
        datos(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre, Cese) VALUES (1, 'Ana', NULL), (4, NULL, NULL), "
            "(42, 'Berta', NULL), (123456, 'Carlos', '2023-05-01');"
            "INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas');"
            "INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, CLAVE) VALUES "
            "(1, 3, 'M', 10, 0, 'NOMINAS'), (1, 3, 'A', 20, 0, NULL), (42, 8, 'T', 30, 0, NULL);"));
    }
    void TearDown() override
    {
        // The window is destroyed ahead of the base's own clean-up, while what the base prepared
        // still exists.
        w.reset();
        BaseHonorarios::TearDown();
    }
    void abrir()
    {
        w = std::make_unique<FrmHonorarioMasivo>();
        w->show();
        QCoreApplication::processEvents();
    }
    // Selecting the old content first makes the typed text replace it. An empty texto would send
    // no key and leave the field as it was.
    static void escribir(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }
    // Rows count from 1, so with the seeded clients {1, 3} means clients 1 and 42.
    static void marcar(billing::ListView *lista, std::initializer_list<int> filas)
    {
        for (int f : filas)
            lista->setChecked(f, true);
    }
    // Gives the client codes of the checked rows as the list displays them, with their leading
    // zeros.
    static QStringList marcas(const billing::ListView *lista)
    {
        QStringList r;
        for (int i = 1; i <= lista->rows(); ++i)
            if (lista->isChecked(i))
                r << lista->rowText(i);
        return r;
    }
    // Gives one line per fee in order of insertion. A fee that is written over therefore keeps its
    // place, and a new one appears at the end.
    QString honorarios() const
    {
        return sqlite(QStringLiteral("SELECT IdCliente || '|' || IdConcepto || '|' || Devengo || '|' || Importe || '|' || "
                                     "Suplido || '|' || ifnull(CLAVE, 'null') FROM HONORARIOS ORDER BY rowid"));
    }
    std::unique_ptr<FrmHonorarioMasivo> w;
};

// The client with a leaving date is listed like the others, a NULL name appears as an empty text,
// and the code 123456 is not cut to five digits.
TEST_F(HonorarioMasivo, BothListsHoldEveryClientWithFiveDigitsAtLeast)
{
    abrir();
    EXPECT_EQ(w->SSTab1->currentIndex(), FrmHonorarioMasivo::kAnadir);
    for (billing::ListView *lista : {w->lvClientes, w->ListView1}) {
        // The second list belongs to the deletion tab, so that tab is brought forward before its
        // rows are read.
        if (lista == w->ListView1)
            w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
        QStringList filas;
        for (int i = 1; i <= lista->rows(); ++i)
            filas << lista->rowText(i) + u'|' + lista->subItem(i, 1);
        EXPECT_EQ(filas, QStringList({"00001|Ana", "00004|", "00042|Berta", "123456|Carlos"}));
    }
}

// Client 1 has two fees of concept 3. The first takes the new accrual, amount and mark and keeps
// the key NOMINAS, while the second stays at 20. Client 42 has none of that concept, so it gets a
// new fee at the end, without a key.
TEST_F(HonorarioMasivo, CreationWritesOverTheFirstFeeOfTheConceptKeepingItsKeyAndAddsTheOthers)
{
    abrir();
    escribir(w->TxtConcepto, QStringLiteral("3"));
    // The point separates thousands and the comma decimals, so this is stored as 1234.56.
    escribir(w->txtImporte, QStringLiteral("1.234,56"));
    w->Check5->click();
    w->Option[2]->click(); // "Trimestral"
    marcar(w->lvClientes, {1, 3});
    test::messageBoxes().expect(kCrear, ui::vbYes);
    test::messageBoxes().expect(kConcluido);
    w->cmdAceptar->click();
    EXPECT_EQ(honorarios(), QStringLiteral("1|3|T|1234.56|-1|NOMINAS\n1|3|A|20|0|null\n42|8|T|30|0|null\n"
                                           "42|3|T|1234.56|-1|null"));
    // The second half of the test relies on this: with the checks and the concept still in place,
    // nothing but the answer "No" keeps the amount 5 out of the table.
    EXPECT_EQ(marcas(w->lvClientes), QStringList({"00001", "00042"})) << "applying keeps the checks";
    // "No" changes nothing.
    escribir(w->txtImporte, QStringLiteral("5"));
    test::messageBoxes().expect(kCrear, ui::vbNo);
    w->cmdAceptar->click();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM HONORARIOS WHERE Importe = 5")), QStringLiteral("0"));
}

TEST_F(HonorarioMasivo, TheMonthOptionRefillsTheMonthsAndNamesTheMonthPicked)
{
    // The clock is set before the window opens because the option proposes the current month, here
    // October.
    test::clock().current = QDateTime(QDate(2026, 10, 5), QTime(9, 0));
    abrir();
    w->Option[6]->click();
    EXPECT_TRUE(w->Combo1->isVisible());
    EXPECT_EQ(w->Option[6]->text(), QStringLiteral("Octubre"));
    // The list of months counts from 0, so index 2 is March. The fee saved further down holds the
    // month as 3.
    w->Combo1->setCurrentIndex(2);
    EXPECT_EQ(w->Option[6]->text(), QStringLiteral("Marzo"));
    // A new click on the option starts again from the current month.
    w->Option[6]->click();
    EXPECT_EQ(w->Option[6]->text(), QStringLiteral("Octubre"));
    // The click on the option has just put October back, so March has to be picked again before
    // saving.
    w->Combo1->setCurrentIndex(2);
    escribir(w->TxtConcepto, QStringLiteral("9"));
    marcar(w->lvClientes, {2});
    test::messageBoxes().expect(kCrear, ui::vbYes);
    test::messageBoxes().expect(kConcluido);
    w->cmdAceptar->click();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Devengo || '|' || Importe FROM HONORARIOS WHERE IdCliente = 4")),
              QStringLiteral("3|0")) << "an empty amount is 0";
    // Choosing another accrual hides the months and gives the option its general caption again.
    w->Option[0]->click();
    EXPECT_FALSE(w->Combo1->isVisible());
    EXPECT_EQ(w->Option[6]->text(), QStringLiteral("En un mes"));
}

// Creation touches just the first fee of a concept, but deletion takes both fees of client 1.
// Client 42 is checked too and keeps its fee, because that one is of concept 8.
TEST_F(HonorarioMasivo, DeletionRemovesEveryFeeOfTheConceptOfTheCheckedClients)
{
    abrir();
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    escribir(w->Text1, QStringLiteral("3"));
    marcar(w->ListView1, {1, 3});
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    test::messageBoxes().expect(kConcluido);
    w->Command2->click();
    EXPECT_EQ(honorarios(), QStringLiteral("42|8|T|30|0|null"));
}

TEST_F(HonorarioMasivo, EnteringATabClearsItsChecksAndTheMenuActsOnTheTabShown)
{
    abrir();
    marcar(w->lvClientes, {1, 2});
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    QTest::mouseClick(w->ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->mnu_popup->isVisible());
    // The menu is closed by hand because the test triggers its actions directly instead of
    // clicking them in the open menu.
    w->mnu_popup->hide();
    w->mnu_seleccionar_todo->trigger();
    EXPECT_EQ(marcas(w->ListView1), QStringList({"00001", "00004", "00042", "123456"}));
    // With row 2 the one left unchecked, inverting the selection must leave exactly that row
    // checked, which tells an inversion from a plain clearing.
    w->ListView1->setChecked(2, false);
    w->mnu_invertir_seleccion->trigger();
    EXPECT_EQ(marcas(w->ListView1), QStringList({"00004"}));
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kAnadir);
    EXPECT_EQ(marcas(w->lvClientes), QStringList()) << "refilled on entering its tab";
    w->mnu_seleccionar_todo->trigger();
    w->mnu_deseleccionar_todo->trigger();
    EXPECT_EQ(marcas(w->lvClientes), QStringList());
    // This list was left with 00004 checked, so finding it empty on return shows that the clearing
    // works in both directions.
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    EXPECT_EQ(marcas(w->ListView1), QStringList());
}

// One client is checked beforehand, so the refusals are about the values and not about an empty
// selection. 40000 is over the highest concept code, "1.23,5" has a thousands group of two digits,
// and the last amount is well formed but too large.
TEST_F(HonorarioMasivo, WhatTheColumnsCannotHoldIsRefusedBeforeTheQuestion)
{
    abrir();
    marcar(w->lvClientes, {1});
    const struct {
        const char *concepto;
        const char *importe;
        const char *mensaje;
    } casos[] = {
        {"40000", "1", "El código de concepto debe estar entre -32768 y 32767."},
        {"3", "1.23,5", "El importe introducido no es válido."},
        {"3", "9.999.999.999.999.999,00", "El importe introducido excede el máximo admitido."},
    };
    const QString antes = honorarios();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.concepto + std::string(" ") + c.importe);
        escribir(w->TxtConcepto, QString::fromUtf8(c.concepto));
        escribir(w->txtImporte, QString::fromUtf8(c.importe));
        test::messageBoxes().expect(QString::fromUtf8(c.mensaje));
        w->cmdAceptar->click();
        EXPECT_EQ(honorarios(), antes);
    }
    // The deletion tab makes the same check of the code, tried here below the lower limit.
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    marcar(w->ListView1, {1});
    escribir(w->Text1, QStringLiteral("-40000"));
    test::messageBoxes().expect(QStringLiteral("El código de concepto debe estar entre -32768 y 32767."));
    w->Command2->click();
    EXPECT_EQ(honorarios(), antes);
}

TEST_F(HonorarioMasivo, AFailureOnOneClientLeavesEveryClientAsItWas)
{
    // The triggers stop client 42 alone. It has no fee of concept 3, so creation has to insert one
    // and fails there, while the new fees of clients 1 and 4 meet no obstacle.
    datos(QStringLiteral("CREATE TRIGGER bloqueo_insert BEFORE INSERT ON HONORARIOS WHEN NEW.IdCliente = 42 "
                         "BEGIN SELECT RAISE(ABORT, 'cliente bloqueado'); END;"
                         "CREATE TRIGGER bloqueo_delete BEFORE DELETE ON HONORARIOS WHEN OLD.IdCliente = 42 "
                         "BEGIN SELECT RAISE(ABORT, 'cliente bloqueado'); END;"));
    const QString antes = honorarios();
    abrir();
    escribir(w->TxtConcepto, QStringLiteral("3"));
    escribir(w->txtImporte, QStringLiteral("7"));
    // Rows 1, 2 and 3 are clients 1, 4 and 42, so the client that fails comes last in the list.
    marcar(w->lvClientes, {1, 2, 3});
    test::messageBoxes().expect(kCrear, ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    w->cmdAceptar->click();
    EXPECT_EQ(honorarios(), antes);
    // The failure as the database layer describes it, with its number.
    const QString fallo = test::messageBoxes().texts().last();
    // RAISE(ABORT) makes SQLite report a constraint failure, whose result code is 19.
    EXPECT_TRUE(fallo.contains(QStringLiteral("cliente bloqueado")) && fallo.endsWith(QStringLiteral(" [19]")))
        << fallo.toStdString();

    datos(QStringLiteral("DROP TRIGGER bloqueo_insert;"
                         "INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) VALUES (42, 3, 'M', 1);"));
    // The comparison for the deletion needs a new starting point, since client 42 now has a fee of
    // concept 3. Without that fee the deletion would find nothing of this client and the remaining
    // trigger would not fire.
    const QString conCuarenta = honorarios();
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    escribir(w->Text1, QStringLiteral("3"));
    marcar(w->ListView1, {1, 2, 3});
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    w->Command2->click();
    EXPECT_EQ(honorarios(), conCuarenta);
}

TEST_F(HonorarioMasivo, WithoutClientsNeitherActionRuns)
{
    // The clients are removed before the window opens, so both lists start empty. No concept is
    // typed either, and still the message is the one about the clients.
    datos(QStringLiteral("DELETE FROM CLIENTES;"));
    abrir();
    const QString sinClientes = QStringLiteral("No tiene clientes creados, no se puede utilizar la función");
    test::messageBoxes().expect(sinClientes);
    w->cmdAceptar->click();
    w->SSTab1->setCurrentIndex(FrmHonorarioMasivo::kEliminar);
    test::messageBoxes().expect(sinClientes);
    w->Command2->click();
}

// Each tab has its own button, code field and text label. The choice is scripted anew before each
// of the two clicks, and both the code and its text must arrive in the fields of the tab
// concerned.
TEST_F(HonorarioMasivo, ThePickerFillsTheConceptAndItsText)
{
    auto *pickers = test::installScriptedPickers();
    abrir();
    pickers->choose(QStringLiteral("3"), QStringLiteral("Nóminas"));
    w->CmdConcepto->click();
    EXPECT_EQ(w->TxtConcepto->text(), QStringLiteral("3"));
    EXPECT_EQ(w->LblCon->text(), QStringLiteral("Nóminas"));
    pickers->choose(QStringLiteral("3"), QStringLiteral("Nóminas"));
    w->Command3->click();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Label8->text(), QStringLiteral("Nóminas"));
}

TEST_F(HonorarioMasivo, TheMenuCommandShowsTheWindowModally)
{
    // The window is opened by name further down, and this registration is what makes that name
    // known.
    billing::RegistrarDatosFacturacion();
    bool mostrada = false;
    // The hook has to be in place before the window opens, because a modal call does not return
    // until the window is closed. It closes the window from inside through its cancel button, and
    // mostrada proves that it ran. The cast relies on the name given here.
    test::whenModal(QStringLiteral("FrmHonorarioMasivo"), [&](QWidget *v) {
        mostrada = true;
        static_cast<FrmHonorarioMasivo *>(v)->cmdCancelar->click();
    });
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmHonorarioMasivo"), billing::Apertura::Modal, nullptr));
    EXPECT_TRUE(mostrada);
}

} // namespace
