// The receipt's row of RECIBOS over a real SQLite file, read back with sqlite3: the amount read
// exactly from the list's text, the date of printing in words, and a refused amount that leaves
// the table as it was.
#include "billing/fees/recibo.h"

#include "tests/billing/fees/basehonorarios.h"

#include <stdexcept>

namespace {

// One table is enough for these tests; fila() reads every row, so a second receipt would show as
// an extra line.
class Recibo : public test::BaseHonorarios {
protected:
    Recibo() : BaseHonorarios({"RECIBOS"}) {}
    QString fila() const
    {
        // quote() puts the text between quotes, which makes the trailing blank of CAMPO9 visible,
        // and would print NULL as a word instead of emptying the whole joined row.
        return sqlite(QStringLiteral("SELECT quote(CAMPO1) || '|' || quote(CAMPO9) || '|' || quote(CAMPO10) || '|' || MEMO1 "
                                     "FROM RECIBOS"));
    }
};

TEST_F(Recibo, TheAmountIsReadExactlyFromTheListsText)
{
    struct Caso {
        const char *importe;
        QDate hoy;
        const char *fila;
    };
    // The words name zero euros ("CERO EUROS CON SIETE CENTIMOS") but leave the cents out when
    // there are none, as in one million. CAMPO1 comes from the date passed as hoy, not from the
    // payment's date of 01/03/2024.
    const Caso casos[] = {
        {"1.234,56", QDate(2024, 3, 5),
         "'5 de Marzo de 2024'|'1.234,56 '|'1.234,56'|#MIL DOSCIENTOS TREINTA Y CUATRO EUROS CON CINCUENTA Y SEIS "
         "CENTIMOS#"},
        {"0,07", QDate(2026, 12, 31), "'31 de Diciembre de 2026'|'0,07 '|'0,07'|#CERO EUROS CON SIETE CENTIMOS#"},
        {"1.000.000,00", QDate(2026, 1, 1), "'1 de Enero de 2026'|'1.000.000,00 '|'1.000.000,00'|#UN MILLÓN EUROS#"},
    };
    // The table is not emptied between cases. fila() must still give a single row, so each call
    // has to replace the receipt of the one before.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.importe);
        const qint64 id = billing::PrepararRecibo(
            billing::DatosRecibo{QStringLiteral("01/03/2024"), QStringLiteral("Provisión "), QString::fromUtf8(c.importe)},
            c.hoy, QStringLiteral("Asesoría"));
        EXPECT_EQ(fila(), QString::fromUtf8(c.fila));
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Id FROM RECIBOS")), QString::number(id));
    }
}

TEST_F(Recibo, ARefusedAmountOrNoPaymentLeavesNoOtherRow)
{
    // A valid receipt is stored first, so that the refused one has a row it could wrongly replace.
    const qint64 id = billing::PrepararRecibo(
        billing::DatosRecibo{QStringLiteral("01/03/2024"), QStringLiteral("Provisión "), QStringLiteral("100,00")},
        QDate(2024, 3, 5), QStringLiteral("Asesoría"));
    const QString antes = fila();
    EXPECT_THROW(billing::PrepararRecibo(billing::DatosRecibo{QStringLiteral("01/03/2024"), QStringLiteral("X "),
                                                              QStringLiteral("12,5x")},
                                         QDate(2024, 3, 5), QStringLiteral("Asesoría")),
                 std::invalid_argument);
    EXPECT_EQ(fila(), antes);
    // The same Id shows that the old row was kept, not deleted and written again with equal
    // contents.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Id FROM RECIBOS")), QString::number(id));
    // Having no payment is not an error: the call returns 0 and removes the earlier receipt,
    // unlike a refused amount, which throws and keeps it.
    EXPECT_EQ(billing::PrepararRecibo(std::nullopt, QDate(2024, 3, 5), QStringLiteral("Asesoría")), 0);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")), QStringLiteral("0"));
}

} // namespace
