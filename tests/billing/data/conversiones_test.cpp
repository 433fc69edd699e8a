/*
 * Checks the helpers that turn typed text into dates, numbers, stored text and file names, and
 * amounts and months into text. Date entries go through ValidarFecha, which returns the rewritten
 * text and reports validity through its last argument; message boxes are scripted, so a refusal
 * must show the expected warning. The remaining helpers are called directly, without that fixture.
 */
#include "billing/data/conversiones.h"

#include "tests/support/scripted.h"

#include <gtest/gtest.h>

namespace {

class ValidarFechaTest : public test::ScriptedTest {};

TEST_F(ValidarFechaTest, AcceptedEntries)
{
    const struct {
        const char *entrada, *fecha;
    } casos[] = {
        {"150311", "15/03/2011"},  {"15032011", "15/03/2011"}, {"1.3.11", "01/03/2011"},
        {"5-12-1998", "05/12/1998"}, {"29/02/2012", "29/02/2012"}, {"1;3;30", "01/03/1930"},
        {"1:3:29", "01/03/2029"},    {"1_3_2011", "01/03/2011"},
    };
    // A two-digit year is placed in a century: 29 becomes 2029 and 30 becomes 1930. The flag
    // starts out opposite to the expected result, so a call that leaves it untouched fails.
    for (const auto &c : casos) {
        bool valida = false;
        EXPECT_EQ(ValidarFecha(QString::fromUtf8(c.entrada), true, valida), QString::fromUtf8(c.fecha))
            << c.entrada;
        EXPECT_TRUE(valida) << c.entrada;
    }
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(ValidarFechaTest, RefusedEntriesComeBackWithSlashes)
{
    const struct {
        const char *entrada, *devuelta;
    } casos[] = {
        {"1503201", "1503201"},       {"1/3", "1/3"},           {"1/3/2011/5", "1/3/2011/5"},
        {"31/02/2011", "31/02/2011"}, {"15 03 2011", "15 03 2011"}, {"1.13.2011", "1/13/2011"},
        {"12/25/2011", "12/25/2011"}, {"1/3/2x11", "1/3/2x11"},
    };
    // Separators are rewritten even when the date is refused, so "1.13.2011" comes back as
    // "1/13/2011". A blank is not a separator, and "1503201" has neither six nor eight digits.
    for (const auto &c : casos) {
        test::messageBoxes().expect(QStringLiteral("La fecha introducida no es valida"));
        bool valida = true;
        EXPECT_EQ(ValidarFecha(QString::fromUtf8(c.entrada), true, valida), QString::fromUtf8(c.devuelta))
            << c.entrada;
        EXPECT_FALSE(valida) << c.entrada;
    }
    const auto &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.buttons, ui::vbOKOnly);
    EXPECT_EQ(caja.title, ui::applicationTitle());

    // Without the warning nothing is shown.
    bool valida = true;
    EXPECT_EQ(ValidarFecha(QStringLiteral("31-02-2011"), false, valida), QStringLiteral("31/02/2011"));
    EXPECT_FALSE(valida);
}

TEST_F(ValidarFechaTest, EmptyEntries)
{
    // Without the warning, a missing, zero or non-numeric day counts as an empty date, which is
    // valid. The same empty text is refused below when the warning is on.
    for (const char *vacia : {"", "5", "0/5/2011", "00/05/2011", "a/b/c"}) {
        bool valida = false;
        EXPECT_EQ(ValidarFecha(QString::fromUtf8(vacia), false, valida), QString()) << vacia;
        EXPECT_TRUE(valida) << vacia;
    }
    test::messageBoxes().expect(QStringLiteral("La fecha introducida no es valida"));
    bool valida = true;
    EXPECT_EQ(ValidarFecha(QString(), true, valida), QString());
    EXPECT_FALSE(valida);
}

TEST(Conversiones, TextoANumero)
{
    EXPECT_EQ(TextoANumero(QString()), 0);
    EXPECT_EQ(TextoANumero(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(TextoANumero(QStringLiteral("abc")), 0);
    // A point is also read as the decimal mark, and reading stops at the second mark, so thousands
    // points must not reach this function.
    EXPECT_EQ(TextoANumero(QStringLiteral("1.234,56")), 1.234);
    EXPECT_EQ(TextoANumero(QStringLiteral(" 1 234,5 ")), 1234.5);
    EXPECT_EQ(TextoANumero(QStringLiteral("-\t7")), -7);
    EXPECT_EQ(TextoANumero(QStringLiteral("12e3")), 12); // no exponent
}

TEST(Conversiones, TextsForStorageAndFileNames)
{
    EXPECT_EQ(BlancoSiVacio(QStringLiteral("   ")), QStringLiteral(" "));
    EXPECT_EQ(BlancoSiVacio(QString()), QStringLiteral(" "));
    EXPECT_EQ(BlancoSiVacio(QStringLiteral("  Pérez  ")), QStringLiteral("Pérez"));

    EXPECT_EQ(LimpiarNombreFichero(QStringLiteral("A/B \"C\"")), QStringLiteral("A_B C"));
    // Slashes, backslashes and bars become underscores, while quotes, asterisks, question marks
    // and angle brackets are dropped. Colons and outer blanks stay.
    EXPECT_EQ(LimpiarNombreFichero(QStringLiteral(" a\\b|c*?<>: d ")), QStringLiteral(" a_b_c: d "));
    EXPECT_EQ(LimpiarNombreFichero(QStringLiteral("   ")), QStringLiteral("   "));
    // Each control character gives its own blank, so the pair \r\n leaves two.
    EXPECT_EQ(LimpiarNombreFichero(QStringLiteral("PEREZ\r\nGARCIA\tSL\u000B")), QStringLiteral("PEREZ  GARCIA SL "));

    EXPECT_EQ(NombreFicheroDeRuta(QStringLiteral("C:\\ZVK\\Datos\\Tarvelo.mdb")), QStringLiteral("Tarvelo.mdb"));
    EXPECT_EQ(NombreFicheroDeRuta(QStringLiteral("/home/zvk/Facturas/0001.pdf")), QStringLiteral("0001.pdf"));
    EXPECT_EQ(NombreFicheroDeRuta(QStringLiteral("C:\\ZVK\\")), QString());
    EXPECT_EQ(NombreFicheroDeRuta(QStringLiteral("Tarvelo.mdb")), QStringLiteral("Tarvelo.mdb"));
    EXPECT_EQ(NombreFicheroDeRuta(QString()), QString());
}

TEST(Conversiones, FormatoPuntoDecimal)
{
    EXPECT_EQ(FormatoPuntoDecimal(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatoPuntoDecimal(0.0), QStringLiteral("0.00"));
    EXPECT_EQ(FormatoPuntoDecimal(-5.0), QStringLiteral("-5.00"));
    EXPECT_EQ(FormatoPuntoDecimal(1234567.891), QStringLiteral("1234567.89"));
    // The nearest double to 1.005 lies just below it, so plain binary rounding would give 1.00.
    EXPECT_EQ(FormatoPuntoDecimal(1.005), QStringLiteral("1.01")); // halves up, as shown
    EXPECT_EQ(FormatoPuntoDecimal(db::Money::fromUnits(12345675)), QStringLiteral("1234.57"));
    // One unit is a ten-thousandth: -50 is -0.0050, and the half rounds away from zero.
    EXPECT_EQ(FormatoPuntoDecimal(db::Money::fromUnits(-50)), QStringLiteral("-0.01"));
}

TEST(Conversiones, MonthNames)
{
    EXPECT_EQ(NombreMes(1), QStringLiteral("Enero"));
    EXPECT_EQ(NombreMes(9), QStringLiteral("Septiembre"));
    // A month outside 1 to 12 gives one blank, not empty text.
    EXPECT_EQ(NombreMes(0), QStringLiteral(" "));
    EXPECT_EQ(NombreMes(13), QStringLiteral(" "));
    EXPECT_EQ(NombreMes(12), QStringLiteral("Diciembre"));
}

} // namespace
