// The rows of the grouped-by-client view from a real statement: groups by client name, their
// exact totals, the detail rows' texts, missing values.
#include "billing/invoices/facturasagrupadas.h"
#include "billing/invoices/listafacturas.h"
#include "tests/billing/invoices/facturasprueba.h"

#include <gtest/gtest.h>

namespace {

using billing::FacturasAgrupadas;

// Turns each row into one text with its cells separated by bars; " G" at the end marks a group
// row.
QStringList filas(const std::vector<billing::FilaAgrupada> &f)
{
    QStringList t;
    for (const auto &r : f)
        t << QStringList(std::begin(r.celdas), std::end(r.celdas)).join(u'|') + (r.grupo ? QStringLiteral(" G") : QString());
    return t;
}

TEST(FacturasAgrupadas, GroupsByClientNameWithExactTotals)
{
    test::TempProgramDir dir;
    const test::BaseComprobada base{dir.path(), 2024};
    const QString ruta = base.ruta();
    {
        // The inner block closes this connection before Leer opens the file by its path.
        db::Database bd = db::Database::open(ruta);
        test::Cliente(bd, 4, QStringLiteral("Ana"));
        test::Cliente(bd, 7, QStringLiteral("Ana")); // another client of the same name
        test::Cliente(bd, 9, QStringLiteral("Benito"));
        test::Cliente(bd, 3, QStringLiteral("Zoe"));
        // The two clients named Ana must fall into one group: 100.00 + 200.50 + 0.25 = 300.75.
        // Benito's amounts show where rounding happens: 1234567.125 + 0.125 is 1234567.25, while
        // adding the displayed ,13 and ,13 would give ,26.
        const test::DatosFactura facturas[] = {
            {1, QStringLiteral("A "), {2024, 3, 5}, 4, QStringLiteral("100.00")},
            {2, QStringLiteral("A "), {2024, 1, 5}, 7, QStringLiteral("200.50")},
            {3, QStringLiteral("A "), {2024, 6, 5}, 4, QStringLiteral("0.25")},
            {4, QStringLiteral("A "), {2024, 2, 5}, 9, QStringLiteral("1234567.125")},
            {5, QStringLiteral("A "), {2024, 2, 6}, 9, QStringLiteral("0.125")},
            {6, QStringLiteral("A "), {2024, 2, 7}, 3, QStringLiteral("10")},
        };
        for (const auto &f : facturas)
            test::Factura(bd, 2024, f);
        // The missing date and amount are set afterwards because the insert helper writes an
        // amount in each row. The detail row must show them empty, while the group still totals
        // 0,00.
        bd.execute(QStringLiteral("UPDATE Facturas2024 SET Fecha = NULL, Base = NULL WHERE IdFactura = 6"));
    }
    const auto r = FacturasAgrupadas::Agrupar(FacturasAgrupadas::Leer(ruta, billing::ConsultaAgrupadaPorCliente(2024)));
    // Inside a group the rows follow the date, not the number: invoice 2 of January comes before 1
    // of March.
    EXPECT_EQ(filas(r), QStringList({"-|Ana||300,75| G", "|2|05/01/2024|200,50|7", "|1|05/03/2024|100,00|4",
                                     "|3|05/06/2024|0,25|4", "-|Benito||1.234.567,25| G", "|4|05/02/2024|1.234.567,13|9",
                                     "|5|06/02/2024|0,13|9", "-|Zoe||0,00| G", "|6|||3"}));
}

TEST(FacturasAgrupadas, AStatementThatCannotRunThrowsAndAnEmptyOneGivesNoRows)
{
    test::TempProgramDir dir;
    const test::BaseComprobada base{dir.path(), 2024};
    const QString ruta = base.ruta();
    // The year's table exists but has no invoices, so not even a group row may appear.
    EXPECT_TRUE(FacturasAgrupadas::Agrupar(FacturasAgrupadas::Leer(ruta, billing::ConsultaAgrupadaPorCliente(2024))).empty());
    // There is no invoice table for 1990 in a database made for 2024, and the failure must come
    // out as an exception, not as an empty list.
    EXPECT_THROW(FacturasAgrupadas::Leer(ruta, billing::ConsultaAgrupadaPorCliente(1990)), db::Error);
    // The connection is read-only.
    EXPECT_THROW(FacturasAgrupadas::Leer(ruta, QStringLiteral("DELETE FROM CLIENTES")), db::Error);
}

} // namespace
