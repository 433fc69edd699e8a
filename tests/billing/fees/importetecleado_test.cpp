// Amounts typed into plain boxes, and the accrual rule of the fee windows, as tables of cases.
#include "billing/fees/importetecleado.h"
#include "billing/fees/reglasdevengo.h"

#include <gtest/gtest.h>

namespace {

using billing::LecturaImporte;

TEST(LeerImporte, ReadsSpanishAmountsAndRefusesWhatIsNone)
{
    struct Caso {
        const char *texto;
        LecturaImporte estado;
        // The expected amount in ten-thousandths, the unit Money counts in: 12,5 is 125000.
        std::int64_t diezmilesimas;
    };
    // A comma marks the decimals, and points before it must group by thousands, so "1.234.567,5"
    // is read and "1.23,5" is not. Without a comma, a single point is taken as decimal before one
    // or two digits; before three it is refused as ambiguous. Empty or blank text is a valid zero.
    // A fifth decimal is rounded: 0,12345 is 1234,5 units and becomes 1235. The largest amount is
    // INT64_MAX units, 922337203685477,5807; one unit of currency higher is out of range.
    const Caso casos[] = {
        {"12,5", LecturaImporte::Valido, 125000},
        {"12.5", LecturaImporte::Valido, 125000},
        {"1.234,56", LecturaImporte::Valido, 12345600},
        {"1.234.567,5", LecturaImporte::Valido, 12345675000},
        {"", LecturaImporte::Valido, 0},
        {"   ", LecturaImporte::Valido, 0},
        {" 7 ", LecturaImporte::Valido, 70000},
        {"-12,50", LecturaImporte::Valido, -125000},
        {",5", LecturaImporte::Valido, 5000},
        {"0,12345", LecturaImporte::Valido, 1235},
        {"1180.00", LecturaImporte::Valido, 11800000}, // a point before two decimals
        {"1.234", LecturaImporte::NoEsImporte, 0},      // thousands or decimals: refused
        {"1.180.000", LecturaImporte::NoEsImporte, 0},
        {"12.555", LecturaImporte::NoEsImporte, 0},
        {"abc", LecturaImporte::NoEsImporte, 0},
        {"12a", LecturaImporte::NoEsImporte, 0},
        {"1,2,3", LecturaImporte::NoEsImporte, 0},
        {"1.234.567", LecturaImporte::NoEsImporte, 0},
        {"1.23,5", LecturaImporte::NoEsImporte, 0},
        {"1,234.5", LecturaImporte::NoEsImporte, 0},
        {".", LecturaImporte::NoEsImporte, 0},
        {"1 234", LecturaImporte::NoEsImporte, 0},
        {"922337203685477,5807", LecturaImporte::Valido, INT64_MAX},
        {"922337203685478", LecturaImporte::FueraDeLimites, 0},
        {"-99999999999999999999,5", LecturaImporte::FueraDeLimites, 0},
    };
    for (const Caso &c : casos) {
        const billing::ImporteLeido l = billing::LeerImporte(QString::fromUtf8(c.texto));
        EXPECT_EQ(l.estado, c.estado) << c.texto;
        // Refused texts must also give zero units, so no half-read amount can be taken up by a
        // caller.
        EXPECT_EQ(l.importe.units(), c.diezmilesimas) << c.texto;
    }
    EXPECT_TRUE(billing::MensajeImporte(LecturaImporte::Valido).isEmpty());
    EXPECT_FALSE(billing::MensajeImporte(LecturaImporte::NoEsImporte).isEmpty());
    // The two refusals need different messages, since one text is no amount and the other is one
    // that is too large.
    EXPECT_NE(billing::MensajeImporte(LecturaImporte::FueraDeLimites),
              billing::MensajeImporte(LecturaImporte::NoEsImporte));
}

TEST(GrabarDevengosHonorarios, EachOptionAndMonthToItsCode)
{
    struct Caso {
        int opcion;
        const char *caption;
        const char *pendiente;
        const char *codigo;
    };
    // Options 1 to 6 have a fixed letter and ignore both texts. Option 7 looks for the exact month
    // name: "Julio" gives 7 even with "T" pending, while "marzo" and "Marzo " do not match and the
    // pending code is returned as it is, here "B" and an empty text. Option 0 gives M like option
    // 1.
    const Caso casos[] = {
        {1, "Marzo", "7", "M"},      {2, "", "", "B"},           {3, "", "", "T"},
        {4, "", "", "C"},            {5, "", "", "S"},           {6, "", "", "A"},
        {7, "Enero", "", "1"},       {7, "Julio", "T", "7"},     {7, "Diciembre", "", "12"},
        {7, "En un mes", "5", "5"},  {7, "marzo", "B", "B"},     {7, "Marzo ", "", ""},
        {0, "Marzo", "T", "M"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(billing::GrabarDevengosHonorarios(c.opcion, QString::fromUtf8(c.caption),
                                                    QString::fromUtf8(c.pendiente)),
                  QString::fromUtf8(c.codigo))
            << c.opcion << " " << c.caption;
}

// The opposite direction to GrabarDevengosHonorarios: from a stored code to the option and, for
// option 7, the month.
TEST(OpcionDeDevengo, StoredCodesOpenTheirOption)
{
    struct Caso {
        const char *codigo;
        int opcion;
        int mes;
    };
    // Letters are read without regard to case or surrounding blanks. Numbers 1 to 12 open option 7
    // with that month; for the other options mes is 0. An empty or unknown code falls back to
    // option 1, and so do "13", "0" and "07", which has a leading zero.
    const Caso casos[] = {{"M", 1, 0},  {"b", 2, 0},  {"t", 3, 0},  {" C ", 4, 0}, {"S", 5, 0},
                          {"A", 6, 0},  {"7", 7, 7},  {"12", 7, 12}, {"1", 7, 1},  {"", 1, 0},
                          {"Z", 1, 0},  {"13", 1, 0}, {"0", 1, 0},  {"07", 1, 0}};
    for (const Caso &c : casos) {
        const billing::OpcionDevengo o = billing::OpcionDeDevengo(QString::fromUtf8(c.codigo));
        EXPECT_EQ(o.opcion, c.opcion) << c.codigo;
        EXPECT_EQ(o.mes, c.mes) << c.codigo;
    }
}

} // namespace
