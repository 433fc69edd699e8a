// The fee accrual: which codes fall due in which month, and the fee lines a committed run
// writes, with the unit counts it consumes.
#include "billing/billing-run/devengohonorarios.h"
#include "tests/billing/billing-run/facturacion.h"

#include <gtest/gtest.h>

namespace {

using billing::VenceEnMes;

// Each row passes the codes of kCodigos through VenceEnMes and collects those that fall due, so an
// expected list has to keep the order of kCodigos. A filled setting replaces the built-in months
// of its code: with the quarterly list set, T falls due in Abril and no longer in Marzo.
TEST(VenceEnMes, TheCodesOfTheTable)
{
    // "03", "X" and the empty code stand in no expected list: month codes match as text, so "03"
    // is not "3". The small "m" and "t" fall due together with "M" and "T".
    const QString kCodigos[] = {"M", "B", "T", "S", "C", "A", "1", "2", "3", "4", "5", "6",
                                "7", "8", "9", "10", "11", "12", "03", "X", "", "m", "t"};
    const struct {
        const char *mes, *trimestral, *semestral;
        QStringList vencen;
    } casos[] = {
        {"Marzo", "", "", {"M", "T", "3", "m", "t"}},
        {"Diciembre", "", "", {"M", "B", "T", "S", "C", "A", "12", "m", "t"}},
        {"Junio", "", "", {"M", "B", "T", "S", "6", "m", "t"}},
        {"Abril", "Enero, Abril, Julio y Octubre", "", {"M", "B", "T", "C", "4", "m", "t"}},
        {"Marzo", "Enero, Abril, Julio y Octubre", "", {"M", "3", "m"}},
        {"Junio", "", "Marzo y Septiembre", {"M", "B", "T", "6", "m", "t"}},
        {"Septiembre", "", "Marzo y Septiembre", {"M", "T", "S", "9", "m", "t"}},
        // The months compare exactly: a setting in small letters names no month.
        {"Abril", "abril", "", {"M", "B", "C", "4", "m"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " / " + c.trimestral + " / " + c.semestral);
        QStringList vencen;
        for (const QString &codigo : kCodigos)
            if (VenceEnMes(codigo, QString::fromUtf8(c.mes), QString::fromUtf8(c.trimestral),
                           QString::fromUtf8(c.semestral)))
                vencen << codigo;
        EXPECT_EQ(vencen, c.vencen);
    }
}

// Every month of every code, as a calendar: "x" where the code falls due, from January to
// December, without the settings Trimestral and Semestral and with them.
TEST(VenceEnMes, TheCalendarOfEveryCode)
{
    // The two settings move T and S and leave the other codes alone: T goes from months 3, 6, 9
    // and 12 to 1, 4, 7 and 10, and S from 6 and 12 to 3 and 9. The remaining rows hold the same
    // string in both columns.
    const QString kTrimestral = QStringLiteral("Enero, Abril, Julio y Octubre");
    const QString kSemestral = QStringLiteral("Marzo y Septiembre");
    const struct {
        const char *codigo;
        const char *sinAjustes, *conAjustes; // EFMAMJJASOND
    } codigos[] = {
        {"M", "xxxxxxxxxxxx", "xxxxxxxxxxxx"},
        {"B", ".x.x.x.x.x.x", ".x.x.x.x.x.x"},
        {"T", "..x..x..x..x", "x..x..x..x.."},
        {"C", "...x...x...x", "...x...x...x"},
        {"S", ".....x.....x", "..x.....x..."},
        {"A", "...........x", "...........x"},
        {"1", "x...........", "x..........."},
        {"2", ".x..........", ".x.........."},
        {"3", "..x.........", "..x........."},
        {"4", "...x........", "...x........"},
        {"5", "....x.......", "....x......."},
        {"6", ".....x......", ".....x......"},
        {"7", "......x.....", "......x....."},
        {"8", ".......x....", ".......x...."},
        {"9", "........x...", "........x..."},
        {"10", ".........x..", ".........x.."},
        {"11", "..........x.", "..........x."},
        {"12", "...........x", "...........x"},
    };
    // Builds the year of one code as twelve characters whose position is the month, so one failed
    // comparison shows which months moved.
    const auto calendario = [](const QString &codigo, const QString &trimestral, const QString &semestral) {
        QString meses;
        for (const char *mes : {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                                "Septiembre", "Octubre", "Noviembre", "Diciembre"})
            meses += VenceEnMes(codigo, QString::fromUtf8(mes), trimestral, semestral) ? u'x' : u'.';
        return meses;
    };
    for (const auto &c : codigos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(calendario(codigo, {}, {}), QString::fromUtf8(c.sinAjustes)) << c.codigo;
        EXPECT_EQ(calendario(codigo, kTrimestral, kSemestral), QString::fromUtf8(c.conAjustes)) << c.codigo;
    }
}

// One accrual case on real files: the fees and counts it starts from, the month, the fee lines
// a committed run leaves (client|text|amount) and the unit rows left (link code|key|count).
struct Caso {
    const char *nombre;
    const char *mes;
    // Takes the base fixture because Devengo is declared further down. The lambdas cast it back to
    // Devengo to reach the helpers made public there, which holds because the test passes itself.
    std::function<void(test::Facturacion &)> datos;
    // In the order of IdAlbaran, with repeated lines kept: two equal fees falling due are two
    // entries here.
    QStringList lineas;
    QStringList quedan;
};

// googletest finds this printer by its name and namespace. Without it a failing case would be
// shown as raw bytes instead of its name.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nombre; }

// The parameter comes in through WithParamInterface, so the plain TEST_F tests below can share
// this set-up. They must not call GetParam, which has no value outside a TEST_P.
class Devengo : public test::Facturacion, public ::testing::WithParamInterface<Caso> {
public:
    // What the cases share: an active client 1 with link codes A1,B2, a ceased client 2, and
    // the concepts 1 to 3.
    void SetUp() override
    {
        // The base set-up runs first because the helpers below write to the database it prepares.
        // One Cliente is then reused for the three rows, so a field keeps its value until it is
        // changed: client 2 inherits the codes A1,B2.
        test::Facturacion::SetUp();
        test::Cliente c;
        c.id = 1;
        c.codZvk = QStringLiteral("A1,B2");
        cliente(c);
        c.id = 2;
        c.cese = QDate(2025, 12, 31);
        cliente(c);
        c.id = 3;
        // Clears the cessation date left by client 2; otherwise client 3 would be a ceased client
        // too and would get no fee line.
        c.cese = {};
        c.codZvk.clear();
        cliente(c);
        // The outer blanks are there to be trimmed: the expected text is "Iguala mensual " with
        // the single trailing blank that the other concepts get as well.
        concepto(1, QStringLiteral("  Iguala mensual  "));
        concepto(2, QStringLiteral("Nóminas"));
        concepto(3, QStringLiteral("Cuentas anuales"));
    }
    using test::Facturacion::honorario;
    using test::Facturacion::unidades;
    using test::Facturacion::ajuste;
    using test::Facturacion::bd;
};

TEST_P(Devengo, WritesTheFeeLinesOfTheMonth)
{
    const Caso &c = GetParam();
    // The fees and unit counts have to be stored before the run, which reads them from the
    // database.
    c.datos(*this);
    billing::EntradaFacturacion e = entrada();
    e.Combo1 = QString::fromUtf8(c.mes);
    ASSERT_EQ(grabar(e), billing::ProcesarFacturacion::Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, Texto, Importe FROM Albaranes2026 WHERE Tipo = 'H' "
                                   "ORDER BY IdAlbaran")),
              c.lineas);
    // Shows what the run consumed: unit rows it counted are gone, and rows of another key or link
    // code must still be here untouched.
    EXPECT_EQ(filas(QStringLiteral("SELECT EMPRESAZVK, CLAVE, UNIDADES FROM UNIDADES ORDER BY ID")), c.quedan);
}

const Caso kCasos[] = {
    {"Marzo", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // Of the eight codes M, T and 3 fall due in March, hence three equal lines.
         for (const char *codigo : {"M", "B", "T", "S", "C", "A", "3", "4"})
             d.honorario(1, 1, QString::fromUtf8(codigo), 10);
     },
     {"1|Iguala mensual |10", "1|Iguala mensual |10", "1|Iguala mensual |10"},
     {}},
    {"Diciembre", "Diciembre",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // In December everything but "11" falls due, hence seven lines out of eight fees.
         for (const char *codigo : {"M", "B", "T", "S", "C", "A", "11", "12"})
             d.honorario(1, 2, QString::fromUtf8(codigo), 1);
     },
     QStringList(7, QStringLiteral("1|Nóminas |1")),
     {}},
    {"Trimestral set", "Abril",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.ajuste(QStringLiteral("Facturación"), QStringLiteral("Trimestral"),
                  QStringLiteral("Enero, Abril, Julio y Octubre"));
         // April is not a quarter month by default, so this line can come only from the setting.
         d.honorario(1, 3, QStringLiteral("T"), 30);
     },
     {"1|Cuentas anuales |30"},
     {}},
    {"Trimestral set, Marzo", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.ajuste(QStringLiteral("Facturación"), QStringLiteral("Trimestral"),
                  QStringLiteral("Enero, Abril, Julio y Octubre"));
         // March would be a quarter month by default. No line is expected, since the setting takes
         // the place of the default and does not add to it.
         d.honorario(1, 3, QStringLiteral("T"), 30);
     },
     {},
     {}},
    {"Semestral set", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.ajuste(QStringLiteral("Facturación"), QStringLiteral("Semestral"), QStringLiteral("Marzo y Septiembre"));
         d.honorario(1, 3, QStringLiteral("S"), 40);
     },
     {"1|Cuentas anuales |40"},
     {}},
    {"m and 03", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.honorario(1, 1, QStringLiteral("m"), 11);
         d.honorario(1, 2, QStringLiteral("03"), 12);
     },
     {"1|Iguala mensual |11"},
     {}},
    {"ceased client, missing concept", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // Client 2 has ceased and concept 9 does not exist, so neither fee gives a line, and the
         // run still ends saved. Client 3 has no link codes but is billed, since its fee has no
         // unit key.
         d.honorario(2, 1, QStringLiteral("M"), 10);
         d.honorario(1, 9, QStringLiteral("M"), 10);
         d.honorario(3, 2, QStringLiteral("M"), 13);
     },
     {"3|Nóminas |13"},
     {}},
    {"A1,B2 giving 500", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // A fee with a key is multiplied by the units of all the client's link codes: 100 x (3 +
         // 2) = 500. Code and key match in any case, so b2/act counts, while the ALT row stays.
         d.honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral("ACT"));
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 3, QStringLiteral("202601"));
         d.unidades(QStringLiteral("b2"), QStringLiteral("act"), 2);
         d.unidades(QStringLiteral("A1"), QStringLiteral("ALT"), 5);
     },
     {"1|Nóminas |500"},
     {"A1|ALT|5"}},
    {"A1, B2 counting A1 only", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // The list is split at the comma without trimming, so the second code is " B2" and does
         // not match the row of B2: 100 x 3 = 300, and that row stays. The key " ACT " of the fee
         // is trimmed.
         d.bd.execute(QStringLiteral("UPDATE CLIENTES SET CodZVK = 'A1, B2' WHERE IdCliente = 1"));
         d.honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral(" ACT "));
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 3);
         d.unidades(QStringLiteral("B2"), QStringLiteral("ACT"), 2);
     },
     {"1|Nóminas |300"},
     {"B2|ACT|2"}},
    {"keys with accents in any case", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // Case and outer blanks are ignored but accents are not: 3 + 2 units match, giving 500,
         // while NOMINA and ÑOMINA are other keys and keep their rows.
         d.honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral("ñóMINA"));
         d.unidades(QStringLiteral("A1"), QStringLiteral("ÑÓMINA"), 3);
         d.unidades(QStringLiteral("B2"), QStringLiteral("Ñómina "), 2);
         d.unidades(QStringLiteral("A1"), QStringLiteral("NOMINA"), 5);
         d.unidades(QStringLiteral("A1"), QStringLiteral("ÑOMINA"), 7);
     },
     {"1|Nóminas |500"},
     {"A1|NOMINA|5", "A1|ÑOMINA|7"}},
    {"zero total: no line, rows deleted", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral("ACT"));
         // 0 plus an empty count is a total of 0, so no line is written, yet both rows are
         // consumed. C3 is not a code of client 1 and keeps its 4.
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 0);
         d.unidades(QStringLiteral("B2"), QStringLiteral("ACT"), std::nullopt);
         d.unidades(QStringLiteral("C3"), QStringLiteral("ACT"), 4);
     },
     {},
     {"C3|ACT|4"}},
    {"an empty count adds nothing", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral("ACT"));
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), std::nullopt);
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 2);
     },
     {"1|Nóminas |200"},
     {}},
    {"no link codes", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         // Client 3 has no codes, and an empty list must not match the row whose link code is
         // empty: no units, no line, and the row stays.
         d.honorario(3, 2, QStringLiteral("M"), 100, QStringLiteral("ACT"));
         d.unidades(QStringLiteral(""), QStringLiteral("ACT"), 2);
     },
     {},
     {"|ACT|2"}},
    {"10.555 giving 10.56", "Marzo",
     [](test::Facturacion &f) {
         auto &d = static_cast<Devengo &>(f);
         d.honorario(1, 1, QStringLiteral("M"), db::Money::fromUnits(105550));
         // The price is rounded before it is multiplied: 10.555 becomes 10.56, and 10.56 x 3 =
         // 31.68. Multiplying first would give 31.665, which does not round to that amount.
         d.honorario(1, 2, QStringLiteral("M"), db::Money::fromUnits(105550), QStringLiteral("ACT"));
         d.unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 3);
     },
     {"1|Iguala mensual |10,56", "1|Nóminas |31,68"},
     {}},
};

// Test names may hold only letters, digits and underscores, so the free text of nombre goes
// through nombreDeCaso.
INSTANTIATE_TEST_SUITE_P(Casos, Devengo, ::testing::ValuesIn(kCasos), [](const auto &info) { return test::nombreDeCaso(info.param.nombre); });

TEST_F(Devengo, AFeeLineCarriesTodayTheConceptAsOrderAndTheSuppliedFlag)
{
    honorario(1, 3, QStringLiteral("M"), 100, {}, true);
    billing::EntradaFacturacion e = entrada();
    e.Combo1 = QStringLiteral("Enero");
    ASSERT_EQ(grabar(e), billing::ProcesarFacturacion::Fin::Grabado);
    // The line is dated on the day of the run although the month billed is Enero, and ORDEN is the
    // concept number 3 padded to ten digits.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, Fecha, Suplido, Tipo, ORDEN FROM Albaranes2026")),
              QStringList{"1|21/12/2026|Verdadero|H|0000000003"});
}

TEST_F(Devengo, NoMonthWritesNoLineAndConsumesNoUnits)
{
    honorario(1, 2, QStringLiteral("M"), 100, QStringLiteral("ACT"));
    unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 3);
    // Combo1 is left as entrada() gives it, with no month chosen. Even M, due in all twelve
    // months, then writes nothing, and the run still commits.
    ASSERT_EQ(grabar(entrada()), billing::ProcesarFacturacion::Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Albaranes2026")), QStringList{"0"});
    EXPECT_EQ(filas(QStringLiteral("SELECT EMPRESAZVK, UNIDADES FROM UNIDADES")), QStringList{"A1|3"});
}

} // namespace
