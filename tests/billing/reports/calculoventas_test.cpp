// The grid of the sales chart as tables: years, quarters and months, the bounds of periods,
// one client and all, missing years, and the delivery notes by kind.
#include "billing/reports/calculoventas.h"

#include "tests/billing/reports/baseinformes.h"

namespace {

using billing::CalculoVentas;
using billing::RejillaVentas;
using db::Money;

// The seeded dates sit on period edges (31 March and 1 April, 29 February, 31 December), so a
// bound that is one day off moves an amount into a neighbouring column. Client 1 also has a
// negative invoice in July, which the cases below use to tell one client's grid from the grid of
// all.
class Ventas : public test::BaseInformes {
protected:
    void SetUp() override
    {
        // This has to run first: it opens BdPrincipal, and factura() and bd() write through that
        // database.
        BaseInformes::SetUp();
        const struct {
            int anio, mes, dia;
            qint32 cliente;
            int base;
        } facturas[] = {
            {2024, 1, 15, 1, 100}, {2024, 3, 31, 1, 200}, {2024, 4, 1, 1, 300},   {2024, 2, 29, 2, 40},
            {2024, 7, 1, 1, -500}, {2024, 8, 1, 2, 100},  {2024, 12, 31, 2, 1000}, {2025, 5, 5, 1, 70},
        };
        // The number runs on across both years, so no two invoices share one within a yearly
        // table.
        int numero = 0;
        for (const auto &f : facturas)
            factura(f.anio, ++numero, QStringLiteral("A"), QDate(f.anio, f.mes, f.dia), f.cliente, Money(f.base),
                    Money(0));
        // From here 2022 has no table, while 2023 has one without invoices. The grid is expected
        // to show both as rows of zeros.
        bd().execute(QStringLiteral("DROP TABLE FACTURAS2022"));
    }

    // The grid as text: one line per row, "year: v1 v2 ..." with the amounts as plain numbers.
    static QStringList texto(const RejillaVentas &r)
    {
        QStringList out;
        // The label is taken at the index of the amounts, so filas needs at least as many entries
        // as valores: QStringList::at() requires an index in range.
        for (size_t f = 0; f < r.valores.size(); ++f) {
            QStringList v;
            for (const Money &m : r.valores[f])
                v << m.toString();
            out << r.filas.at(int(f)) + QStringLiteral(": ") + v.join(QLatin1Char(' '));
        }
        return out;
    }
};

// Client 0 stands for all clients. In 2024 their third quarter is -500 + 100 = -400 and is shown
// so, but client 1's own -500 comes out as 0 by quarter and by month. Client 1's yearly figure
// still counts it: 100 + 200 + 300 - 500 = 100.
TEST_F(Ventas, InvoicesByYearsQuartersAndMonths)
{
    const struct {
        const char *periodo;
        qint32 cliente;
        const char *vista;
        QString titulo, tituloVentana;
        QStringList columnas, filas;
    } casos[] = {
        {"anual", 0, "ANUAL", QStringLiteral("Evolución de ventas por años"), {}, {"Base"},
         {"2022: 0", "2023: 0", "2024: 1240", "2025: 70"}},
        {"ANUAL", 1, "ANUAL", QStringLiteral("Evolución de ventas por años"), {}, {"Base"},
         {"2022: 0", "2023: 0", "2024: 100", "2025: 70"}},
        {"Trimestral", 0, "TRIMESTRAL", QStringLiteral("Evolución de ventas por trimestres"),
         QStringLiteral("Gráfico de evolución de ventas"), {"1 trimestre", "2 trimestre", "3 trimestre", "4 trimestre"},
         {"2022: 0 0 0 0", "2023: 0 0 0 0", "2024: 340 300 -400 1000", "2025: 0 70 0 0"}},
        {"TRIMESTRAL", 1, "TRIMESTRAL", QStringLiteral("Evolución de ventas por trimestres"),
         QStringLiteral("Gráfico de evolución del cliente "), {"1 trimestre", "2 trimestre", "3 trimestre", "4 trimestre"},
         {"2022: 0 0 0 0", "2023: 0 0 0 0", "2024: 300 300 0 0", "2025: 0 70 0 0"}},
        {"MENSUAL", 2, "MENSUAL", QStringLiteral("Evolución de ventas por meses"),
         QStringLiteral("Gráfico de evolución del cliente "), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
         {"2022: 0 0 0 0 0 0 0 0 0 0 0 0", "2023: 0 0 0 0 0 0 0 0 0 0 0 0", "2024: 0 40 0 0 0 0 0 100 0 0 0 1000",
          "2025: 0 0 0 0 0 0 0 0 0 0 0 0"}},
        {"cualquier otro", 1, "MENSUAL", QStringLiteral("Evolución de ventas por meses"),
         QStringLiteral("Gráfico de evolución del cliente "), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
         {"2022: 0 0 0 0 0 0 0 0 0 0 0 0", "2023: 0 0 0 0 0 0 0 0 0 0 0 0", "2024: 100 0 200 300 0 0 0 0 0 0 0 0",
          "2025: 0 0 0 0 70 0 0 0 0 0 0 0"}},
    };
    const CalculoVentas calculo(bd(), 2022, 2025);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.periodo);
        // The call takes the period by reference and writes back the view it used, so each case
        // needs its own variable: "anual" returns as "ANUAL", and an unknown word as "MENSUAL".
        QString periodo = QString::fromUtf8(c.periodo);
        const RejillaVentas r = calculo.CalcularVentasFacturas(periodo, c.cliente);
        EXPECT_EQ(periodo, QString::fromLatin1(c.vista));
        EXPECT_EQ(r.titulo, c.titulo);
        // The window title is empty for the yearly view. For one client it ends in a blank, with
        // no client name after it.
        EXPECT_EQ(r.tituloVentana, c.tituloVentana);
        EXPECT_EQ(r.columnas, c.columnas);
        EXPECT_EQ(texto(r), c.filas);
    }
}

TEST_F(Ventas, AClientsNegativeYearIsShownAsItIs)
{
    // June falls in the second quarter, so the same -80 is kept in the yearly row and shown as 0
    // in the quarterly one.
    factura(2023, 1, QStringLiteral("A"), QDate(2023, 6, 1), 1, Money(-80), Money(0));
    QString periodo = QStringLiteral("ANUAL");
    EXPECT_EQ(texto(CalculoVentas(bd(), 2023, 2023).CalcularVentasFacturas(periodo, 1)), QStringList{"2023: -80"});
    periodo = QStringLiteral("TRIMESTRAL");
    EXPECT_EQ(texto(CalculoVentas(bd(), 2023, 2023).CalcularVentasFacturas(periodo, 1)),
              QStringList{"2023: 0 0 0 0"});
}

TEST_F(Ventas, SevenYearsInAscendingOrder)
{
    QString periodo = QStringLiteral("ANUAL");
    // The range includes 2022, whose table SetUp dropped, and that year must still keep its place
    // among the labels.
    const RejillaVentas r = CalculoVentas(bd(), 2020, 2026).CalcularVentasFacturas(periodo, 0);
    EXPECT_EQ(r.filas, (QStringList{"2020", "2021", "2022", "2023", "2024", "2025", "2026"}));
}

TEST_F(Ventas, DeliveryNotesAddEveryKindButFeeLines)
{
    // For 2024 the first column adds 100 + 20 + 3 + 4 = 127, empty and NULL types included, and
    // the second adds the "H" notes, 500 + 50 = 550.
    const struct {
        int anio;
        qint32 cliente;
        const char *tipo;
        int importe;
    } notas[] = {{2024, 1, "A", 100}, {2024, 1, "M", 20}, {2024, 2, "", 3}, {2024, 1, nullptr, 4},
                 {2024, 1, "H", 500}, {2024, 2, "H", 50}, {2025, 2, "H", 7}};
    // A nullptr type is stored as NULL and "" as empty text, two values that an SQL comparison
    // treats differently.
    for (const auto &n : notas)
        bd().execute(QStringLiteral("INSERT INTO ALBARANES%1 (IdCliente, Importe, Tipo) VALUES (?, ?, ?)").arg(n.anio),
                     {n.cliente, Money(n.importe), n.tipo ? db::Value(n.tipo) : db::Value()});
    bd().execute(QStringLiteral("DROP TABLE ALBARANES2023"));
    const CalculoVentas calculo(bd(), 2023, 2025);
    const RejillaVentas todos = calculo.CalcularVentasAlbaranes(0);
    EXPECT_EQ(todos.titulo, QStringLiteral("Evolución de ventas anual"));
    EXPECT_EQ(todos.columnas, (QStringList{"Albaranes", "Honorarios"}));
    EXPECT_EQ(texto(todos), (QStringList{"2023: 0 0", "2024: 127 550", "2025: 0 7"}));
    // Without client 2 the first column loses 3 and the second loses 50. The 7 of 2025 was also
    // client 2's, so that year becomes zeros.
    EXPECT_EQ(texto(calculo.CalcularVentasAlbaranes(1)), (QStringList{"2023: 0 0", "2024: 124 500", "2025: 0 0"}));
}

} // namespace
