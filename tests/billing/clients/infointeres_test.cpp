// The client summary read from the per-year invoice tables: the first year from the setting,
// tables found without regard to case, a table that cannot be read left out, and the mark of
// one invoice collected by its number, series and client.
#include "tests/billing/clients/baseclientes.h"

#include "billing/clients/infointeres.h"

#include <gtest/gtest.h>

namespace {

using billing::FilaInfoInteres;
using billing::InfoInteres;

class Resumen : public test::BaseClientes {
protected:
    QStringList textos(const std::vector<FilaInfoInteres> &filas)
    {
        QStringList t;
        for (const FilaInfoInteres &f : filas)
            t << f.concepto + QLatin1Char('|') + f.valor;
        return t;
    }
};

// Outer blanks are dropped, and then exactly four digits are needed. A sign, a letter O or a fifth
// digit gives the current year, passed as 2026, while a later year such as 2030 is accepted.
TEST(ResumenAnios, TheFirstYearIsFourDigitsOrElseTheCurrentYear)
{
    const struct {
        const char *texto;
        int anio;
    } casos[] = {{"2023", 2023}, {" 2021 ", 2021}, {"", 2026}, {"23", 2026}, {"20230", 2026},
                 {"2023a", 2026}, {"-2023", 2026}, {"2O23", 2026}, {"2030", 2030}};
    for (const auto &c : casos)
        EXPECT_EQ(InfoInteres::PrimerAnio(QString::fromUtf8(c.texto), 2026), c.anio) << c.texto;
}

TEST_F(Resumen, TablesAreFoundWithoutRegardToCaseAndAnUnreadableOneIsLeftOut)
{
    db::Database &bd = billing::BdPrincipal;
    // Two tables of the schema are replaced: 2022 returns with its name in lower case, and 2021
    // with only two columns, so the amounts and dates cannot be read from it.
    bd.executeScript(QStringLiteral("DROP TABLE FACTURAS2022; DROP TABLE FACTURAS2021;"));
    bd.createTable(QStringLiteral("facturas2022"), {{QStringLiteral("IdFactura"), QStringLiteral("LONG")},
                                                    {QStringLiteral("Fecha"), QStringLiteral("DATE")},
                                                    {QStringLiteral("IdCliente"), QStringLiteral("LONG")},
                                                    {QStringLiteral("Líquido"), QStringLiteral("CURRENCY")},
                                                    {QStringLiteral("Cobrada"), QStringLiteral("LOGICAL")},
                                                    {QStringLiteral("Serie"), QStringLiteral("TEXT(3)")}});
    bd.createTable(QStringLiteral("FACTURAS2021"),
                   {{QStringLiteral("IdFactura"), QStringLiteral("LONG")}, {QStringLiteral("IdCliente"), QStringLiteral("LONG")}});
    sqlite(QStringLiteral(
        "INSERT INTO FACTURAS2021 VALUES (1, 5);"
        "INSERT INTO facturas2022 (IdFactura, Serie, Fecha, IdCliente, \"Líquido\", Cobrada) "
        "VALUES (4, 'A', '2022-05-02', 5, 80, 0);"
        "INSERT INTO FACTURAS2023 (IdFactura, Serie, Fecha, IdCliente, \"Líquido\", Cobrada) "
        "VALUES (9, NULL, '2023-01-10', 5, 20.125, 0)"));
    const auto filas = InfoInteres::Filas(billing::BdPrincipal, 5, 2021, 2023);
    // Unpaid invoices come first, from the oldest year on, and then the totals from the newest
    // year back. 2021 adds no row and raises no error. 20.125 shows as 20,13, the half rounded up.
    EXPECT_EQ(textos(filas), (QStringList{"Factura 000004 de fecha 02/05/2022 pendiente de cobro |80,00",
                                          "Factura 000009 de fecha 10/01/2023 pendiente de cobro |20,13",
                                          "Importe líquido facturado en 2023|20,13",
                                          "Importe líquido facturado en 2022|80,00"}));
    ASSERT_EQ(filas.size(), 4u);
    // The row keeps the table's name as it was found, in lower case, not one rebuilt from the
    // year.
    EXPECT_EQ(filas[0].tabla, QStringLiteral("facturas2022"));
    EXPECT_TRUE(filas[1].serie.isNull());

    // An invoice without series is marked by its null series, and only it.
    sqlite(QStringLiteral("INSERT INTO FACTURAS2023 (IdFactura, Serie, Fecha, IdCliente, \"Líquido\", Cobrada) "
                          "VALUES (9, 'B', '2023-01-11', 5, 1, 0)"));
    // The result is the number of invoices marked.
    EXPECT_EQ(InfoInteres::MarcarCobrada(billing::BdPrincipal, 5, filas[1]), 1);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT ifnull(Serie, 'null'), Cobrada FROM FACTURAS2023 ORDER BY Fecha")),
              QStringLiteral("null|-1\nB|0"));
    // A year total marks nothing.
    EXPECT_EQ(InfoInteres::MarcarCobrada(billing::BdPrincipal, 5, filas[2]), 0);
}

// The list pads the number to six digits, 000009, but the question shows it bare, 7.
TEST_F(Resumen, TheQuestionNamesTheNumberInPlainDigitsAndTheDate)
{
    FilaInfoInteres f;
    f.pendiente = true;
    f.factura = 7;
    f.fecha = QDate(2025, 3, 5);
    EXPECT_EQ(InfoInteres::Pregunta(f), QStringLiteral("Va a marcar la factura 7 de fecha 05/03/2025 como cobrada\r¿Conforme?"));
}

} // namespace
