// The fee conversion window over a real SQLite file, driven by keys and clicks and checked
// with sqlite3: the operations on a range of active or all clients as a table of cases, the
// exact ten-thousandths of a division, the range corrections, the question, the refused
// factors and an amount out of range leaving every fee as it was.
#include "billing/fees/windows/frmconvertirhonorarios.h"
#include "platform/text/strings.h"

#include "control/windows/velnod.h"
#include "tests/billing/fees/basehonorarios.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using billing::frmConvertirHonorarios;

const QString kFinalizado = QStringLiteral("Proceso finalizado");

// The tests share one window pointer, w, and one small set of fees. They act through the window's
// own controls and read the outcome from the database, so a value that is merely displayed cannot
// make a test pass.
class ConvertirHonorarios : public test::BaseHonorarios {
protected:
    ConvertirHonorarios() : BaseHonorarios({"CLIENTES", "HONORARIOS"}) {}
    void SetUp() override
    {
        BaseHonorarios::SetUp();
        datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Cese) VALUES (1, 'Ana', NULL), "
                             "(2, 'Cesado', '2023-05-01'), (50, 'Carlos', NULL);"));
        honorariosDeCien();
    }
    void TearDown() override
    {
        // The window goes first, so that its destructor runs while the base's set-up is still in
        // place.
        w.reset();
        BaseHonorarios::TearDown();
    }
    // Puts the four fees back at their starting amounts. The NULL amount of client 50 is there to
    // show that no operation turns a missing amount into a number. SetUp calls this once, and the
    // table of cases calls it again before each case.
    static void honorariosDeCien()
    {
        datos(QStringLiteral("DELETE FROM HONORARIOS; INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) "
                             "VALUES (1, 3, 'M', 100), (2, 3, 'M', 100), (50, 3, 'M', 100), (50, 4, 'M', NULL);"));
    }
    void abrir()
    {
        // The new window is built before the assignment destroys the one w held, so a repeated
        // call replaces the window and, for a moment, both exist.
        w = std::make_unique<frmConvertirHonorarios>();
        w->show();
        QCoreApplication::processEvents();
    }
    // Types into a range field and leaves it.
    void rango(int indice, const QString &texto)
    {
        QLineEdit *t = w->Text[size_t(indice)];
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        // Delete on the selection empties the field even when texto is empty, a case in which
        // keyClicks sends no key at all.
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, texto);
        // Moving the focus away is what triggers the correction of the field, so the value must be
        // read after this step.
        w->cmdCancelar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void factor(const QString &texto)
    {
        w->Velnod1->setFocus(Qt::TabFocusReason);
        // The cursor goes to the start and the deletions then run to the right, which clears a
        // factor typed by an earlier call before the new one goes in.
        QTest::keyClick(w->Velnod1, Qt::Key_Home);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(w->Velnod1, Qt::Key_Delete);
        QTest::keyClicks(w->Velnod1, texto);
        w->cmdCancelar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QString importes() const
    {
        // Gives one "client:amount" item per fee, in order of insertion. The ifnull is needed
        // because joining NULL with || gives NULL, and group_concat would then drop the fee
        // without a trace.
        return sqlite(QStringLiteral("SELECT group_concat(IdCliente || ':' || ifnull(Importe, 'null'), ' ') FROM "
                                     "(SELECT * FROM HONORARIOS ORDER BY rowid)"));
    }
    std::unique_ptr<frmConvertirHonorarios> w;
};

// Client 2 has a leaving date, so it changes only in the cases that take all clients. Subtracting
// 150 from 100 gives -50 for clients 1 and 50 and leaves client 2 at 100. Dividing 100 by 3 is
// stored as 33.3333, cut to four decimals.
TEST_F(ConvertirHonorarios, ChangesTheFeesOfTheRangeAsTheOperationSays)
{
    const struct {
        const char *caso;
        int operacion; // Option2 index
        const char *factor;
        bool todos;
        // The order of typing matters. Leaving the upper field raises it to the lower one when it
        // is smaller, so typing 50 first and then 10 would give 50 to 50 and select client 50.
        // With 10 typed first the range stays 50 to 10 and selects nobody.
        const char *hasta; // typed before "Desde código"
        const char *desde;
        const char *resultado;
    } casos[] = {
        {"multiply, active only", 0, "1.05", false, "999999", "1", "1:105 2:100 50:105 50:null"},
        {"multiply, all", 0, "1.05", true, "999999", "1", "1:105 2:105 50:105 50:null"},
        {"divide to ten-thousandths", 1, "3", true, "999999", "1", "1:33.3333 2:33.3333 50:33.3333 50:null"},
        {"subtract below zero", 3, "150", false, "999999", "1", "1:-50 2:100 50:-50 50:null"},
        {"add within the range", 2, "2.5", true, "10", "1", "1:102.5 2:102.5 50:100 50:null"},
        {"an empty end becomes 999999", 2, "1", true, "", "2", "1:100 2:101 50:101 50:null"},
        {"desde over hasta selects none", 0, "2", true, "10", "50", "1:100 2:100 50:100 50:null"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Without this reset the cases would build on each other: the second multiplication would
        // start from 105 and not from 100.
        honorariosDeCien();
        abrir();
        rango(1, QString::fromUtf8(c.hasta));
        rango(0, QString::fromUtf8(c.desde));
        w->Option2[size_t(c.operacion)]->click();
        w->Option1[c.todos ? 1 : 0]->click();
        factor(QString::fromUtf8(c.factor));
        // The question is answered here without a check of its wording, which the next test
        // covers. The closing message has to follow it.
        test::messageBoxes().answer(ui::vbOK);
        test::messageBoxes().expect(kFinalizado);
        w->cmdAceptar->click();
        EXPECT_EQ(importes(), QString::fromUtf8(c.resultado));
    }
}

// Four operations are asked for in the same window and cancelled one after the other. The amounts
// are compared once at the end, which is enough because a change made by one of them would still
// show there.
TEST_F(ConvertirHonorarios, TheQuestionNamesTheOperationAndCancelChangesNothing)
{
    abrir();
    EXPECT_EQ(w->Text[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Text[1]->text(), QStringLiteral("999999"));
    factor(QStringLiteral("1.05"));
    // The factor as the control shows it, without the blanks that align it in the field.
    const QString visto = text::trim(w->Velnod1->VisualText());
    const struct {
        int operacion;
        QString descripcion;
    } casos[] = {
        {0, QStringLiteral("multiplicará los honorarios actuales por ") + visto},
        {1, QStringLiteral("dividirá los honorarios actuales por ") + visto},
        {2, QStringLiteral("sumará ") + visto + QStringLiteral(" a los honorarios actuales")},
        {3, QStringLiteral("restará ") + visto + QStringLiteral(" a los honorarios actuales")},
    };
    for (const auto &c : casos) {
        w->Option2[size_t(c.operacion)]->click();
        // The opening of the question is common to the four operations. Only the ending differs,
        // and it repeats the factor as the control displays it.
        test::messageBoxes().expect(QStringLiteral("Va a proceder a la actualización de la tabla de honorarios para los "
                                                   "clientes seleccionados\nEl proceso que afectará a varios registros ")
                                        + c.descripcion,
                                    ui::vbCancel);
        w->cmdAceptar->click();
    }
    const ui::MessageBoxRequest &pregunta = test::messageBoxes().shown().back();
    EXPECT_EQ(pregunta.title, QStringLiteral("Actualización de honorarios"));
    EXPECT_EQ(importes(), QStringLiteral("1:100 2:100 50:100 50:null"));
}

// The cases run in order on one window and the last depends on the fourth: that one leaves 50 in
// the lower field, and this is why 10 in the upper field is raised to 50.
TEST_F(ConvertirHonorarios, LeavingTheRangeFieldsCorrectsThem)
{
    abrir();
    const struct {
        int indice;
        const char *tecleado;
        const char *queda;
    } casos[] = {
        {0, "0", "1"}, {0, "", "1"}, {0, "abc", "1"}, {0, "50", "50"}, {1, "", "999999"}, {1, "10", "50"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.indice) + c.tecleado);
        rango(c.indice, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(w->Text[size_t(c.indice)]->text(), QString::fromUtf8(c.queda));
    }
}

// Three attempts are made in one window: no factor typed, a division by 0, and 900000000000000
// times 100. The first two are refused with a message before the question is asked.
TEST_F(ConvertirHonorarios, NoFactorAZeroDivisorAndAnOverflowChangeNothing)
{
    datos(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) VALUES "
                         "(50, 5, 'M', 900000000000000);"));
    const QString antes = importes();
    abrir();
    test::messageBoxes().expect(QStringLiteral("Indique el factor de conversión."));
    w->cmdAceptar->click();
    w->Option2[1]->click();
    factor(QStringLiteral("0"));
    test::messageBoxes().expect(QStringLiteral("No se puede dividir por cero."));
    w->cmdAceptar->click();
    w->Option2[0]->click();
    factor(QStringLiteral("100"));
    // Two boxes are answered: the question, and then the message that reports the failure.
    test::messageBoxes().answer(ui::vbOK);
    test::messageBoxes().answer(ui::vbOK);
    w->cmdAceptar->click();
    EXPECT_TRUE(test::messageBoxes().texts().last().endsWith(QStringLiteral("[6]")))
        << test::messageBoxes().texts().last().toStdString();
    // The fees of 100 could have become 10000 without trouble. That they are unchanged shows that
    // the overflow of one fee undoes the whole operation.
    EXPECT_EQ(importes(), antes);
}

} // namespace
