// Tasks, completion marks, the account summary, payments on account and the deadline
// warning's selection on a real SQLite file, read back with sqlite3.
#include "billing/cases/aportaciones.h"
#include "billing/cases/avisotareas.h"
#include "billing/cases/liquidacionexpediente.h"
#include "billing/cases/tareas.h"

#include "billing/data/ficheroini.h"
#include "billing/shell/arranque.h"
#include "common/settingsfile.h"
#include "tests/billing/cases/baseexpedientes.h"

#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::Tareas;

// Puts rows into a real SQLite file with sql(), calls the task, summary, payment and warning
// functions directly, with no window, and reads the stored result back with sqlite(). The tables
// named to the base fixture are the ones these tests fill. The fixture derived from it adds the
// two settings of the deadline warning, which must be written before the limit or the list is
// asked for. A mark is stored as -1 when set and 0 when not, and rows of client 0 are templates.
class TareasExpediente : public test::BaseExpedientes {
protected:
    TareasExpediente() : BaseExpedientes({"EXPEDIENTES", "TAREAS", "APORTACIONES", "CLIENTES"}) {}
    void sql(const QString &script) const { BdPrincipal.executeScript(script); }
};

TEST_F(TareasExpediente, DurationsCountCalendarDays)
{
    // The texts are day, month and two-digit year, and the first day is not counted: 1 to 11 March
    // is 10 days.
    EXPECT_EQ(Tareas::DuracionPrevista(QStringLiteral("010324"), QStringLiteral("110324")),
              QStringLiteral("10 dias previsto de duración."));
    EXPECT_EQ(Tareas::DuracionReal(QStringLiteral("010324"), QStringLiteral("150324")),
              QStringLiteral("14 dias que realmente duro la tarea."));
    // An end before the start gives a negative count. 2024 has a 29 February, so from 25 February
    // to 1 March there are 5 days, not 4.
    EXPECT_EQ(Tareas::DuracionPrevista(QStringLiteral("010324"), QStringLiteral("250224")),
              QStringLiteral("-5 dias previsto de duración."));
    // An empty or short date gives no value at all, not a text saying 0 days.
    EXPECT_FALSE(Tareas::DuracionPrevista(QStringLiteral("010324"), QStringLiteral("")));
    EXPECT_FALSE(Tareas::DuracionPrevista(QStringLiteral("0103"), QStringLiteral("110324")));
}

TEST_F(TareasExpediente, TheCompletionRuleFinishesACaseFileWithAllItsTasksMarked)
{
    // Task 3 belongs to case file 2, so its mark must stay as it is whatever is sent for case file
    // 1.
    sql(QStringLiteral("INSERT INTO EXPEDIENTES (Id, IdCliente) VALUES (1, 12);"
                       "INSERT INTO TAREAS (Id, IdTarea, IdExpediente) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 2);"));
    // The inner select orders the rows before they are joined, so the three places read as tasks
    // 1, 2 and 3.
    const QString marcas =
        QStringLiteral("SELECT group_concat(SwAcabado) FROM (SELECT SwAcabado FROM TAREAS ORDER BY Id) AS t");
    // The marks are stored even though one task is still open; the result only says whether the
    // case file is finished.
    EXPECT_FALSE(Tareas::MarcarAcabadas(1, {{1, true}, {2, false}}));
    EXPECT_EQ(sqlite(marcas), QStringLiteral("-1,0,0"));
    EXPECT_TRUE(Tareas::MarcarAcabadas(1, {{1, true}, {2, true}, {3, true}})) << "a task of another case file";
    EXPECT_EQ(sqlite(marcas), QStringLiteral("-1,-1,0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("-1"));
    // An empty list also takes back the mark the case file got from the call before: -1 becomes 0.
    EXPECT_FALSE(Tareas::MarcarAcabadas(1, {})) << "no tasks: never finished";
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("0"));
}

TEST_F(TareasExpediente, TheSummaryCountsEveryTaskAndTheClientsOwnBalance)
{
    // The sums take the three tasks of case file 1: 300 + 150 + 1000 = 1450, 20 + 40 + 5 = 65, and
    // 100 + 250 with the NULL read as 0 = 350. The task of case file 2 stays out.
    sql(QStringLiteral(
        "INSERT INTO TAREAS (IdExpediente, IdCliente, Importe, Gastos, Ingresos) VALUES "
        "(1, 12, 300, 20, 100), (1, 12, 150, 40, 250), (1, 13, 1000, 5, NULL), (2, 12, 7, 7, 7);"
        "INSERT INTO APORTACIONES (idCliente, idExpediente, Importe) VALUES (12, 1, 200), (12, 1, 300), (13, 1, 999);"));
    const auto l = billing::LiquidacionExpediente::Calcular(1, 12);
    EXPECT_EQ(l.importe, db::Money(1450)) << "another client's task counts in the sums";
    EXPECT_EQ(l.gastos, db::Money(65));
    EXPECT_EQ(l.ingresos, db::Money(350));
    // Payments are added for the client asked for only: 200 + 300, without the 999 of client 13.
    EXPECT_EQ(l.aportado, db::Money(500));
    // The balance is the 500 paid less client 12's own 450 and 60, which gives -10. With client
    // 13's task it would be 500 - 1450 - 65 = -1015.
    EXPECT_EQ(l.saldo, std::optional(db::Money(-10))) << "but not in the balance";
    EXPECT_EQ(billing::LiquidacionExpediente::Cantidad(db::Money(-10)), QStringLiteral("-10,00"));
    EXPECT_EQ(billing::LiquidacionExpediente::Cantidad(db::Money(1450)), QStringLiteral("1.450,00"));
    // With client 0 there is no balance, which differs from the balance of 0 that a client without
    // rows gets.
    EXPECT_FALSE(billing::LiquidacionExpediente::Calcular(1, 0).saldo);
    const auto vacia = billing::LiquidacionExpediente::Calcular(9, 12);
    EXPECT_EQ(vacia.saldo, std::optional(db::Money(0))) << "no rows read as 0";
    EXPECT_EQ(billing::LiquidacionExpediente::Cantidad(vacia.importe), QStringLiteral("0,00"));
}

TEST_F(TareasExpediente, PaymentReasonsAndAmountsForEditing)
{
    // Leading blanks go and one blank closes the text, but the whole is held to 20 characters, so
    // a reason that already fills them gets no blank.
    EXPECT_EQ(billing::Aportaciones::MotivoGuardado(QStringLiteral("  Provisión ")), QStringLiteral("Provisión "));
    EXPECT_EQ(billing::Aportaciones::MotivoGuardado(QString(20, u'm')), QString(20, u'm'));
    // A positive amount with decimals gets a zero in front, so 150.5 becomes "0150.5"; a negative
    // one keeps its plain form. The number read back is the same.
    const struct {
        double importe;
        const char *texto;
    } casos[] = {{0.5, "0.5"}, {150.5, "0150.5"}, {0, "0"}, {-150.5, "-150.5"}, {-0.5, "-0.5"}};
    for (const auto &c : casos)
        EXPECT_EQ(billing::Aportaciones::ImporteEdicion(db::Money::fromDouble(c.importe)), QString::fromUtf8(c.texto));
    // A payment deleted meanwhile is stored as a new one.
    billing::VersionFila version = billing::Aportaciones::Nueva();
    // Saving fills in the version with the key of the new row. The later saves pass this same
    // version, and it, not the payment's values, tells which row they mean.
    ASSERT_EQ(billing::Aportaciones::Guardar({0, QDate(2024, 3, 1), QStringLiteral("a"), db::Money(5), 12, 1}, version),
              billing::EstadoGrabacion::Grabada);
    const qint64 id = version.Clave().toInteger();
    // A payment another seat changed since it was read is not written over.
    sqlite(QStringLiteral("UPDATE APORTACIONES SET Importe = 7"));
    // The refusal covers the whole row: date and reason stay as they were beside the other seat's
    // 7.
    EXPECT_EQ(billing::Aportaciones::Guardar({0, QDate(2024, 3, 2), QStringLiteral("b"), db::Money(6), 12, 1}, version),
              billing::EstadoGrabacion::Cambiada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Fecha, '[' || Motivo || ']', Importe FROM APORTACIONES")),
              QStringLiteral("2024-03-01|[a ]|7"));
    billing::Aportaciones::Eliminar(id);
    EXPECT_EQ(billing::Aportaciones::Guardar({0, QDate(2024, 3, 2), QStringLiteral("b"), db::Money(6), 12, 1}, version),
              billing::EstadoGrabacion::Grabada);
    // The version now names the new row, whose key is not the deleted one used again.
    EXPECT_NE(version.Clave().toInteger(), id);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Fecha, '[' || Motivo || ']', Importe FROM APORTACIONES")),
              QStringLiteral("2024-03-02|[b ]|6"));
}

class Aviso : public TareasExpediente {
protected:
    void ajustes(const char *dias, const char *aviso)
    {
        GrabarIni(billing::ArchivoIni(), QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QString::fromUtf8(dias));
        GrabarIni(billing::ArchivoIni(), QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"),
                  QString::fromUtf8(aviso));
    }
    // Gives each task due as one line of its columns joined by bars. The limit comes from the
    // settings, so ajustes() has to be called first.
    QStringList tareas()
    {
        QStringList r;
        for (const billing::TareaAviso &t : billing::AvisoTareas::Tareas(billing::AvisoTareas::Limite()))
            r << t.Columnas().join(u'|');
        return r;
    }
};

TEST_F(Aviso, TasksDueUpToTheLimitOfUnfinishedNumberedCaseFilesOfActiveClients)
{
    ajustes("5", "1");
    // Each row tries one condition. The limit day itself is in, also with a time of 18:30, and so
    // is a date long past. Out are the day after the limit, a finished task, one without a date,
    // one of a client with a leaving date, one of a case file without number, and a task of client
    // 0 inside client 12's case file.
    sql(QStringLiteral(
        "INSERT INTO CLIENTES (IdCliente, nombre, Cese) VALUES (12, 'A', NULL), (13, 'B', '2023-12-31'), (3, 'C', NULL);"
        "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie) VALUES (1, 12, 4, '2024'), (2, 13, 5, '2024'), "
        "(3, 12, NULL, NULL), (4, 3, 1, '2023');"
        "INSERT INTO TAREAS (IdExpediente, IdCliente, IdTarea, Descripcion, FechaFinPrevista, SwAcabado) VALUES "
        "(1, 12, 1, ' Quince ', '2024-03-15', 0), (1, 12, 2, 'Dieciséis', '2024-03-16', 0), "
        "(1, 12, 3, 'Enero', '2024-01-01', 0), (1, 12, 4, 'Hecha', '2024-03-01', -1), "
        "(1, 12, 5, 'Sin fecha', NULL, 0), (2, 13, 1, 'Cesado', '2024-03-01', 0), "
        "(3, 12, 1, 'Sin numerar', '2024-03-01', 0), (1, 0, 6, 'Plantilla', '2024-03-01', 0), "
        "(4, 3, 12, 'Con hora', '2024-03-15 18:30:00', 0);"));
    EXPECT_TRUE(billing::AvisoTareas::Activo());
    // The setting's 5 days are added to the fixture's current day, 10 March.
    EXPECT_EQ(billing::AvisoTareas::Limite(), QDate(2024, 3, 15));
    QStringList t = tareas();
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.first(), QStringLiteral("000003|1/2023|12 Con hora|15/03/2024")) << "ordered by client";
    // Only the order between clients is fixed here, so client 3's line is taken off and the two of
    // client 12 are sorted before comparing.
    t.removeFirst();
    t.sort();
    EXPECT_EQ(t, (QStringList{"000012|4/2024|01 Quince|15/03/2024", "000012|4/2024|03 Enero|01/01/2024"}));

    // The report's statement carries the limit as an ISO literal and gives the same rows.
    const QString sel = billing::AvisoTareas::Seleccion(QDate(2024, 3, 15));
    EXPECT_TRUE(sel.contains(QStringLiteral("<= '2024-03-15'")));
    EXPECT_EQ(BdPrincipal.query(sel).size(), 3);
}

TEST_F(Aviso, TheWarningIsOnWithBothSettingsWholeNumbersOtherThanZero)
{
    // The sign does not matter, so -3 and 7 switch the warning on. 40000 is whole and not zero,
    // yet it counts as off, like a text that is no number, and 2.5 is not rounded.
    const struct {
        const char *dias, *aviso;
        bool activo;
    } casos[] = {{"5", "1", true}, {"0", "1", false}, {"5", "0", false}, {"-3", "7", true},
                 {"abc", "1", false}, {"5", "x", false}, {"40000", "1", false}, {"2.5", "1", false}};
    for (const auto &c : casos) {
        ajustes(c.dias, c.aviso);
        EXPECT_EQ(billing::AvisoTareas::Activo(), c.activo) << c.dias << ' ' << c.aviso;
    }
    QFile::remove(billing::ArchivoIni());
    EXPECT_FALSE(billing::AvisoTareas::Activo()) << "missing keys read 0";
}

// The renumbering of a stored task, by creation order.
TEST(Renumeracion, MovesWhatComesAfterTheFirstTaskOfTheNumber)
{
    using V = std::vector<std::pair<qint64, qint32>>;
    // The pairs are task key and number, in creation order, and only the tasks that change come
    // back. Number 2 is taken, so 2, 3 and 4 become 3, 4 and 5.
    EXPECT_EQ(Tareas::Renumerar({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0, 2), (V{{2, 3}, {3, 4}, {4, 5}}));
    // The new numbers run on one by one and are not each raised by one: the two tasks numbered 2
    // become 3 and 4, which pushes 3 to 5.
    EXPECT_EQ(Tareas::Renumerar({{1, 2}, {2, 2}, {3, 3}}, 0, 2), (V{{1, 3}, {2, 4}, {3, 5}}));
    EXPECT_EQ(Tareas::Renumerar({{1, 1}, {2, 3}, {3, 2}}, 0, 2), (V{{3, 3}})); // C created before B
    EXPECT_EQ(Tareas::Renumerar({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 2, 2), V{});
}

} // namespace
