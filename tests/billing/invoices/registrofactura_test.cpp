// The invoice record's row match and save on a real database, and its agreement indicators.
#include "billing/invoices/comprobacionfactura.h"
#include "billing/invoices/registrofactura.h"
#include "tests/billing/invoices/facturasprueba.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using billing::ClaveFactura;
using billing::ComprobacionFactura;
using billing::RegistroFactura;
using db::Money;

Money dinero(const char *texto) { return Money::fromText(QString::fromLatin1(texto)).value(); }

// The members are built in this order because the database file lives in the folder, and bd closes
// before both are removed.
class Registro : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    test::BaseComprobada base{dir.path(), 2024};
    db::Database bd;

    void SetUp() override
    {
        bd = db::Database::open(base.ruta());
        // Number 15 exists twice, with series A and with a blank one, so the number alone does not
        // identify a row. The others cover a NULL series, small letters, an asterisk and a plain
        // B. Every Base is different and therefore tells which row a key has found.
        const test::DatosFactura facturas[] = {
            {15, QStringLiteral("A "), {2024, 2, 3}, 7, QStringLiteral("100")},
            {15, QStringLiteral(" "), {2024, 2, 3}, 7, QStringLiteral("200")},
            {16, std::nullopt, {2024, 2, 4}, 7, QStringLiteral("300")},
            {17, QStringLiteral("ab "), {2024, 2, 5}, 7, QStringLiteral("400")},
            {18, QStringLiteral("*"), {2024, 2, 6}, 7, QStringLiteral("500")},
            {19, QStringLiteral("B "), {2024, 2, 6}, 7, QStringLiteral("600")},
        };
        for (const auto &f : facturas)
            test::Factura(bd, 2024, f);
    }
    // The Base of each row the key matches, in the order Filas returns them; an empty list means
    // that no row matches.
    QStringList bases(const ClaveFactura &clave)
    {
        QStringList t;
        for (const db::Row &r : RegistroFactura::Filas(bd, 2024, clave))
            t << r.money("Base").toString();
        return t;
    }
};

TEST_F(Registro, MatchesTheSeriesWithoutRegardToCaseOrTrailingBlanks)
{
    EXPECT_EQ(bases({15, QStringLiteral("A")}), QStringList({"100"}));
    EXPECT_EQ(bases({15, QStringLiteral("a")}), QStringList({"100"}));
    // An empty series in the key finds the blank one, but not the row of series A with the same
    // number.
    EXPECT_EQ(bases({15, QString()}), QStringList({"200"}));
    // A NULL series counts as no series, like a blank one.
    EXPECT_EQ(bases({16, QString()}), QStringList({"300"}));
    // Case is ignored on both sides: here the stored text is in small letters and the key in
    // capitals.
    EXPECT_EQ(bases({17, QStringLiteral("AB")}), QStringList({"400"}));
    // A stored "*" is a series like any other, never a wildcard.
    EXPECT_EQ(bases({18, QStringLiteral("*")}), QStringList({"500"}));
    // The asterisk of the key is no wildcard either: invoice 19 has series B and is not found.
    EXPECT_EQ(bases({19, QStringLiteral("*")}), QStringList());
    // The quote and the condition are compared as the text of a series, which no row has.
    EXPECT_EQ(bases({19, QStringLiteral("'B' OR 1=1")}), QStringList());
}

TEST_F(Registro, SavesTheLastMatchingRowAsTypedAndKeepsTheStoredSeries)
{
    // A second row with number 15 and no series, so that the key matches two rows and the test can
    // tell which one is written.
    test::Factura(bd, 2024, {15, QStringLiteral(" "), {2024, 2, 3}, 7, QStringLiteral("250")});
    // IdFactura is left unset on purpose. The saved row is still found under 15 afterwards, so
    // saving an existing invoice keeps its stored number.
    billing::ValoresFactura v;
    v.Fecha = QDate(2024, 2, 9);
    v.IdCliente = 8;
    v.Base = dinero("33.33");
    v.Suplido = dinero("-30");
    v.IVA = dinero("5.34");
    v.Remesa = 3;
    v.Cobrada = true;
    v.Serie = QStringLiteral("  ");
    // The version has to be read before saving: it records the row as it was seen, and Grabar
    // compares it with the row as it is then.
    billing::VersionFila version = RegistroFactura::Version(bd, 2024, {15, QString()});
    // The false says that the invoice is not new, so the key chooses the row to update.
    EXPECT_EQ(RegistroFactura::Grabar(bd, 2024, {15, QString()}, false, v, version), billing::EstadoGrabacion::Grabada);
    // The last match, with Base 250, becomes 33.33 and the first keeps its 200.
    EXPECT_EQ(bases({15, QString()}), QStringList({"200", "33.33"}));
    const db::Row r = RegistroFactura::Filas(bd, 2024, {15, QString()}).last();
    // The typed series was two blanks, yet the stored single blank stays.
    EXPECT_EQ(r.text("Serie"), QStringLiteral(" "));
    EXPECT_EQ(r.money("Suplido"), dinero("-30"));
    // The amounts are saved as given, with nothing recomputed or rejected: the negative Suplido
    // comes back unchanged too.
    EXPECT_EQ(r.money("IVA"), dinero("5.34"));
    EXPECT_EQ(r.integer("Remesa"), 3);
    EXPECT_EQ(r.integer("IdCliente"), 8);
    EXPECT_EQ(r.date("Fecha"), QDate(2024, 2, 9));
    EXPECT_TRUE(r.logical("Cobrada"));

    v.Serie = QStringLiteral("A");
    // Another row is saved now, so it needs a version of its own. The key is in small letters, and
    // the stored "A " must survive both that and the typed "A" without a blank.
    version = RegistroFactura::Version(bd, 2024, {15, QStringLiteral("a")});
    RegistroFactura::Grabar(bd, 2024, {15, QStringLiteral("a")}, false, v, version);
    EXPECT_EQ(RegistroFactura::Filas(bd, 2024, {15, QStringLiteral("A")}).first().text("Serie"), QStringLiteral("A "));
}

TEST_F(Registro, AnInvoiceChangedOrDeletedByAnotherSeatIsNotWrittenOver)
{
    billing::ValoresFactura v;
    v.IdFactura = 15;
    v.Base = dinero("99");
    v.Serie = QStringLiteral("A");
    // Writes straight to the table and leaves the version already read out of date, as a change
    // from another seat would.
    const auto otro = [this](const char *sql) { bd.execute(QString::fromUtf8(sql)); };
    // Marked collected elsewhere since it was read: refused, the mark kept.
    billing::VersionFila version = RegistroFactura::Version(bd, 2024, {15, QStringLiteral("A")});
    // Cobrada is not a value this test edits, but changing it is enough for the save to be
    // refused.
    otro("UPDATE Facturas2024 SET Cobrada = -1 WHERE IdFactura = 15 AND Serie = 'A '");
    EXPECT_EQ(RegistroFactura::Grabar(bd, 2024, {15, QStringLiteral("A")}, false, v, version),
              billing::EstadoGrabacion::Cambiada);
    // The 99 was not written: a refused save leaves the whole row alone.
    EXPECT_EQ(bases({15, QStringLiteral("A")}), QStringList({"100"}));
    // Deleted meanwhile: stored again as a new row, as for an invoice with no row.
    version = RegistroFactura::Version(bd, 2024, {15, QStringLiteral("A")});
    otro("DELETE FROM Facturas2024 WHERE IdFactura = 15 AND Serie = 'A '");
    // The row is gone, so there is nothing to overwrite and the invoice is inserted from v, which
    // carries the number 15 and series A for this purpose.
    EXPECT_EQ(RegistroFactura::Grabar(bd, 2024, {15, QStringLiteral("A")}, false, v, version),
              billing::EstadoGrabacion::Grabada);
    EXPECT_EQ(bases({15, QStringLiteral("A")}), QStringList({"99"}));
    // None when read, but stored by another seat since: not doubled.
    version = RegistroFactura::Version(bd, 2024, {16, QStringLiteral("A")});
    // The stored invoice 16 has a NULL series and does not match series A, so the version records
    // that no row was there.
    EXPECT_FALSE(version.Existia());
    otro("INSERT INTO Facturas2024 (IdFactura, Serie, Base) VALUES (16, 'A ', 1)");
    v.IdFactura = 16;
    // The version says there was no row and now there is one. Inserting would leave two invoices
    // 16 of series A.
    EXPECT_EQ(RegistroFactura::Grabar(bd, 2024, {16, QStringLiteral("A")}, false, v, version),
              billing::EstadoGrabacion::Cambiada);
    // Only the other seat's row is there, with its own Base of 1.
    EXPECT_EQ(bases({16, QStringLiteral("A")}), QStringList({"1"}));
}

TEST_F(Registro, ANewRowNeedsANumber)
{
    billing::ValoresFactura v;
    v.Serie = QStringLiteral("C");
    // A version that was never read from a row, which is what a new invoice has.
    billing::VersionFila version;
    // The number is missing from v, and the exception comes before anything is written: the count
    // below is still the six rows of the fixture.
    EXPECT_THROW(RegistroFactura::Grabar(bd, 2024, {0, QString()}, true, v, version), std::invalid_argument);
    EXPECT_EQ(bd.scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas2024")).toInteger(), 6);
    v.IdFactura = 40;
    // For a new row the number and series come from v. The key given here is empty, and the
    // invoice is then found as 40 of series C.
    RegistroFactura::Grabar(bd, 2024, {0, QString()}, true, v, version);
    EXPECT_EQ(bases({40, QStringLiteral("C")}), QStringList({"0"}));
    EXPECT_TRUE(RegistroFactura::NumeroExiste(bd, QStringLiteral("Facturas2024"), 40));
    // The number is looked up in the named table only, so 40 being taken in 2024 does not make it
    // taken in 2023.
    EXPECT_FALSE(RegistroFactura::NumeroExiste(bd, QStringLiteral("Facturas2023"), 40));
}

TEST(Comprobacion, TicksWhatTheRunWouldHaveComputed)
{
    // The three expected marks are VAT, withholding and net amount, each judged separately. 16 %
    // of 33.33 is 5.3328, so 5.33 is right and 5.34 is not. The net is checked against the
    // computed taxes, not the typed ones: 38.66 passes beside the wrong 5.34. Half a cent goes up
    // also below zero, so -1.125 becomes -1.12. In the full case 150 + 30 + 24 - 22.50 - 20 gives
    // 161.50. For 12345 the tax of 1975.20 is cut to 1975 on the last day of 2001 and kept on the
    // next.
    const struct {
        QDate fecha;
        const char *base, *suplidos, *tipoIva, *iva, *tipoIrpf, *irpf, *aCuenta, *liquido;
        bool esperado[3];
    } casos[] = {
        {{2008, 5, 1}, "33.33", "0", "16", "5.33", "0", "0", "0", "38.66", {true, true, true}},
        {{2008, 5, 1}, "33.33", "0", "16", "5.34", "0", "0", "0", "38.66", {false, true, true}},
        // Halves go up, as the billing run rounds them.
        {{2008, 5, 1}, "7.50", "0", "0", "0", "15", "1.13", "0", "6.37", {true, true, true}},
        {{2008, 5, 1}, "7.50", "0", "0", "0", "15", "1.12", "0", "6.37", {true, false, true}},
        {{2008, 5, 1}, "-7.50", "0", "0", "0", "15", "-1.12", "0", "-6.38", {true, true, true}},
        {{2008, 5, 1}, "150", "30", "16", "24", "15", "22.50", "20", "161.50", {true, true, true}},
        {{2008, 5, 1}, "150", "30", "16", "24", "15", "22.50", "20", "161.51", {true, true, false}},
        // Up to 2001 taxes are whole units.
        {{2001, 12, 31}, "12345", "0", "16", "1975", "0", "0", "0", "14320", {true, true, true}},
        {{2001, 12, 31}, "12345", "0", "16", "1975.20", "0", "0", "0", "14320.20", {false, true, false}},
        {{2002, 1, 1}, "12345", "0", "16", "1975.20", "0", "0", "0", "14320.20", {true, true, true}},
    };
    for (const auto &c : casos) {
        // The fields are filled by position, so the columns of the table above must stay in this
        // order.
        const ComprobacionFactura r = ComprobacionFactura::Comprobar(
            {c.fecha, dinero(c.base), dinero(c.suplidos), dinero(c.tipoIva), dinero(c.iva), dinero(c.tipoIrpf),
             dinero(c.irpf), dinero(c.aCuenta), dinero(c.liquido)});
        EXPECT_EQ(r.iva, c.esperado[0]) << c.base << " " << c.iva;
        EXPECT_EQ(r.retencion, c.esperado[1]) << c.base << " " << c.irpf;
        EXPECT_EQ(r.liquido, c.esperado[2]) << c.base << " " << c.liquido;
    }
}

} // namespace
