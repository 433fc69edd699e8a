// The journal entry of a range of invoices on a real SQLite year table, with template files
// written into the test's program folder, as tables of cases.
#include "billing/remittances/generadorasiento.h"

#include "billing/data/programvalues.h"
#include "platform/text/codepage.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using billing::Apunte;
using billing::BdPrincipal;
using billing::GeneradorAsiento;

const QString kMalGenerado = QStringLiteral("Fichero de configuración mal generado");
const QString kLineaMala =
    QStringLiteral("Una linea del fichero de configuración del asiento no tiene el formato adecuado");

// A line as "Asiento|Cuenta|Subcuenta|Descripción|Debe|Haber|orden", blanks as "_".
QString linea(const Apunte &a)
{
    QStringList c;
    // Joins the fields that the template decides, plus the order number. The copy is needed
    // because replace works in place, and the underscore makes blanks visible in the expected
    // texts.
    for (int i : {0, 1, 2, 7, 8, 9, 11})
        c << QString(a[i]).replace(u' ', u'_');
    // The fields left out of the text are checked here, so every test that uses linea also proves
    // that they hold a single blank.
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(a[i], QStringLiteral(" "));
    EXPECT_EQ(a[Apunte::Saldo], QStringLiteral(" "));
    return c.join(u'|');
}

class Asiento : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        // The year table has to exist before the invoices are inserted.
        test::crearBaseDatosFacturacion(dir, {"FACTURAS2026"});
        // invoice, series, client, base, VAT, withholding, net, supplied
        factura(57, nullptr, 12, "100", "21", "15", "106", "0");
        // Number 58 exists in two series to show that each gets its own entry. This one has no VAT
        // and a negative supplied amount; the other has a client number longer than six digits.
        factura(58, "A", 7, "200", "0", "0", "200", "-30");
        factura(58, "B", 1234567, "50", "10.5", "0", "60.5", "4.25");
    }
    void TearDown() override
    {
        // BdPrincipal is shared by the whole program, so it is closed here, while the folder of
        // this test still exists; the next test opens its own.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    static void factura(int n, const char *serie, int cliente, const char *base, const char *iva, const char *irpf,
                        const char *liquido, const char *suplido)
    {
        const auto m = [](const char *t) { return *db::Money::fromText(QString::fromLatin1(t)); };
        // The values are bound, not pasted into the statement. A null serie goes in as an empty
        // db::Value, which is how invoice 57 has no series.
        BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, Serie, IdCliente, Base, IVA, IRPF, "
                                           "\"Líquido\", Suplido) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {n, serie ? db::Value(serie) : db::Value(), cliente, m(base), m(iva), m(irpf), m(liquido),
                             m(suplido)});
    }
    void plantilla(const QByteArray &bytes) const { dir.write(QStringLiteral("asiento.cfg"), bytes); }
    // The default bounds take in the three invoices of SetUp. The whole result stays in resultado,
    // so a test can look at labels and flags after comparing the lines.
    QStringList generar(const QString &desde = QStringLiteral("57"), const QString &hasta = QStringLiteral("58"))
    {
        resultado = GeneradorAsiento::Generar(desde, hasta);
        QStringList l;
        for (const Apunte &a : resultado.apuntes)
            l << linea(a);
        return l;
    }

    test::TempProgramDir dir;
    billing::ResultadoAsiento resultado;
};

struct Caso {
    const char *caso;
    QByteArray plantilla;
    QStringList lineas; // for invoices 57, 58 A and 58 B
    // Counts boxes over the whole run: a fault in the template is told once for each invoice, so
    // one bad line gives 3 and two give 6.
    int avisos = 0;     // message boxes, all with the same text
    const char *aviso = "";
};

// A template line is side, account, subaccount, description and amount. The run of C takes the
// client number, padded with zeros to its length: CCCCCC turns 12 into 000012, while 1234567 stays
// whole. # is the invoice number. An amount of zero gives no line and a negative one loses its
// sign, so -30 comes out as 30. The order number is the entry number and 01, the same for all
// lines of an entry. After a malformed side or amount the rest of the template is not used, but
// the lines before it remain.
const Caso kCasos[] = {
    {"partsExample", "D|4300|CCCCCC|Factura n\xC2\xBA #|LIQUIDO\r\n",
     {"001|4300|000012|Factura_nº_57|106|_|00101", "002|4300|000007|Factura_nº_58|200|_|00201",
      "003|4300|1234567|Factura_nº_58|60,5|_|00301"}},
    {"netBaseVatWithoutVatGivesTwoLines", "D|430|C|Fra #|LIQUIDO\r\nH|700|0|Fra #|BASE\r\nH|477|0|IVA #|IVA\r\n",
     {"001|430|12|Fra_57|106|_|00101", "001|700|0|Fra_57|_|100|00101", "001|477|0|IVA_57|_|21|00101",
      "002|430|7|Fra_58|200|_|00201", "002|700|0|Fra_58|_|200|00201",
      "003|430|1234567|Fra_58|60,5|_|00301", "003|700|0|Fra_58|_|50|00301", "003|477|0|IVA_58|_|10,5|00301"}},
    {"suppliedZeroNoneNegativeAbsolute", "h|555|cc|  Suplidos # y # |SUPLIDOS\n",
     {"002|555|07|__Suplidos_58_y_58_|_|30|00201", "003|555|1234567|__Suplidos_58_y_58_|_|4,25|00301"}},
    {"withholdingAndAFixedAmount", "D|4730|0|Ret|RETENCION\nH|100| x |Fijo|1.234,567\n",
     {"001|4730|0|Ret|15|_|00101", "001|100|X|Fijo|_|1234,57|00101", "002|100|X|Fijo|_|1234,57|00201",
      "003|100|X|Fijo|_|1234,57|00301"}},
    {"sideXOnTheThirdLine", "D|430|C|A|LIQUIDO\r\nH|700|0|B|BASE\r\nX|477|0|C|IVA\r\nH|999|0|D|BASE\r\n",
     {"001|430|12|A|106|_|00101", "001|700|0|B|_|100|00101", "002|430|7|A|200|_|00201",
      "002|700|0|B|_|200|00201", "003|430|1234567|A|60,5|_|00301", "003|700|0|B|_|50|00301"},
     3, "Fichero de configuración mal generado"},
    {"aSixthFieldIsIgnored", "D|430|0|A|BASE|LIQUIDO|otra\n",
     {"001|430|0|A|100|_|00101", "002|430|0|A|200|_|00201", "003|430|0|A|50|_|00301"}},
    {"commentShortAndSeparatorLessLines", "// cabecera\r\nD\r\n\r\nD|430|0|A|BASE\r\nsin separador\r\nH|1|0|B|BASE\r\n",
     {"001|430|0|A|100|_|00101", "002|430|0|A|200|_|00201", "003|430|0|A|50|_|00301"},
     6, "Una linea del fichero de configuración del asiento no tiene el formato adecuado"},
    {"aMissingSeparatorEndsTheFileQuietly", "D|430|0|A|BASE\nH|700|0\nH|1|0|B|BASE\n",
     {"001|430|0|A|100|_|00101", "002|430|0|A|200|_|00201", "003|430|0|A|50|_|00301"}},
    {"aFifthFieldThatIsNoNumberIsMalformed", "D|430|0|A|BASE\nH|700|0|B|BASES\nH|1|0|C|BASE\n",
     {"001|430|0|A|100|_|00101", "002|430|0|A|200|_|00201", "003|430|0|A|50|_|00301"},
     3, "Fichero de configuración mal generado"},
    {"noTemplateNoLines", "", {}},
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.caso; }

// Takes WithParamInterface because Asiento already brings the test base class; TestWithParam would
// add a second one.
class Casos : public Asiento, public ::testing::WithParamInterface<Caso> {};

TEST_P(Casos, GiveTheseLines)
{
    const Caso &c = GetParam();
    // An empty template means that no file is written, which is the case of a missing asiento.cfg:
    // no lines and no box.
    if (!c.plantilla.isEmpty())
        plantilla(c.plantilla);
    for (int i = 0; i < c.avisos; ++i)
        test::messageBoxes().expect(QString::fromUtf8(c.aviso));
    EXPECT_EQ(generar(), c.lineas);
    // Tells whether the range has invoices, not whether there are lines: it is also true without a
    // template.
    EXPECT_TRUE(resultado.hayFacturas);
    for (const ui::MessageBoxRequest &m : test::messageBoxes().shown()) {
        EXPECT_EQ(m.title, QStringLiteral("Aviso"));
        EXPECT_EQ(m.icon, ui::vbInformation);
    }
}

INSTANTIATE_TEST_SUITE_P(Asiento, Casos, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.caso); });

TEST_F(Asiento, BoundsAreLeadingDigitsBoundAsParametersAndTheLabelsSayThem)
{
    // The description is just #, so the descriptions of the result list the invoices found.
    plantilla("D|430|0|#|LIQUIDO\n");
    factura(1, nullptr, 3, "1", "0", "0", "1", "0");
    factura(999999, nullptr, 3, "2", "0", "0", "2", "0");
    factura(1000000, nullptr, 3, "3", "0", "0", "3", "0");
    const struct {
        const char *desde, *hasta;
        QStringList descripciones;
        const char *label23;
    } casos[] = {
        {"", "", {"1", "57", "58", "58", "999999"}, "desde la nº 0 hasta la nº 999999"},
        {"0", "0", {"1", "57", "58", "58", "999999"}, "desde la nº 0 hasta la nº 999999"},
        {" 58x", "58;DROP", {"58", "58"}, "desde la nº 58 hasta la nº 58"},
        {"2", "57", {"57"}, "desde la nº 2 hasta la nº 57"},
    };
    for (const auto &c : casos) {
        generar(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        QStringList d;
        for (const Apunte &a : resultado.apuntes)
            d << a[Apunte::Descripcion];
        EXPECT_EQ(d, c.descripciones) << c.desde;
        EXPECT_EQ(resultado.label22, QStringLiteral("Facturas del ejercicio 2026"));
        EXPECT_EQ(resultado.label23, QString::fromUtf8(c.label23));
    }
}

TEST_F(Asiento, OneNumberInTwoSeriesIsTwoEntriesByNumberThenSeries)
{
    plantilla("D|430|C|#|BASE\n");
    EXPECT_EQ(generar(QStringLiteral("58"), QStringLiteral("58")),
              QStringList({"001|430|7|58|200|_|00101", "002|430|1234567|58|50|_|00201"}));
}

TEST_F(Asiento, AnEmptyRangeIsToldAndTheLabelsStillShowIt)
{
    plantilla("D|430|C|#|BASE\n");
    // Queued before generating, because the box appears during the call.
    test::messageBoxes().expect(QStringLiteral("No existen facturas en el intervalo seleccionado."));
    EXPECT_EQ(generar(QStringLiteral("100"), QStringLiteral("200")), QStringList());
    EXPECT_FALSE(resultado.hayFacturas);
    EXPECT_EQ(resultado.label23, QStringLiteral("desde la nº 100 hasta la nº 200"));
}

TEST_F(Asiento, Utf8AndWindows1252TemplatesGiveTheSameLines)
{
    const QString texto = QStringLiteral("D|430|C|Factura nº # señor|LIQUIDO\r\nH|700|0|Cobro €|BASE\r\n");
    plantilla(texto.toUtf8());
    const QStringList utf8 = generar();
    // Writes over the same file, now with one byte for each of º, ñ and €.
    plantilla(text::encode(texto, text::CodePage::Windows1252));
    EXPECT_EQ(generar(), utf8);
    // Comparing the two runs is not enough, as both could be wrong in the same way; these lines
    // fix what the accented letters and the euro sign must be.
    EXPECT_EQ(utf8.at(0), QStringLiteral("001|430|12|Factura_nº_57_señor|106|_|00101"));
    EXPECT_EQ(utf8.at(1), QStringLiteral("001|700|0|Cobro_€|_|100|00101"));
}

TEST_F(Asiento, ATemplateNamedInOtherCaseIsFoundAndEntryNumbersCountWithoutLines)
{
    dir.write(QStringLiteral("ASIENTO.CFG"), "D|430|C|#|SUPLIDOS\n");
    // Invoice 57 has nothing supplied and gives no line, yet it uses up entry 001, so the list
    // starts at 002.
    EXPECT_EQ(generar(), QStringList({"002|430|7|58|30|_|00201", "003|430|1234567|58|4,25|_|00301"}));
}

TEST(AsientoNumeros, EntriesAreCountedInThirtyTwoBitsAndAmountsRoundHalfToEven)
{
    std::vector<billing::FacturaAsiento> facturas(40000);
    for (size_t i = 0; i < facturas.size(); ++i)
        facturas[i] = {std::int32_t(i + 1), {}, 5, 10, 0, 0, 10, 0};
    const auto plantilla = billing::PlantillaAsiento::DeTexto(QStringLiteral("D|430|C|#|BASE"));
    // Apuntes works on invoices in memory, so no database is needed. The callback for messages
    // does nothing, and the count below shows that each invoice gave its line.
    const std::vector<Apunte> a = GeneradorAsiento::Apuntes(facturas, plantilla, [](const QString &) {});
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(a.size(), 40000u);
    EXPECT_EQ(a.back()[Apunte::Asiento], QStringLiteral("40000"));
    // The entry number grows past three digits and 01 is still added: 40000 gives 4000001.
    EXPECT_EQ(a.back()[Apunte::Orden], QStringLiteral("4000001"));
    // 32767 is the largest signed 16-bit number, so this is the first entry that would overflow
    // one.
    EXPECT_EQ(a[32767][Apunte::Asiento], QStringLiteral("32768"));
    // Both ties go to the even cent: 0.125 falls to 0,12 and 0.135 rises to 0,14. Decimals are
    // written only as far as needed, hence 1250,5 and 118.
    const struct {
        const char *importe, *texto;
    } casos[] = {{"1250.5", "1250,5"}, {"118", "118"}, {"-12.5", "-12,5"}, {"0.125", "0,12"}, {"0.135", "0,14"},
                 {"-0.125", "-0,12"}};
    for (const auto &c : casos)
        EXPECT_EQ(billing::PlantillaAsiento::TextoImporte(*db::Money::fromText(QString::fromLatin1(c.importe))),
                  QString::fromLatin1(c.texto));
}

} // namespace
