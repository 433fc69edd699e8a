// Case-file numbers on a server database that two programs write at once: each takes its
// turn, so no number is given twice and none is skipped.
#include "billing/cases/expedientes.h"
#include "billing/data/esquema.h"
#include "tests/support/child.h"
#include "tests/support/motores.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

namespace {

// Used by the child to know how much to write and by the test to know what to expect: two programs
// of 60 give numbers 1 to 120.
constexpr int kPorPrograma = 60;

// Saves kPorPrograma numbered case files of client args[1] in the database args[0].
ZVK_TEST_CHILD(guardarExpedientes)
{
    // The child is a process of its own, so it has to set the fake clock itself. The year gives
    // the series 2024 that the test selects.
    test::clock().current = QDateTime(QDate(2024, 3, 10), QTime(9, 0));
    db::Database bd = db::Database::open(args.value(0));
    for (int i = 0; i < kPorPrograma; ++i) {
        billing::VersionFila nuevo = billing::Expedientes::Nuevo();
        billing::Expedientes::Guardar(billing::VarianteDe(billing::VentanaExpedientes::Cliente), nuevo,
                                      args.value(1).toInt(), billing::CamposExpediente(), bd);
    }
    return 0;
}

TEST(NumeracionServidor, TwoProgramsSavingAtOnceNeverShareANumber)
{
    test::BaseVacia base(test::Motor::PostgreSQL);
    {
        // The block ends this connection before the children start, so the table is complete and
        // the setup no longer takes part.
        db::Database bd = base.crear();
        // The table comes from the program's own schema, so the numbering runs against the real
        // column types; the other main tables are not needed.
        for (const auto &t : billing::esquema::TablasPrincipales(2024))
            if (t.nombre == QLatin1String("EXPEDIENTES"))
                bd.createTable(t.nombre, t.campos);
    }
    // Both children are started before either is waited for, so that their saves overlap.
    auto a = test::startChild(QStringLiteral("guardarExpedientes"), {base.ruta(), QStringLiteral("1")});
    auto b = test::startChild(QStringLiteral("guardarExpedientes"), {base.ruta(), QStringLiteral("2")});
    for (QProcess *p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const db::Database bd = base.abrir(db::OpenMode::ReadOnly);
    const db::RecordSet rs = bd.query(QStringLiteral("SELECT Numero, IdCliente FROM EXPEDIENTES WHERE Serie = '2024' "
                                                     "ORDER BY Numero"));
    ASSERT_EQ(rs.size(), 2 * kPorPrograma);
    int deUno = 0;
    for (int i = 0; i < rs.size(); ++i) {
        // Row i must hold number i + 1. A repeated number or a gap would shift every row after it.
        EXPECT_EQ(rs[i].integer(0), i + 1);
        deUno += rs[i].integer(1) == 1 ? 1 : 0;
    }
    // 60 of the 120 rows belong to client 1, so the other 60 come from the second program and
    // neither lost a save.
    EXPECT_EQ(deUno, kPorPrograma);
}

} // namespace
