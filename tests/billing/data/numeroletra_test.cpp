#include "billing/data/numeroletra.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Caso {
    const char *entrada;
    const char *palabras;
};

TEST(NumeroALetra, ReceiptAmounts)
{
    // As the receipt passes them: the unit and cents words each followed by a blank.
    const Caso casos[] = {
        {"12", "doce euros"},
        {"12,00", "doce euros"},
        {"12,5", "doce euros con cincuenta centimos"},
        {"12,05", "doce euros con cinco centimos"},
        {"12,999", "doce euros con noventa y nueve centimos"}, // cut, not rounded
        {"0,50", "cero euros con cincuenta centimos"},
        {"1,01", "una euros con una centimos"},
        {"-12,50", "menos doce euros con cincuenta centimos"},
        {"1.234,56", "mil doscientos treinta y cuatro euros con cincuenta y seis centimos"},
        {"1 234,56", "mil doscientos treinta y cuatro euros con cincuenta y seis centimos"},
        {"999.999.999,99", "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                           "novecientos noventa y nueve euros con noventa y nueve centimos"},
        {"2.001.000,00", "dos millones mil euros"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(NumeroALetra(QString::fromUtf8(c.entrada), 0, QStringLiteral("euros "),
                               QStringLiteral("centimos ")),
                  QString::fromUtf8(c.palabras))
            << c.entrada;
    }
}

TEST(NumeroALetra, WithoutWordsAndWithAWidth)
{
    EXPECT_EQ(NumeroALetra(QStringLiteral("12,5")), QStringLiteral("doce con cincuenta"));
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 10, QStringLiteral("euros")), QStringLiteral("doce euros"));
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 12, QStringLiteral("euros")), QStringLiteral("doce euros  "));
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 6, QStringLiteral("euros")), QStringLiteral("doce e"));
    // A whole part that is not a number is the caller's error.
    EXPECT_THROW(NumeroALetra(QStringLiteral(",50")), std::invalid_argument);
    EXPECT_THROW(NumeroALetra(QStringLiteral("doce")), std::invalid_argument);
}

TEST(EnteroALetra, WholeNumbers)
{
    const Caso casos[] = {
        {"0", "cero"},
        {"1", "una"},
        {"16", "dieciseis"},
        {"21", "veintiuna"},
        {"22", "veintidos"},
        {"31", "treinta y una"},
        {"100", "cien"},
        {"101", "ciento una"},
        {"115", "ciento quince"},
        {"1000", "mil"},
        {"1001", "mil una"},
        {"21000", "veintiún mil"},
        {"31000", "treinta y un mil"},
        {"101000", "ciento un mil"},
        {"100000", "cien mil"},
        {"1000000", "un millón"},
        {"1500000", "un millón quinientos mil"},
        {"1999999", "un millón novecientos noventa y nueve mil novecientos noventa y nueve"},
        {"2000000", "dos millones"},
        {"2001000", "dos millones mil"},
        {"5001250", "cinco millones mil doscientos cincuenta"},
        {"21000000", "veintiún millones"},
        {"21021021", "veintiún millones veintiún mil veintiuna"},
        {"1000000000", "mil millones"},
        {"1001000000", "mil un millones"},
        {"5000000000", "cinco mil millones"},
        {"999999999999", "novecientos noventa y nueve mil novecientos noventa y nueve millones "
                         "novecientos noventa y nueve mil novecientos noventa y nueve"},
        {"1000000000000", "un billón"},
        {"2000001000000", "dos billones un millón"},
        {"-12", "menos doce"},
        {"-0,5", "cero"},
        {"1.234", "mil doscientos treinta y cuatro"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EnteroALetra(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.palabras)) << c.entrada;
    EXPECT_THROW(EnteroALetra(QString()), std::invalid_argument);
    EXPECT_THROW(EnteroALetra(QStringLiteral("1000000000000000")), std::out_of_range);
}

} // namespace
