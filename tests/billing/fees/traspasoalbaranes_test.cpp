// The delivery notes of a year's table and the carry-over of the previous year's unbilled notes
// over a real SQLite file, checked with sqlite3: counts and filters without fee lines, the
// proposed number, the two forms of the carry-over, and a failure that leaves both tables as
// they were.
#include "billing/fees/albaranescliente.h"
#include "billing/fees/traspasoalbaranes.h"

#include "tests/billing/fees/basehonorarios.h"
#include "tests/support/dbtables.h"

namespace {

using billing::AlbaranesCliente;
using billing::FormaTraspaso;

// The expected texts name 2025 and 2026 because SetUp chooses the 2026 table and the notes come
// from the year before it. A test that chooses another table must spell out its own text.
const QString kNada2025 = QStringLiteral("No existen albaranes pendientes de facturar en el ejercicio 2025");
const QString kTodos = QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar del ejercicio 2025 "
                                      "al ejercicio 2026\n¿confirma la acción?");
const QString kCliente = QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar de este cliente "
                                        "del ejercicio 2025 al ejercicio 2026\n¿confirma la acción?");

// Three years are created: 2026 receives the notes, 2025 supplies them, and 2024 serves as an
// empty table or as the source when 2025 receives.
class Albaranes : public test::BaseHonorarios {
protected:
    Albaranes() : BaseHonorarios({"CLIENTES", "ALBARANES2024", "ALBARANES2025", "ALBARANES2026"}) {}
    void SetUp() override
    {
        BaseHonorarios::SetUp();
        // TablaAlbaranes is shared by the whole program and decides the year the notes move into.
        // It is set before each test because one of them changes it.
        billing::TablaAlbaranes = QStringLiteral("Albaranes2026");
    }
    // A note of `anio`: number, client, text, amount, invoiced, type.
    static void nota(int anio, int numero, int cliente, const char *texto, const char *importe, bool facturado,
                     const char *tipo = nullptr)
    {
        // The first arg() fills both %1, the table's year and the year of the date, so a note is
        // dated 30 June of its own table. The second fills %2, giving ORDEN "o3" for note 3; that
        // mark stays with a note when its number changes and shows where a moved row came from.
        // Invoiced notes get invoice 77, others 0, and a missing tipo is stored as NULL.
        billing::BdPrincipal.execute(
            QStringLiteral("INSERT INTO ALBARANES%1 (IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Facturado, "
                           "IdFactura, Tipo, ORDEN) VALUES (?, ?, '%1-06-30', ?, ?, -1, ?, ?, ?, 'o%2')")
                .arg(anio)
                .arg(numero),
            {numero, cliente, texto, QString::fromUtf8(importe).toDouble(), facturado, facturado ? 77 : 0,
             tipo ? db::Value(tipo) : db::Value()});
    }
    QString tabla(int anio) const
    {
        // IFNULL is needed because a single NULL would make the whole joined row NULL. The flags
        // print as 0 or -1, so an invoiced note ends in "-1|77" before its type and ORDEN.
        return sqlite(QStringLiteral("SELECT IdAlbaran || '|' || IdCliente || '|' || Fecha || '|' || Texto || '|' || "
                                     "Importe || '|' || Suplido || '|' || Facturado || '|' || IdFactura || '|' || "
                                     "IFNULL(Tipo, 'null') || '|' || ORDEN FROM ALBARANES%1 ORDER BY IdAlbaran")
                          .arg(anio));
    }
};

// Type H marks the fee lines. Note 3, with type X, is still an ordinary note, so it is the H that
// is left out and not every typed row.
TEST_F(Albaranes, TheListAndCountsLeaveFeeLinesOut)
{
    nota(2026, 1, 5, "Uno", "10", false);
    nota(2026, 2, 5, "Cuota", "30", false, "H");
    nota(2026, 3, 5, "Tres", "20", true, "X");
    nota(2026, 4, 6, "Otro", "40", false);
    nota(2026, 9, 6, "Cuota", "30", true, "H");
    const QString t = QStringLiteral("Albaranes2026");
    // The first flag drops the restriction to the client, adding note 4 of client 6. The second
    // keeps invoiced notes out of the list, so note 3 disappears, but Contar does not apply it:
    // the count stays at 2 for client 5 and 3 for all.
    const struct {
        billing::FiltroAlbaranes filtro;
        int contados;
        const char *numeros;
    } casos[] = {{{5, false, false}, 2, "1\n3"},
                 {{5, false, true}, 2, "1"},
                 {{5, true, false}, 3, "1\n3\n4"},
                 {{5, true, true}, 3, "1\n4"}};
    for (const auto &c : casos) {
        EXPECT_EQ(AlbaranesCliente::Contar(t, c.filtro), c.contados);
        // The replacements cut the SELECT's columns down to the note number, so that the output
        // can be compared with a plain list. They depend on the exact column text of SelectLista
        // and must change with it.
        EXPECT_EQ(sqlite(AlbaranesCliente::SelectLista(t, c.filtro).replace(QStringLiteral("SELECT IdAlbaran, "),
                                                                               QStringLiteral("SELECT "))
                             .replace(QStringLiteral(", Fecha, Texto, Importe, Facturado"), QString())),
                  QString::fromUtf8(c.numeros));
    }
    EXPECT_EQ(AlbaranesCliente::NumeroPropuesto(t), 10) << "fee lines count for the number";
    // An empty table starts at 1.
    EXPECT_EQ(AlbaranesCliente::NumeroPropuesto(QStringLiteral("Albaranes2024")), 1);
    // A table name cannot be bound as a parameter and has to go into the SQL text, so a name that
    // is not of the expected form raises an error.
    EXPECT_THROW(AlbaranesCliente::SelectLista(QStringLiteral("x; DROP TABLE CLIENTES"), {}), db::Error);
    EXPECT_EQ(AlbaranesCliente::NombreTabla(2026), QStringLiteral("Albaranes2026"));
    // A year of two digits gives no table name, and a name without a year gives 0. The year is
    // found whatever the case of the name.
    EXPECT_EQ(AlbaranesCliente::NombreTabla(26), QString());
    EXPECT_EQ(AlbaranesCliente::AnioDeTabla(QStringLiteral("ALBARANES2025")), 2025);
    EXPECT_EQ(AlbaranesCliente::AnioDeTabla(QStringLiteral("Albaranes")), 0);
}

// A pending fee line alone does not start a carry-over: the user is told that nothing is pending,
// no confirmation is asked and both tables stay as they are.
TEST_F(Albaranes, OnlyFeeLinesPendingMoveNothing)
{
    nota(2025, 1, 5, "Cuota", "30", false, "H");
    nota(2025, 2, 5, "Facturado", "10", true);
    const QString antes = tabla(2025);
    // Each expected box is announced before the call, because the box is answered while the call
    // is running.
    test::messageBoxes().expect(kNada2025);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 0);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    test::messageBoxes().expect(kNada2025);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::Cliente, 5), 0);
    EXPECT_EQ(tabla(2025), antes);
    EXPECT_EQ(tabla(2026), QString());
}

TEST_F(Albaranes, AllClientsMoveTypedNotesAndFeeLinesDatedTheFirstOfJanuary)
{
    // This note is already in 2026, so the moved ones must be numbered after it, 41 and 42,
    // instead of keeping 3 and 4.
    nota(2026, 40, 1, "Ya en 2026", "1", false);
    nota(2025, 3, 5, "Pendiente", "12.5", false);
    nota(2025, 4, 6, "Cuota", "30", false, "H");
    nota(2025, 5, 6, "Facturado", "10", true);
    // Answering No returns 0. That nothing moved is seen below, where the second call still finds
    // both notes.
    test::messageBoxes().expect(kTodos, ui::vbNo);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 0);
    EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbQuestion);
    // Two boxes are expected in this order: the confirmation, then the result with the number of
    // notes moved.
    test::messageBoxes().expect(kTodos, ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se han movido 2 albaranes pendientes del ejercicio 2025 al ejercicio 2026"));
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 2);
    // Only the number and the date are new. Client, text, amount, type and ORDEN are carried over;
    // o3 and o4 show that the notes moved in the order of their old numbers. The fee line goes
    // along here because an ordinary note was pending too.
    EXPECT_EQ(tabla(2026), QStringLiteral("40|1|2026-06-30|Ya en 2026|1|-1|0|0|null|o40\n"
                                          "41|5|2026-01-01|Pendiente|12.5|-1|0|0|null|o3\n"
                                          "42|6|2026-01-01|Cuota|30|-1|0|0|H|o4"));
    EXPECT_EQ(tabla(2025), QStringLiteral("5|6|2025-06-30|Facturado|10|-1|-1|77|null|o5")) << "invoiced notes stay";
    test::messageBoxes().expect(kNada2025);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 0) << "a second run finds nothing";
}

// Unlike the move for all clients, the move for one client leaves its fee lines behind: note 4
// stays in 2025 together with note 6 of another client.
TEST_F(Albaranes, OneClientMovesOnlyItsTypedNotes)
{
    nota(2025, 3, 5, "Pendiente", "-4", false);
    nota(2025, 4, 5, "Cuota", "30", false, "H");
    nota(2025, 6, 6, "De otro", "8", false);
    test::messageBoxes().expect(kCliente, ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se han movido 1 albaranes pendientes del ejercicio 2025 al ejercicio 2026"));
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::Cliente, 5), 1);
    // The 2026 table was empty, so numbering starts at 1. A negative amount is carried over with
    // its sign.
    EXPECT_EQ(tabla(2026), QStringLiteral("1|5|2026-01-01|Pendiente|-4|-1|0|0|null|o3"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdAlbaran FROM ALBARANES2025 ORDER BY 1")), QStringLiteral("4\n6"));
    // Client 5 now has just its fee line left in 2025, which counts as nothing pending.
    test::messageBoxes().expect(kNada2025);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::Cliente, 5), 0);
}

TEST_F(Albaranes, AnEarlierYearTabMovesIntoThatYear)
{
    // Choosing the 2025 table shifts both years: the source becomes 2024, and the messages and the
    // new date follow.
    billing::TablaAlbaranes = QStringLiteral("Albaranes2025");
    nota(2024, 3, 5, "De 2024", "1", false);
    test::messageBoxes().expect(QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar del "
                                               "ejercicio 2024 al ejercicio 2025\n¿confirma la acción?"),
                                ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se han movido 1 albaranes pendientes del ejercicio 2024 al ejercicio 2025"));
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 1);
    EXPECT_EQ(tabla(2025), QStringLiteral("1|5|2025-01-01|De 2024|1|-1|0|0|null|o3"));
}

TEST_F(Albaranes, AFailureRollsTheWholeMoveBack)
{
    for (int i = 1; i <= 4; ++i)
        nota(2025, i, 5, "Pendiente", "1", false);
    // The failure comes at the third DELETE from the 2025 table, when earlier notes have already
    // been moved. Undoing it therefore has to bring back deleted rows and remove inserted ones.
    test::hacerFallar(billing::BdPrincipal, QStringLiteral("ALBARANES2025"), QStringLiteral("DELETE"),
                      QStringLiteral("tercer borrado"), 3);
    const QString antes2025 = tabla(2025);
    test::messageBoxes().expect(kTodos, ui::vbYes);
    // The error text is not known word for word in advance, so an answer is queued here and the
    // text is examined afterwards.
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_EQ(billing::MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes), 0);
    const ui::MessageBoxRequest &error = test::messageBoxes().shown().back();
    EXPECT_TRUE(error.text.contains(QStringLiteral("tercer borrado")) && error.text.endsWith(QStringLiteral(" [19]")))
        << error.text.toStdString();
    EXPECT_EQ(error.icon, ui::vbCritical);
    EXPECT_EQ(tabla(2025), antes2025);
    // The 2026 table started empty and must be empty again, with no copies left of the notes moved
    // before the failure.
    EXPECT_EQ(tabla(2026), QString());
    // The count of moved notes must not be announced after a failure, in any of the boxes shown.
    for (const QString &t : test::messageBoxes().texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("Se han movido")));
}

} // namespace
