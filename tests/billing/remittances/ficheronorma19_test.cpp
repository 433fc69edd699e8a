// The Norma 19 writer against golden files composed by hand from the record tables, and its
// refusal of every receipt or header value that would not fit the file as it stands.
#include "billing/remittances/ficheronorma19.h"

#include "platform/fs/paths.h"
#include "platform/text/strings.h"
#include "tests/billing/remittances/golden.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using billing::DatosRemesa;
using billing::FicheroNorma19;
using billing::LineaRecibo;
using billing::ReciboRemesa;
using db::Money;

// The result is dereferenced without a check, so the text must be an amount that Money::fromText
// can read.
Money euros(const char *texto) { return *Money::fromText(QString::fromLatin1(texto)); }

// A header that passes Comprobar as it stands, so that each test spoils just what it wants to see
// refused. The dates are fixed for the sake of the golden files.
DatosRemesa cabecera(const QString &cif, const QString &ordenante, bool detallado)
{
    DatosRemesa d;
    d.cif = cif;
    d.sufijo = QStringLiteral("1");
    d.fechaConfeccion = QDate(2026, 3, 15);
    d.fechaCargo = QDate(2026, 3, 20);
    // Fitted to the 40 characters of the field here, before the writer sees it.
    d.ordenante = text::fitLeft(ordenante, 40);
    d.entidad = QStringLiteral("2100");
    d.oficina = QStringLiteral("0001");
    d.cuentaAbono = QStringLiteral("21000001230200012345");
    d.detallado = detallado;
    return d;
}

// The receipt most tests start from. Its name needs Windows-1252, because the euro sign has no
// byte in Latin-1.
ReciboRemesa munoz()
{
    ReciboRemesa r;
    r.numeroFactura = 57;
    r.codigoCliente = 12;
    r.nombre = QStringLiteral("MUÑOZ €UROS SL");
    r.cifCliente = QStringLiteral("X1234567");
    r.fechaFactura = QDate(2026, 3, 10);
    r.base = 100;
    r.tipoIva = 21;
    r.cuotaIva = 21;
    r.tipoIrpf = 15;
    r.cuotaIrpf = 15;
    // Deliberately unrelated to 100 + 21 - 15 = 106: the 567 cents expected of the plain file show
    // that the amount written is this one and is not worked out from base and taxes.
    r.liquido = euros("5.67");
    r.banco = QStringLiteral("0049");
    r.agencia = QStringLiteral("1500");
    // Blank check digits are accepted; the plain golden case passes Comprobar with them.
    r.digitos = QStringLiteral("  ");
    r.cuenta = QStringLiteral("0123456789");
    return r;
}

// Leaves base, taxes and lines at their defaults, so a receipt used as it comes has nothing to
// detail.
ReciboRemesa rosa(std::int32_t factura, Money liquido)
{
    ReciboRemesa r;
    r.numeroFactura = factura;
    r.codigoCliente = 30;
    r.nombre = QStringLiteral("ROSA DIEZ");
    r.cifCliente = QStringLiteral("12345678Z");
    r.fechaFactura = QDate(2026, 3, 10);
    r.liquido = liquido;
    r.banco = QStringLiteral("2085");
    r.agencia = QStringLiteral("0101");
    r.digitos = QStringLiteral("12");
    r.cuenta = QStringLiteral("9876543210");
    return r;
}

// Line i is worth i, so the sum is n(n+1)/2: ten lines add up to 55, the base given to invoice 61.
std::vector<LineaRecibo> lineas(int n)
{
    std::vector<LineaRecibo> l;
    for (int i = 1; i <= n; ++i)
        l.push_back({QStringLiteral("Linea %1").arg(i), Money(i)});
    return l;
}

// One golden file and the counters it must leave. Header and receipts are functions so that each
// test builds its own values when it runs, and not while the table is initialised.
struct Golden {
    const char *nombre;
    std::function<DatosRemesa()> datos;
    std::function<std::vector<ReciboRemesa>()> recibos;
    // registros counts the records of the receipts, without the two before them and the two totals
    // after: the plain file of one receipt counts 1 and has five records. centimos is the sum of
    // the receipts in cents.
    std::int64_t registros, recibosContados, centimos;
    int avisos; // receipts of more than ten lines
};

const Golden kGolden[] = {
    {"plano_una.dat", [] { return cabecera("B12345678", "ASESORIA LOPEZ SL", false); },
     [] { return std::vector<ReciboRemesa>{munoz()}; }, 1, 1, 567, 0},
    {"detallado_una.dat", [] { return cabecera("g12345678", "ASESORIA GIL SLU", true); },
     [] {
         ReciboRemesa r = munoz();
         // The figures agree here: the lines add up to 80 + 20 = 100, and 100 + 21 - 15 gives 106.
         // The first description, of 55 characters, is long on purpose.
         r.liquido = 106;
         r.lineas = {{QStringLiteral("Honorarios de asesoramiento fiscal del primer trimestre"), 80},
                     {QStringLiteral("Gastos de correo"), 20}};
         return std::vector<ReciboRemesa>{r};
     },
     6, 1, 10600, 0},
    {"detallado_diez.dat", [] { return cabecera("g12345678", "ASESORIA GIL SLU", true); },
     [] {
         // Ten lines is the most a receipt can have without a warning. 55 + 11.55 of VAT makes the
         // 66.55 to collect.
         ReciboRemesa r = rosa(61, euros("66.55"));
         r.base = 55;
         r.tipoIva = 21;
         r.cuotaIva = euros("11.55");
         r.tipoIrpf = 0;
         r.lineas = lineas(10);
         return std::vector<ReciboRemesa>{r};
     },
     6, 1, 6655, 0},
    {"detallado_sin_celdas.dat", [] { return cabecera("g12345678", "ASESORIA GIL SLU", true); },
     [] {
         // One line more than ten brings the warning, and the receipt then takes a single record,
         // like the two without lines: 3 receipts, 3 records. The cents are 1100 + 2550 + 0 =
         // 3650, so a receipt of zero is accepted and counted.
         ReciboRemesa once = rosa(58, 11);
         once.lineas = lineas(11);
         return std::vector<ReciboRemesa>{once, rosa(59, euros("25.50")), rosa(60, 0)};
     },
     3, 3, 3650, 1},
    {"detallado_sin_tipo.dat", [] { return cabecera("g12345678", "ASESORIA GIL SLU", true); },
     [] {
         // No VAT rate or amount is set, and 100 - 15 withheld leaves 85. The descriptions carry
         // control characters that must not reach the file.
         ReciboRemesa r = rosa(62, 85);
         r.base = 100;
         r.tipoIrpf = 15;
         r.cuotaIrpf = 15;
         r.lineas = {{QStringLiteral("Cierre\u000Banual"), 60},
                     {QStringLiteral("Nota\u0001pegada"), 25},
                     {QStringLiteral("Fra.\r\n57"), 15}};
         return std::vector<ReciboRemesa>{r};
     },
     6, 1, 8500, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const Golden &g, std::ostream *os) { *os << g.nombre; }

class Golden19 : public ::testing::TestWithParam<Golden> {};

TEST_P(Golden19, WritesTheRecordsOfTheTablesByteForByte)
{
    const Golden &g = GetParam();
    test::TempProgramDir dir;
    FicheroNorma19 fichero(g.datos());
    const std::vector<ReciboRemesa> recibos = g.recibos();
    EXPECT_EQ(fichero.Comprobar(recibos), QStringList());
    int avisos = 0;
    // The callback is called for a receipt with too many lines. Invoice 58 is the one in the table
    // that has eleven, so another number means a wrong warning.
    const QByteArray bytes = fichero.Componer(recibos, [&avisos](const ReciboRemesa &r) {
        EXPECT_EQ(r.numeroFactura, 58);
        ++avisos;
    });
    const QString ruta = dir.file(QStringLiteral("salida.dat"));
    QString error;
    ASSERT_TRUE(fs::writeFileAtomically(ruta, bytes, &error)) << error.toStdString();
    EXPECT_TRUE(golden::sameBytes(ruta, QString::fromLatin1(g.nombre)));
    // The counters are read after Componer because they describe the file it has just composed.
    EXPECT_EQ(fichero.ContadorRegistros(), g.registros);
    EXPECT_EQ(fichero.ContadorRecibos(), g.recibosContados);
    EXPECT_EQ(fichero.ImporteRemesa(), g.centimos);
    EXPECT_EQ(avisos, g.avisos);
    // Splitting at LF leaves the CR on each piece, hence 163, and an empty piece after the last
    // record, which is skipped.
    for (const QByteArray &linea : bytes.split('\n'))
        if (!linea.isEmpty()) {
            EXPECT_EQ(linea.size(), 163) << "162 characters and CR";
            EXPECT_TRUE(linea.endsWith('\r'));
        }
}

INSTANTIATE_TEST_SUITE_P(Norma19, Golden19, ::testing::ValuesIn(kGolden),
                         [](const auto &info) {
                             QString n = QString::fromLatin1(info.param.nombre);
                             // Takes off ".dat", since a GoogleTest name admits no dot.
                             n.chop(4);
                             return n.toStdString();
                         });

TEST(Norma19, TextsAreWindows1252AndReadBackWithIconv)
{
    FicheroNorma19 fichero(cabecera("B12345678", "ASESORIA LOPEZ SL", false));
    const QByteArray bytes = fichero.Componer({munoz()});
    // D1 and 80 are the Windows-1252 bytes of Ñ and €. The letters after the escapes, O and U, are
    // no hexadecimal digits; a letter from A to F there would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("MU\xD1OZ \x80UROS SL"));
    const QString utf8 = QString::fromUtf8(test::runTool(
        QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"),
                                  QStringLiteral("-t"), QStringLiteral("UTF-8")},
        bytes));
    EXPECT_TRUE(utf8.contains(QStringLiteral("MUÑOZ €UROS SL")));
}

TEST(Norma19, ConceptOfPlainReceiptsComesFromTheSettingOrIsBlank)
{
    for (const auto &[concepto, esperado] : {
             // The last pair has 45 characters for a field of 40 and expects the first 40.
             std::pair{QStringLiteral("COBRO TRIMESTRAL"), QStringLiteral("COBRO TRIMESTRAL")},
             std::pair{QString(), QString()},
             std::pair{QString(45, u'x'), QString(40, u'x')}}) {
        DatosRemesa d = cabecera("B12345678", "ASESORIA LOPEZ SL", false);
        d.conceptoRecibos = concepto;
        FicheroNorma19 fichero(d);
        // Two records come before the receipts, so the first receipt is at index 2.
        const QByteArray registro = fichero.Componer({munoz()}).split('\n').at(2);
        // fitLeft pads the expected text with blanks to the full width, so an unset concept has to
        // be 40 blanks and not a shorter record.
        EXPECT_EQ(registro.mid(114, 40), text::fitLeft(esperado, 40).toLatin1());
    }
}

TEST(Norma19, ControlCharactersOfATextBecomeBlanks)
{
    DatosRemesa d = cabecera("g12345678", "ASESORIA GIL SLU", true);
    ReciboRemesa r = munoz();
    r.lineas = {{QStringLiteral("Primera\r\nsegunda"), 1}};
    FicheroNorma19 fichero(d);
    const QByteArray bytes = fichero.Componer({r});
    // One detailed receipt makes ten records, and a line break that survived from the description
    // would make eleven.
    EXPECT_EQ(bytes.count("\r\n"), 10);
    // CR and LF become a blank each, which keeps the length of the text: hence the two blanks.
    EXPECT_TRUE(bytes.contains("Primera  segunda"));
}

// One fault each; the receipt is Muñoz's invoice 57 unless the case changes it.
struct Falta {
    const char *caso;
    // Changes the valid header and receipts in place; it may touch either or both.
    std::function<void(DatosRemesa &, std::vector<ReciboRemesa> &)> cambiar;
    const char *texto; // the whole text of the fault
};

// Some cases mark a border. 100000000.00 euros are 10000000000 cents, eleven digits. In ŁÓDŹ just
// Ł and Ź are named, because Ó exists in Windows-1252.
const Falta kFaltas[] = {
    {"negative", [](auto &, auto &r) { r[0].liquido = euros("-0.01"); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: el importe líquido es negativo"},
    {"elevenDigits", [](auto &, auto &r) { r[0].liquido = euros("100000000.00"); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: el importe no cabe en 10 cifras"},
    {"noName", [](auto &, auto &r) { r[0].nombre = QStringLiteral("   "); r[0].serie = QStringLiteral("A "); },
     "Factura 57 serie A, cliente 000012 : el cliente no tiene nombre"},
    {"noAccount", [](auto &, auto &r) { r[0].cuenta.clear(); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: falta la cuenta bancaria"},
    {"notDigits", [](auto &, auto &r) { r[0].banco = QStringLiteral("00A9"); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: la cuenta bancaria no son cifras de su longitud"},
    {"tooLong", [](auto &, auto &r) { r[0].digitos = QStringLiteral("123"); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: la cuenta bancaria no son cifras de su longitud"},
    {"allZeros",
     [](auto &, auto &r) {
         // A bank of one digit would also fail on length, but the fault expected is the one about
         // zeros. With a real bank and branch, as in the next case, an account of zeros counts as
         // missing instead.
         r[0].banco = QStringLiteral("0");
         r[0].agencia = QStringLiteral("0000");
         r[0].cuenta = QStringLiteral("0000000000");
     },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: la cuenta bancaria es todo ceros"},
    {"accountOfZeros", [](auto &, auto &r) { r[0].cuenta = QStringLiteral("0000000000"); },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: falta la cuenta bancaria"},
    {"notWindows1252", [](auto &, auto &r) { r[0].nombre = QStringLiteral("ΩMEGA SL"); },
     "Factura 57, cliente 000012 ΩMEGA SL: contiene caracteres que el fichero no admite: Ω"},
    {"lineNotWindows1252",
     [](auto &d, auto &r) {
         // The test starts from a plain header, so the case turns it into a detailed one before
         // giving the receipt a line.
         d.detallado = true;
         r[0].lineas = {{QStringLiteral("Gestión ✓"), 1}};
     },
     "Factura 57, cliente 000012 MUÑOZ €UROS SL: contiene caracteres que el fichero no admite: ✓"},
    {"total",
     [](auto &, auto &r) {
         // Each receipt is 6000000000 cents and fits in ten digits; the two together are
         // 12000000000 and do not.
         r[0].liquido = euros("60000000.00");
         r.push_back(r[0]);
     },
     "El importe total de la remesa no cabe en 10 cifras"},
    {"orderingParty", [](auto &d, auto &) { d.ordenante = QStringLiteral("ŁÓDŹ"); },
     "El nombre del ordenante contiene caracteres que el fichero no admite: ŁŹ"},
    {"creditAccount", [](auto &d, auto &) { d.cuentaAbono = QStringLiteral("2100"); },
     "La cuenta de abono debe tener 20 cifras"},
    {"suffix", [](auto &d, auto &) { d.sufijo = QStringLiteral("1234"); },
     "El sufijo admite como mucho 3 cifras"},
};

void PrintTo(const Falta &f, std::ostream *os) { *os << f.caso; }

class Faltas19 : public ::testing::TestWithParam<Falta> {};

TEST_P(Faltas19, IsTheOneFaultFound)
{
    DatosRemesa d = cabecera("B12345678", "ASESORIA LOPEZ SL", false);
    std::vector<ReciboRemesa> recibos{munoz()};
    GetParam().cambiar(d, recibos);
    // The whole list is compared, so a second fault set off by the same change fails the test as
    // well.
    EXPECT_EQ(FicheroNorma19(d).Comprobar(recibos), QStringList{QString::fromUtf8(GetParam().texto)});
}

INSTANTIATE_TEST_SUITE_P(Norma19, Faltas19, ::testing::ValuesIn(kFaltas),
                         [](const auto &info) { return std::string(info.param.caso); });

TEST(Norma19, SeveralFaultsOfOneReceiptAreOneLine)
{
    ReciboRemesa r = munoz();
    // With no name the text goes straight from the client number to the colon. The amount is
    // reported before the name, whatever the order of these assignments.
    r.nombre.clear();
    r.liquido = euros("-3");
    EXPECT_EQ(FicheroNorma19(cabecera("B12345678", "X", false)).Comprobar({r}),
              QStringList{QStringLiteral("Factura 57, cliente 000012 : el importe líquido es "
                                         "negativo; el cliente no tiene nombre")});
}

TEST(Norma19, ValuesItRefusesNeverMoveARecordWhenComposedAnyway)
{
    // Componer is called here without Comprobar: suffix, amount and invoice number are all too
    // long, and each record still has to keep its 162 characters and CR.
    DatosRemesa d = cabecera("B12345678", "ASESORIA LOPEZ SL", false);
    d.sufijo = QStringLiteral("123456");
    ReciboRemesa r = munoz();
    r.liquido = euros("123456789012.34");
    r.numeroFactura = 1234567;
    for (const QByteArray &linea : FicheroNorma19(d).Componer({r}).split('\n'))
        if (!linea.isEmpty())
            EXPECT_EQ(linea.size(), 163);
}

TEST(Norma19, CentsRoundHalfAwayFromZero)
{
    // 5.675 euros are 567.5 cents and go up to 568; 5.6749 are 567.49 and go down to 567.
    EXPECT_EQ(FicheroNorma19::Centimos(euros("5.675")), 568);
    EXPECT_EQ(FicheroNorma19::Centimos(euros("5.6749")), 567);
    EXPECT_EQ(FicheroNorma19::Centimos(euros("0")), 0);
}

// The ten-digit amount fields at their edge: the largest receipt and the largest total are
// written whole, in the receipt's record and both totals; a cent more is refused.
TEST(Norma19, TenDigitAmountsAtTheirEdge)
{
    // The limit applies to the rounded cents. 99999999.9949 rounds to 9999999999 and fits, whereas
    // 99999999.995 rounds to 10000000000 and is refused. For totals, 9999999998 + 1 still fits and
    // 9999999999 + 1 does not.
    const struct {
        const char *caso;
        std::vector<const char *> liquidos;
        const char *recibo, *total; // the first receipt's amount and both totals as written
        const char *falta;          // nullptr: accepted
    } casos[] = {
        {"largest receipt", {"99999999.99"}, "9999999999", "9999999999", nullptr},
        {"rounded to the largest receipt", {"99999999.9949"}, "9999999999", "9999999999", nullptr},
        {"total of ten digits", {"99999999.98", "0.01"}, "9999999998", "9999999999", nullptr},
        {"a receipt a cent over", {"100000000.00"}, nullptr, nullptr,
         "Factura 57, cliente 000012 MUÑOZ €UROS SL: el importe no cabe en 10 cifras"},
        {"a receipt rounded over", {"99999999.995"}, nullptr, nullptr,
         "Factura 57, cliente 000012 MUÑOZ €UROS SL: el importe no cabe en 10 cifras"},
        {"a total a cent over", {"99999999.99", "0.01"}, nullptr, nullptr,
         "El importe total de la remesa no cabe en 10 cifras"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<ReciboRemesa> recibos;
        for (const char *liquido : c.liquidos) {
            recibos.push_back(munoz());
            recibos.back().liquido = euros(liquido);
        }
        FicheroNorma19 fichero(cabecera("B12345678", "ASESORIA LOPEZ SL", false));
        if (c.falta) {
            EXPECT_EQ(fichero.Comprobar(recibos), QStringList{QString::fromUtf8(c.falta)});
            // A refused case has no amounts to compare, as recibo and total are null there.
            continue;
        }
        EXPECT_EQ(fichero.Comprobar(recibos), QStringList());
        const QList<QByteArray> registros = fichero.Componer(recibos).split('\n');
        // Two records before the receipts, two totals after them and the empty piece behind the
        // last line end make five. It is an ASSERT because the indexes below depend on this count.
        ASSERT_EQ(registros.size(), qsizetype(recibos.size()) + 5);
        EXPECT_EQ(registros.at(2).mid(88, 10), QByteArray(c.recibo));
        // The empty piece is the last element, so the two totals are the third and the second from
        // the end.
        for (qsizetype r : {registros.size() - 3, registros.size() - 2}) {
            EXPECT_EQ(registros.at(r).mid(88, 10), QByteArray(c.total)) << registros.at(r).left(4).constData();
            EXPECT_EQ(registros.at(r).size(), 163);
        }
    }
}

} // namespace
