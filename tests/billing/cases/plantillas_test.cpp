// Templates applied to a client on a real SQLite file, read back with sqlite3: what is copied,
// the numbering, and all or nothing.
#include "billing/cases/plantillas.h"

#include "tests/billing/cases/baseexpedientes.h"
#include "tests/support/dbtables.h"

#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::Plantillas;

// Templates are case files of client 0. Rows 1 and 2 are templates, row 3 belongs to client 7, and
// a fourth row holds number 4 of series 2024, so the first case file made from a template must get
// number 5.
class Plantilla : public test::BaseExpedientes {
protected:
    Plantilla() : BaseExpedientes({"EXPEDIENTES", "TAREAS"}) {}
    void SetUp() override
    {
        // Comes first because it creates the tables and the database that the inserts below go to.
        BaseExpedientes::SetUp();
        // Template 1 has every date, amount and mark filled so that the tests can tell what is
        // copied from what is cleared. Its tasks are inserted with keys 1, 5 and 2, to show that
        // the copy keeps both their keys and their order.
        BdPrincipal.executeScript(QStringLiteral(
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion, FechaInicio, FechaFinPrevista, FechaFin, "
            "SwAcabado, SwFacturado, FechaTope) VALUES "
            "(1, 0, 'REN', 'Renta', '2020-01-01', '2020-02-01', '2020-03-01', 0, -1, '2020-04-01'), "
            "(2, 0, '12', 'Sin tareas', NULL, NULL, NULL, -1, 0, NULL), (3, 7, 'X', 'De un cliente', NULL, NULL, NULL, 0, 0, NULL);"
            "INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie) VALUES (9, 4, '2024');"
            "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, FechaInicio, FechaFinPrevista, FechaFin, "
            "SwAcabado, Importe, Ingresos, Gastos, Tiempo, Memo, Encargado) VALUES "
            "(1, 1, 0, 'Datos', '2020-01-01', '2020-01-02', '2020-01-03', 0, 100, 50, 10, 1.5, 'nota', 'Ana'), "
            "(5, 1, 0, 'Presentar', NULL, NULL, NULL, -1, 0, 0, 0, 0, NULL, 'Luis'), "
            "(2, 1, 0, 'Calcular', NULL, NULL, NULL, 0, 0, 0, 0, 0, NULL, ' ');"));
    }
};

TEST_F(Plantilla, AppliedTwiceGivesTwoNumberedCaseFilesWithTheirOwnTasks)
{
    const auto a = Plantillas::Aplicar(1, 12);
    const auto b = Plantillas::Aplicar(1, 12);
    ASSERT_TRUE(a && b);
    // Code, description and the billed mark -1 come from the template. The start date is the day
    // of the fake clock, not the template's 2020, and the other three dates are empty, each shown
    // as a 1. The two numbers, 5 and 6, follow the 4 already taken.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente, Codigo, Descripcion, FechaInicio, FechaFinPrevista IS NULL, "
                                    "FechaFin IS NULL, FechaTope IS NULL, SwAcabado, SwFacturado, Numero, Serie "
                                    "FROM EXPEDIENTES WHERE Id IN (%1, %2) ORDER BY Id")
                         .arg(a->id)
                         .arg(b->id)),
              QStringLiteral("12|REN|Renta|2024-03-10|1|1|1|0|-1|5|2024\n12|REN|Renta|2024-03-10|1|1|1|0|-1|6|2024"));
    // Tasks keep their key, finished mark, amounts, time and memo, but take client 12 and lose
    // their dates and the person in charge, which becomes null. As the copies carry the template's
    // keys, a task is identified only together with its case file.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdTarea || ' ' || Descripcion || ' ' || IdCliente || ' ' || "
                                    "SwAcabado || ' ' || Importe || ' ' || Ingresos || ' ' || Gastos || ' ' || Tiempo "
                                    "|| ' ' || ifnull(Memo, '-') || ' [' || ifnull(Encargado, 'null') || '] ' || "
                                    "(FechaInicio IS NULL AND FechaFin IS NULL AND FechaFinPrevista IS NULL), ' / ') "
                                    "FROM TAREAS WHERE IdExpediente = %1")
                         .arg(a->id)),
              QStringLiteral("1 Datos 12 0 100 50 10 1.5 nota [null] 1 / 5 Presentar 12 -1 0 0 0 0 - [null] 1 / "
                             "2 Calcular 12 0 0 0 0 0 - [null] 1"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS WHERE IdExpediente = %1").arg(b->id)), QStringLiteral("3"))
        << "a copy of its own";
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS WHERE IdExpediente = 1")), QStringLiteral("3"))
        << "the template keeps its tasks";

    // A template without tasks, marked finished: a finished case file without tasks.
    const auto c = Plantillas::Aplicar(2, 12);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->swAcabado);
    // Third case file made in this test, so 7 follows 5 and 6; having no tasks does not affect the
    // numbering.
    EXPECT_EQ(c->numero, std::optional<qint16>(7));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS WHERE IdExpediente = %1").arg(c->id)), QStringLiteral("0"));
}

TEST_F(Plantilla, NothingIsWrittenWhenTheTemplateIsGoneOrTheCopyFails)
{
    // No case file has the key 99. The result is empty, not an exception, which is kept for a
    // failing database.
    EXPECT_FALSE(Plantillas::Aplicar(99, 12));
    EXPECT_FALSE(Plantillas::Aplicar(3, 12)) << "a client's case file is no template";
    // Makes every insert into TAREAS fail, so the copy breaks at its tasks although the case file
    // itself could be stored.
    test::hacerFallar(BdPrincipal, QStringLiteral("TAREAS"), QStringLiteral("INSERT"), QStringLiteral("disco lleno"));
    EXPECT_THROW(Plantillas::Aplicar(1, 12), db::Error);
    // The four case files from SetUp and no fifth: case file and tasks are written together or not
    // at all.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("4"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS")), QStringLiteral("3"));
}

TEST_F(Plantilla, TheListShowsNumericCodesInSixDigits)
{
    // Only a numeric code is filled up to six digits; letters and an empty code pass unchanged.
    EXPECT_EQ(Plantillas::Codigo(QStringLiteral("12")), QStringLiteral("000012"));
    EXPECT_EQ(Plantillas::Codigo(QStringLiteral("REN")), QStringLiteral("REN"));
    EXPECT_EQ(Plantillas::Codigo(QString()), QString());
    QStringList ids;
    for (const billing::Expediente &p : Plantillas::Todas())
        ids << QString::number(p.id);
    // Rows 3 and 4 belong to clients 7 and 9 and are not listed. Template 2 is, even though it is
    // marked finished.
    EXPECT_EQ(ids, (QStringList{"1", "2"}));
}

} // namespace
