// The invoice amounts: the worked examples of the amounts, run through the class on real files
// and read back with sqlite3, and the tax rounding on its own.
#include "billing/billing-run/importesfactura.h"
#include "tests/billing/billing-run/facturacion.h"

#include <gtest/gtest.h>

namespace {

using billing::Impuesto;
using db::Money;

// Money counts in ten-thousandths, for amounts and percentages alike: 1500000 is 150.00 and a rate
// of 16 % is 160000.
Money m(std::int64_t unidades) { return Money::fromUnits(unidades); }

// Halves go towards plus infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2. The year
// picks the unit rounded to, so 1.608 becomes 2 in 2001 and 1.61 in 2002.
TEST(Impuesto, RoundsHalvesUpwardsToCentsOrToWholeUnitsUpTo2001)
{
    const struct {
        std::int64_t base, tipo;
        int anio;
        std::int64_t impuesto;
    } casos[] = {
        {1500000, 160000, 2008, 240000},      // 150.00 at 16 %: 24.00
        {333300, 160000, 2008, 53300},        // 5.3328: 5.33
        {123450000, 160000, 2001, 19750000},  // 1 975.2: 1 975
        {100500, 160000, 2001, 20000},        // 1.608: 2
        {100500, 160000, 2002, 16100},        // 1.608: 1.61
        {125000, 200000, 2001, 30000},        // 2.5 exactly: 3
        {-125000, 200000, 2001, -20000},      // -2.5 exactly: -2
        {75000, 200000, 2001, 20000},         // 1.5 exactly: 2
        {75000, 150000, 2026, 11300},         // 1.125: 1.13
        {-75000, 150000, 2026, -11200},       // -1.125: -1.12
        {-101249, 1000000, 2026, -101200},    // -10.1249 at 100 %: -10.12, not -10.11
        {12345678900, 210000, 2026, 2592592600}, // 259 259.2569: 259 259.26
        {333300, 165000, 2026, 55000},        // 16.5 %: 5.49945 rounds to 5.50
        {1, 10000, 2026, 0},
        {0, 160000, 2026, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Impuesto(m(c.base), m(c.tipo), c.anio), m(c.impuesto)) << c.base << " " << c.tipo;
    // Exactly, where a double would go astray: 1.12495 to cents is 1.12.
    EXPECT_EQ(Impuesto(m(112495), m(100000), 2026), m(11200));
}

// The client of a case, its notes and payments, the settings, and what must be stored.
struct Caso {
    const char *nombre;
    const char *fecha;
    const char *tipoIva, *tipoIrpf; // nullptr: no such setting
    bool sinIva, sinIrpf;            // the columns SinIVA (no withholding) and SinIRPF (no VAT)
    std::vector<std::pair<std::int64_t, bool>> notas; // amount in ten-thousandths, supplied
    // In ten-thousandths too; nullopt stores a payment without an amount, which the sum of
    // payments has to pass over.
    std::vector<std::optional<std::int64_t>> entregas;
    // sqlite3's view of Base|Suplido|TipoIVA|IVA|TipoIRPF|IRPF|Líquido|ACuenta
    const char *factura;
};

// gtest finds this overload through the namespace of Caso, so it must stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nombre; }

class Importes : public test::Facturacion, public ::testing::WithParamInterface<Caso> {};

TEST_P(Importes, TheInvoiceRowHoldsTheExactAmounts)
{
    const Caso &c = GetParam();
    // With nullptr the key is not written at all, so the run falls back on its own defaults: 16
    // for the VAT, 0 for the withholding.
    if (c.tipoIva)
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QString::fromUtf8(c.tipoIva));
    if (c.tipoIrpf)
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QString::fromUtf8(c.tipoIrpf));
    test::Cliente cl;
    cl.id = 1;
    // The two flags act crosswise: sinIva stops the withholding and sinIrpf stops the VAT. The
    // case "Sin IVA" therefore sets only sinIrpf and expects VAT 0 with withholding 15.
    cl.sinIva = c.sinIva;
    cl.sinIrpf = c.sinIrpf;
    cliente(cl);
    for (const auto &[importe, suplido] : c.notas)
        albaran(1, QDate(2026, 3, 1), QStringLiteral("Línea"), m(importe), suplido);
    for (const auto &e : c.entregas)
        entrega(1, e ? std::optional<Money>(m(*e)) : std::nullopt);

    // The year that decides the rounding is that of the invoice date: the notes are of 2026 and
    // the row goes to Facturas2026 even when the invoice is dated 2001.
    ASSERT_EQ(grabar(entrada(billing::SalidaFacturacion::Impresora, QString::fromUtf8(c.fecha))),
              billing::ProcesarFacturacion::Fin::Grabado);
    // No WHERE is needed: the one client of a case gets one invoice, and a second row would break
    // the comparison.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, \"Líquido\", ACuenta "
                                    "FROM Facturas2026")),
              QString::fromUtf8(c.factura));
}

// Suplido is stored negative, and the net amount is Base - Suplido + IVA - IRPF - ACuenta. In the
// worked example that is 150 + 30 + 24 - 22.5 - 20 = 161.5. Nothing stops it at zero: payments of
// 200 against 100 + 16 leave -84.
const Caso kCasos[] = {
    {"worked example", "15/05/2008", "16", "15", false, false, {{1000000, false}, {500000, false}, {300000, true}},
     {200000}, "150|-30|16|24|15|22.5|161.5|20"},
    {"base 33.33", "15/05/2008", "16", nullptr, false, false, {{333300, false}}, {},
     "33.33|0|16|5.33|0|0|38.66|0"},
    {"2001 in whole units", "15/05/2001", "16", nullptr, false, false, {{123450000, false}}, {},
     "12345|0|16|1975|0|0|14320|0"},
    {"31/12/2001", "31/12/2001", "16", nullptr, false, false, {{100500, false}}, {},
     "10.05|0|16|2|0|0|12.05|0"},
    {"2001, an exact half", "31/12/2001", "20", nullptr, false, false, {{125000, false}}, {},
     "12.5|0|20|3|0|0|15.5|0"},
    {"01/01/2002", "01/01/2002", "16", nullptr, false, false, {{100500, false}}, {},
     "10.05|0|16|1.61|0|0|11.66|0"},
    {"half up", "21/12/2026", "15", nullptr, false, false, {{75000, false}}, {},
     "7.5|0|15|1.13|0|0|8.63|0"},
    {"half up, negative", "21/12/2026", "15", nullptr, false, false, {{-75000, false}}, {},
     "-7.5|0|15|-1.12|0|0|-8.62|0"},
    {"16,5 reads 16", "21/12/2026", "16,5", "7.5", false, false, {{1000000, false}}, {},
     "100|0|16|16|7.5|7.5|108.5|0"},
    {"no settings: the VAT the settings window shows", "21/12/2026", nullptr, nullptr, false, false,
     {{1000000, false}}, {}, "100|0|16|16|0|0|116|0"},
    {"Sin IVA", "21/12/2026", "21", "15", false, true, {{1000000, false}}, {},
     "100|0|0|0|15|15|85|0"},
    {"Sin retención", "21/12/2026", "21", "15", true, false, {{1000000, false}}, {},
     "100|0|21|21|0|0|121|0"},
    {"every line supplied", "21/12/2026", "21", "15", false, false, {{300000, true}, {200000, true}}, {100000},
     "0|-50|21|0|15|0|40|10"},
    {"payments above the total", "21/12/2026", "16", nullptr, false, false, {{1000000, false}}, {{1500000}, {500000}},
     "100|0|16|16|0|0|-84|200"},
    {"a null payment is not added", "21/12/2026", nullptr, nullptr, false, false, {{1000000, false}},
     {std::nullopt, {100000}}, "100|0|16|16|0|0|106|10"},
    {"1 234 567.89", "21/12/2026", "16", nullptr, false, false, {{12345670000, false}, {8900, false}}, {},
     "1234567.89|0|16|197530.86|0|0|1432098.75|0"},
};

// gtest takes only letters, digits and underscores in these names and wants them distinct, hence
// the conversion of texts such as "31/12/2001". Two cases must not differ merely in punctuation.
INSTANTIATE_TEST_SUITE_P(Casos, Importes, ::testing::ValuesIn(kCasos), [](const auto &info) { return test::nombreDeCaso(info.param.nombre); });

} // namespace
