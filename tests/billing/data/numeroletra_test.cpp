/*
 * Checks the spelling of amounts in Spanish words for receipts. NumeroALetra takes an amount as
 * text, with optional words for the unit and the cents and an optional fixed width; EnteroALetra
 * spells whole numbers. The tables compare complete texts, so blanks, accents and word endings
 * count. Bad input must throw, not give words.
 */
#include "billing/data/numeroletra.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One input text and the exact words expected for it; the tests below share this type.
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
    // Missing decimals are filled on the right, so "12,5" is fifty cents and "12,05" is five. Zero
    // cents are left out altogether, but a zero whole part is spelled. Points and blanks group
    // thousands here, and the blank after the last word does not reach the result.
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
    // The width counts characters: "doce euros" has 10, so 10 leaves it as it is, 12 adds two
    // blanks and 6 cuts it to "doce e". The default of 0 in the calls without a width neither pads
    // nor cuts.
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 10, QStringLiteral("euros")), QStringLiteral("doce euros"));
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 12, QStringLiteral("euros")), QStringLiteral("doce euros  "));
    EXPECT_EQ(NumeroALetra(QStringLiteral("12"), 6, QStringLiteral("euros")), QStringLiteral("doce e"));
    // A whole part that is not a number is the caller's error.
    EXPECT_THROW(NumeroALetra(QStringLiteral(",50")), std::invalid_argument);
    // Letters and an empty whole part are refused alike, so ",50" throws although "0,50" is
    // accepted.
    EXPECT_THROW(NumeroALetra(QStringLiteral("doce")), std::invalid_argument);
}

TEST(EnteroALetra, WholeNumbers)
{
    // One is "una" at the end of the number but "un" before mil, millones and billones: 21021021
    // splits into 21, 21 and 21 and reads veintiún millones, veintiún mil, veintiuna. A lone
    // thousand is "mil" without "un", while a single million takes "un millón" and the singular. A
    // thousand millions has no word of its own; a new one, billón, comes at twelve zeros.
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
    // "-0,5" gives plain "cero": the decimals are dropped, and no minus is spelled before zero.
    for (const auto &c : casos)
        EXPECT_EQ(EnteroALetra(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.palabras)) << c.entrada;
    // Empty text is not a number, while sixteen digits are a number beyond the range, so the two
    // throw different exception types.
    EXPECT_THROW(EnteroALetra(QString()), std::invalid_argument);
    EXPECT_THROW(EnteroALetra(QStringLiteral("1000000000000000")), std::out_of_range);
}

// The words that follow no rule, in each group: units, after a hundred, thousands, millions.
TEST(EnteroALetra, TheIrregularWordsOfEachGroup)
{
    // The same irregular words must come out right wherever a group of three digits stands.
    // 515715915 splits into 515, 715 and 915: quinientos quince millones, setecientos quince mil,
    // novecientos quince. A bare hundred is "cien", also before mil and millones, but becomes
    // "ciento" as soon as tens or units follow, as in 110 and 111000.
    const Caso casos[] = {
        {"10", "diez"},
        {"11", "once"},
        {"12", "doce"},
        {"13", "trece"},
        {"14", "catorce"},
        {"15", "quince"},
        {"16", "dieciseis"},
        {"17", "diecisiete"},
        {"18", "dieciocho"},
        {"19", "diecinueve"},
        {"20", "veinte"},
        {"21", "veintiuna"},
        {"22", "veintidos"},
        {"23", "veintitres"},
        {"24", "veinticuatro"},
        {"25", "veinticinco"},
        {"26", "veintiseis"},
        {"27", "veintisiete"},
        {"28", "veintiocho"},
        {"29", "veintinueve"},
        {"100", "cien"},
        {"500", "quinientos"},
        {"700", "setecientos"},
        {"900", "novecientos"},
        {"110", "ciento diez"},
        {"111", "ciento once"},
        {"119", "ciento diecinueve"},
        {"121", "ciento veintiuna"},
        {"511", "quinientos once"},
        {"715", "setecientos quince"},
        {"929", "novecientos veintinueve"},
        {"1011", "mil once"},
        {"1100", "mil cien"},
        {"11000", "once mil"},
        {"15000", "quince mil"},
        {"17000", "diecisiete mil"},
        {"21000", "veintiún mil"},
        {"22000", "veintidos mil"},
        {"29000", "veintinueve mil"},
        {"111000", "ciento once mil"},
        {"500000", "quinientos mil"},
        {"700000", "setecientos mil"},
        {"900000", "novecientos mil"},
        {"11000000", "once millones"},
        {"16000000", "dieciseis millones"},
        {"21000000", "veintiún millones"},
        {"23000000", "veintitres millones"},
        {"100000000", "cien millones"},
        {"500000000", "quinientos millones"},
        {"700000000", "setecientos millones"},
        {"900000000", "novecientos millones"},
        {"11011011", "once millones once mil once"},
        {"111111111", "ciento once millones ciento once mil ciento once"},
        {"515715915", "quinientos quince millones setecientos quince mil novecientos quince"},
    };
    // The input is printed on failure, since many rows share this one comparison.
    for (const auto &c : casos)
        EXPECT_EQ(EnteroALetra(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.palabras)) << c.entrada;
}

} // namespace
