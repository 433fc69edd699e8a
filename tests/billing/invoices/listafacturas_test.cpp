// The invoice list of a year read from a real database: which invoices a month, the
// pending-only choice and a search text let through, their column texts and tags, the
// totals label byte for byte, the sort key of the amount and the key of an invoice.
#include "billing/invoices/clavefactura.h"
#include "billing/invoices/listafacturas.h"
#include "tests/billing/invoices/facturasprueba.h"

#include <gtest/gtest.h>

namespace {

using billing::ClaveFactura;
using billing::ConsultaListaFacturas;
using billing::ListaFacturas;
using db::Money;

// The literals use a point for decimals and no thousands mark, unlike the shown amounts. The
// result of fromText is unwrapped without a check, so the text has to be one it accepts.
Money dinero(const char *texto) { return Money::fromText(QString::fromLatin1(texto)).value(); }

// Tags in the order of the rows, so that comparing with an expected list checks which invoices
// came through and how they are sorted.
QStringList etiquetas(const ListaFacturas &l)
{
    QStringList t;
    for (const auto &f : l.filas)
        t << f.etiqueta;
    return t;
}

// The members depend on their order: the database file is created inside dir, and bd, declared
// last, is destroyed before the file and the folder it works on.
class Lista : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    test::BaseComprobada base{dir.path(), 2024};
    db::Database bd;

    void SetUp() override
    {
        bd = db::Database::open(base.ruta());
        test::FacturasDeMuestra(bd);
    }
};

TEST_F(Lista, KeepsTheInvoicesOfTheMonthThePendingOnesAndTheSearchedOnes)
{
    // Month 0 means the whole year, and the year picks the table. Rows are expected by series, the
    // blank one first, and by number within each. 1#A is the one invoice that the pending-only
    // choice removes: it is in the first case and missing from the second. For the text "03", 3#A
    // is found by its number 000003, as its date is 02/04/2024, while 6# has "03" in no column and
    // drops out.
    const struct {
        int anio, mes;
        bool pendientes;
        const char *busqueda;
        QStringList esperadas;
    } casos[] = {
        {2024, 3, false, "", {"5#", "1#A", "2#A", "1#B", "8#B", "7#x"}},
        {2024, 3, true, "", {"5#", "2#A", "1#B", "8#B", "7#x"}},
        {2024, 0, true, "", {"5#", "6#", "2#A", "3#A", "1#B", "8#B", "7#x"}},
        {2024, 0, false, "", {"5#", "6#", "1#A", "2#A", "3#A", "1#B", "8#B", "7#x"}},
        {2024, 4, false, "", {"3#A"}},
        {2023, 3, false, "", {"1#A"}},
        // Client names in any case; the blanks around the text do not count.
        {2024, 0, false, "  garc ", {"5#", "1#A"}},
        {2024, 0, false, "ñandú", {"1#B"}},
        // A series stored in small letters is never found; the missing client's text neither.
        {2024, 0, false, "x", {}},
        {2024, 0, false, "no existe", {}},
        {2024, 0, false, "B", {"6#", "2#A", "1#B", "8#B", "7#x"}},
        // Digits match numbers ("000003") and dates ("dd/03/yyyy").
        {2024, 0, false, "03", {"5#", "1#A", "2#A", "3#A", "1#B", "8#B", "7#x"}},
        {2024, 0, false, "000005", {"5#"}},
        {2024, 0, false, "/05/", {"6#"}},
    };
    for (const auto &c : casos) {
        const ListaFacturas l = ListaFacturas::Leer(bd, {c.anio, c.mes, c.pendientes, QString::fromUtf8(c.busqueda)});
        EXPECT_EQ(etiquetas(l), c.esperadas) << c.anio << " " << c.mes << " " << c.pendientes << " '" << c.busqueda << "'";
        // True for the searches with an empty result as well, since it tells whether the month or
        // year has invoices before the text is applied.
        EXPECT_TRUE(l.hayFacturas);
    }
}

TEST_F(Lista, WritesTheColumnsOfEachRow)
{
    const ListaFacturas l = ListaFacturas::Leer(bd, {2024, 0, false, {}});
    ASSERT_EQ(l.filas.size(), 8u);
    // An unknown tag gives an empty list, so the comparison fails with a readable message. The
    // fallback is written as QStringList() because both returns of the lambda must have the same
    // type.
    const auto fila = [&](const char *etiqueta) {
        for (const auto &f : l.filas)
            if (f.etiqueta == QLatin1String(etiqueta))
                return f.columnas;
        return QStringList();
    };
    // The number is padded to six digits and the series keeps its stored blank. After the shown
    // amount come two columns made for sorting as text: 1.000,00 is 100000 cents in twelve digits,
    // and 07/03/2024 becomes 20240307.
    EXPECT_EQ(fila("1#B"), QStringList({"000001", "B ", "07/03/2024", "zapatería ñandú", "1.000,00",
                                        "000000100000", "20240307", "3"}));
    // For a negative amount the sort column is the shown text with a blank in front, and a blank
    // sorts before any digit.
    EXPECT_EQ(fila("6#"), QStringList({"000006", " ", "01/05/2024", "Bea Ruiz", "-20,00", " -20,00",
                                       "20240501", "2"}));
    // An invoice whose client is missing stays in the list under a fixed text. The search for "no
    // existe" above does not find it by that text.
    EXPECT_EQ(fila("3#A"), QStringList({"000003", "A ", "02/04/2024", "NO EXISTE CLIENTE", "40,00",
                                        "000000004000", "20240402", "99"}));
    EXPECT_EQ(l.sumaMostrada, dinero("1445.75"));
    EXPECT_EQ(l.filtro, QString());
}

TEST_F(Lista, ASearchMatchingNothingStillCountsTheStatementsRows)
{
    // March has invoices but none contains "zz", which keeps the two results apart: hayFacturas
    // looks at the month, filas at what is left after the search.
    const ListaFacturas l = ListaFacturas::Leer(bd, {2024, 3, false, QStringLiteral("zz")});
    EXPECT_TRUE(l.hayFacturas);
    EXPECT_TRUE(l.filas.empty());
    // The label shows the search text in capitals, after a carriage return.
    EXPECT_EQ(l.filtro, QStringLiteral("Filtrado por:\rZZ"));
    // Only the end is compared, because the series lines before it do not depend on the search.
    // The sum covers the rows shown, here none, and the five closing blanks belong to the label.
    EXPECT_TRUE(l.totales.endsWith(QStringLiteral("\r\rSuma total: 0,00     "))) << l.totales.toStdString();

    // A month without invoices leaves the totals label empty; it does not show a sum of 0,00.
    const ListaFacturas vacia = ListaFacturas::Leer(bd, {2024, 6, false, {}});
    EXPECT_FALSE(vacia.hayFacturas);
    EXPECT_TRUE(vacia.totales.isEmpty());
}

TEST_F(Lista, SearchTextsNeverReachTheStatement)
{
    // Placed inside the SQL, this text would change the condition or break the statement. Taken as
    // plain text it matches no row, and the table keeps its eight invoices.
    const ListaFacturas l = ListaFacturas::Leer(bd, {2024, 0, false, QStringLiteral("' OR 1=1 --")});
    EXPECT_TRUE(l.filas.empty());
    EXPECT_EQ(bd.scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas2024")).toInteger(), 8);
}

// The totals label over a year's table holding exactly the given invoices.
TEST(Totales, ArePerSeriesOverTheWholeYear)
{
    struct Fila {
        // nullopt stores a NULL series, which is totalled together with the blank one as "resto".
        std::optional<QString> serie;
        const char *base;
        bool cobrada;
    };
    // With a single series there are no series lines. In the third case "resto" is 5,50 + 4,50 =
    // 10,00; in the fourth it is -5 and its line is left out, and a pending total of zero drops
    // series C in the fifth. Halves go to the even cent: 0.125 gives 0,12 and 0.135 gives 0,14.
    // The line order is fixed too, but follows neither name nor size: B precedes A in the first
    // case and A precedes B in the fifth, while -3,00 precedes 1.234.567,89.
    const struct {
        std::vector<Fila> filas;
        bool pendientes;
        const char *suma;
        const char *esperado;
    } casos[] = {
        {{{"A ", "100", false}, {"A ", "50.50", true}, {"B ", "1000", false}}, false, "1150.50",
         "Total serie B : 1.000,00\rTotal serie A : 150,50\r\rSuma total: 1.150,50     "},
        {{{"A ", "100", false}, {"A ", "200", false}}, false, "300", "\rSuma total: 300,00     "},
        {{{"A ", "10", false}, {" ", "5.50", false}, {std::nullopt, "4.50", false}}, false, "20",
         "Total serie A : 10,00\rTotal resto: 10,00\r\rSuma total: 20,00     "},
        {{{"A ", "10", false}, {" ", "-5", false}}, false, "5", "Total serie A : 10,00\r\rSuma total: 5,00     "},
        {{{"A ", "100", false}, {"A ", "50", true}, {"B ", "30", true}, {"B ", "20", false}, {"C ", "0", false}},
         true, "120", "Total serie A : 100,00\rTotal serie B : 20,00\r\rSuma total: 120,00     "},
        {{{"A ", "0.125", false}, {"B ", "0.135", false}}, false, "0",
         "Total serie B : 0,14\rTotal serie A : 0,12\r\rSuma total: 0,00     "},
        {{{"A ", "1234567.891", false}, {"ab ", "-3", false}}, false, "-1234.5",
         "Total serie ab : -3,00\rTotal serie A : 1.234.567,89\r\rSuma total: -1.234,50     "},
        {{}, false, "0", "\rSuma total: 0,00     "},
    };
    int n = 0;
    for (const auto &c : casos) {
        // A new folder and database for each case, so that no invoice of an earlier one enters the
        // totals and the numbers can start again at 1.
        test::TempProgramDir dir;
        const test::BaseComprobada base{dir.path(), 2024};
        db::Database bd = db::Database::open(base.ruta());
        int numero = 0;
        for (const Fila &f : c.filas)
            test::Factura(bd, 2024, {++numero, f.serie, {2024, 1, 1}, 1, QString::fromLatin1(f.base), f.cobrada});
        // The sum is handed in and only formatted, which is why some cases give one that does not
        // match their rows.
        EXPECT_EQ(billing::TotalesPorSerie(bd, QStringLiteral("Facturas2024"), c.pendientes, dinero(c.suma)),
                  QString::fromUtf8(c.esperado))
            << "case " << n;
        ++n;
    }
}

TEST(ClaveOrdenImporte, PutsNegativeAmountsFirstAndCentsInTwelveDigits)
{
    // Amounts from zero up are written in cents and filled with zeros to twelve characters.
    // Fractions of a cent are kept: 0.005 is 0.5 cents and gives "0000000000.5". Of a longer
    // number the last twelve digits remain, so the thirteen of 1234567890123 lose the leading 1.
    const struct {
        const char *base, *texto, *clave;
    } casos[] = {
        {"0", "0,00", "000000000000"},
        {"1234.56", "1.234,56", "000000123456"},
        {"-1234.56", "-1.234,56", " -1.234,56"},
        {"0.005", "0,01", "0000000000.5"},
        {"12345678901.23", "12.345.678.901,23", "234567890123"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(billing::ClaveOrdenImporte(dinero(c.base), QString::fromLatin1(c.texto)), QString::fromLatin1(c.clave))
            << c.base;
    // Ascending by text, a negative amount comes before zero.
    EXPECT_LT(billing::ClaveOrdenImporte(dinero("-5"), QStringLiteral("-5,00")),
              billing::ClaveOrdenImporte(dinero("0"), QStringLiteral("0,00")));
}

TEST(ClaveFactura, IsTheNumberAHashAndTheTrimmedSeries)
{
    EXPECT_EQ(ClaveFactura::Etiqueta(57, QStringLiteral("A ")), QStringLiteral("57#A"));
    EXPECT_EQ(ClaveFactura::Etiqueta(312, QStringLiteral(" ")), QStringLiteral("312#"));
    EXPECT_EQ(ClaveFactura::DeEtiqueta(QStringLiteral("57#A")), (ClaveFactura{57, QStringLiteral("A")}));
    EXPECT_EQ(ClaveFactura::DeEtiqueta(QStringLiteral("312#")), (ClaveFactura{312, QString()}));
    // The tag is split at the first hash, so a series may contain one itself.
    EXPECT_EQ(ClaveFactura::DeEtiqueta(QStringLiteral("9#A#B")), (ClaveFactura{9, QStringLiteral("A#B")}));
    // A number beyond 32 bits reads as 0, and the series is still taken.
    EXPECT_EQ(ClaveFactura::DeEtiqueta(QStringLiteral("99999999999#A")), (ClaveFactura{0, QStringLiteral("A")}));
}

TEST(ColumnaEnPosicion, IsTheFirstColumnWhoseRunningWidthPassesThePosition)
{
    // The running widths are 1411, 2469, 4319, 6859 and 9399. Position 1410 is below the first and
    // gives column 1; 1411 is no longer below it and gives 2. Columns of width 0 do not raise the
    // sum, so they are never hit, and from 9399 on the answer is 0, no column.
    const std::vector<int> anchos{1411, 1058, 1850, 2540, 2540, 0, 0, 0};
    EXPECT_EQ(billing::ColumnaEnPosicion(anchos, 0), 1);
    EXPECT_EQ(billing::ColumnaEnPosicion(anchos, 1410), 1);
    EXPECT_EQ(billing::ColumnaEnPosicion(anchos, 1411), 2);
    EXPECT_EQ(billing::ColumnaEnPosicion(anchos, 9398), 5);
    EXPECT_EQ(billing::ColumnaEnPosicion(anchos, 9399), 0);
}

TEST(SumaImportes, ReadsTheShownAmounts)
{
    // 1234,50 less 0,50 is 1234. An empty text adds nothing.
    EXPECT_EQ(billing::SumaImportes({QStringLiteral("1.234,50"), QStringLiteral("-0,50"), QString()}), Money(1234));
}

} // namespace
