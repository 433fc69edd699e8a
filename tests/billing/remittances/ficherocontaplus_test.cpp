// The accounting import file against golden files composed by hand from the record layout,
// and its refusals.
#include "billing/remittances/ficherocontaplus.h"

#include "tests/billing/remittances/golden.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QFile>
#include "tests/billing/remittances/apuntes.h"

#include <gtest/gtest.h>

namespace {

using billing::Apunte;
using billing::FicheroContaplus;
using db::Money;

// The date is fixed because the files are compared byte for byte with stored ones, and a current
// date could change what is written.
const QDate kFecha(2026, 12, 21);


// A balanced entry: 118 to the debit against 100 + 18 to the credit. The VAT line on 477 is the
// third, so faults of the rate are reported as "línea 3". A single blank marks the side without an
// amount.
std::vector<Apunte> ejemplo()
{
    return {remtest::apunte("001", "430", "000123", "N/Fra. 57", "118", " "), remtest::apunte("001", "700", "0", "N/Fra. 57", " ", "100"),
            remtest::apunte("001", "477", "0", "N/Fra. 57", " ", "18")};
}

// Among the cases are a VAT line with no sale before it in its entry (001), and another whose
// nearest sale belongs to the entry before (003 against 004), which would show a base carried over
// from one entry to the next.
std::vector<Apunte> casos()
{
    return {remtest::apunte("001", "477", "5", "IVA sin ventas", " ", "21"),
            remtest::apunte("002", "43", "12345", "Factura de la señora Peña 2026", "12,5", " "),
            remtest::apunte("002", "7050", "000123", "", " ", "-1180"),
            remtest::apunte("002", "4720", "0", "Gastos", "5", " "),
            remtest::apunte("003", "700", "1", "  1234 ", " ", "200"),
            remtest::apunte("004", "477", "0", "IVA", " ", "21")};
}

class Contaplus : public test::ScriptedTest {
protected:
    // Announces the expected message box first, since it appears while the file is generated and
    // its text carries the full path. The file name is the same on each call, so a later call in
    // one test writes over the earlier file.
    QString escribir(const std::vector<Apunte> &lineas, Money tipo)
    {
        const QString ruta = dir.file(QStringLiteral("ASIENTOS.TXT"));
        test::messageBoxes().expect(QStringLiteral("El proceso generará el fichero ") + ruta + u'.');
        EXPECT_TRUE(FicheroContaplus(kFecha, tipo).GenerarFicheroTexto(lineas, ruta));
        return ruta;
    }
    test::TempProgramDir dir;
};

TEST_F(Contaplus, TheWorkedExampleAtThreeRates)
{
    // std::pair deduces const char * for the names, so literals of different lengths still give
    // pairs of one type, as the braced list requires.
    for (const auto &[tipo, golden] : {std::pair{Money(18), "asiento_tipo18.txt"}, std::pair{Money(7), "asiento_tipo7.txt"},
                                       std::pair{Money(21), "asiento_tipo21.txt"}}) {
        EXPECT_TRUE(golden::sameBytes(escribir(ejemplo(), tipo), QString::fromLatin1(golden))) << golden;
    }
    EXPECT_EQ(test::messageBoxes().shown().at(0).title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().at(0).icon, ui::vbInformation);
}

TEST_F(Contaplus, TheLayoutsEdgeCasesAtAFractionalRate)
{
    // The rate has a decimal, while the amounts in casos() use a decimal comma ("12,5").
    const QString ruta = escribir(casos(), *Money::fromText(QStringLiteral("10.5")));
    EXPECT_TRUE(golden::sameBytes(ruta, QStringLiteral("asiento_casos.txt")));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // iconv decodes the bytes independently of the program's own text conversion, so a mistake
    // shared by writer and golden file would still show here.
    const QString utf8 = QString::fromUtf8(test::runTool(
        QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                  QStringLiteral("UTF-8")},
        f.readAll()));
    EXPECT_TRUE(utf8.contains(QStringLiteral("Factura de la señora Peña")));
}

TEST_F(Contaplus, ControlCharactersAreBlanksAndLongSubaccountsKeepTheirLastFourDigits)
{
    // The subaccounts have 13 and 20 digits, and line breaks, a tab and a vertical tab sit inside
    // descriptions and in one account.
    const std::vector<Apunte> lineas{
        remtest::apunte("005", "430", "1234567890123", "Fra.\r\n57", "118", " "),
        remtest::apunte("005", "700", "00000000000000000001", "N/Fra.\t58", " ", "100"),
        remtest::apunte("005", "477", "0", "IVA\u000B", " ", "18"),
        remtest::apunte("005", "4\n3\n", "0", "Ajuste", " ", " ")};
    const QString ruta = escribir(lineas, 18);
    EXPECT_TRUE(golden::sameBytes(ruta, QStringLiteral("asiento_controles.txt")));
    // Four lines give four record ends; the line break inside "Fra.\r\n57" would make a fifth if
    // it were written as it stands.
    EXPECT_EQ(dir.read(QStringLiteral("ASIENTOS.TXT")).count("\r\n"), 4);
}

TEST_F(Contaplus, AVatRateThatDoesNotFitItsFieldRefusesTheVatLines)
{
    // An empty list means the rate is accepted. With two decimals 99.99 takes the five positions
    // and 100.00 would take six. The negative rates are refused with the same text, although -7.50
    // has five characters too.
    const struct {
        const char *tipo;
        QStringList faltas;
    } casos[] = {
        {"-7.5", {"Asiento 001, línea 3: el tipo de IVA no cabe en sus 5 posiciones"}},
        {"-5", {"Asiento 001, línea 3: el tipo de IVA no cabe en sus 5 posiciones"}},
        {"100", {"Asiento 001, línea 3: el tipo de IVA no cabe en sus 5 posiciones"}},
        {"99.99", {}},
        {"0", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FicheroContaplus(kFecha, *Money::fromText(QString::fromLatin1(c.tipo))).Comprobar(ejemplo()), c.faltas)
            << c.tipo;
    // As the settings give it.
    dir.write(QStringLiteral("ZVK.INI"), "[Facturación]\r\nTipoIVA=-7,5\r\n");
    // The setting -7,5 has to end in the same refusal as the first row, which was built from
    // "-7.5".
    EXPECT_EQ(FicheroContaplus(kFecha, FicheroContaplus::LeerTipoIva()).Comprobar(ejemplo()), casos[0].faltas);
}

TEST_F(Contaplus, ASecondRunReplacesTheFile)
{
    // The first file has six lines and the second three, so remains of a longer earlier file would
    // break the comparison.
    escribir(casos(), 18);
    EXPECT_TRUE(golden::sameBytes(escribir(ejemplo(), 18), QStringLiteral("asiento_tipo18.txt")));
}

TEST_F(Contaplus, PesetasAreExactAndRoundHalfToEven)
{
    // Pesetas multiplies by 166.386 and returns whole pesetas, while ConPunto writes an amount
    // with a decimal point and two decimals. Products ending in exactly half are covered by the
    // next test.
    EXPECT_EQ(FicheroContaplus::Pesetas(*Money::fromText(QStringLiteral("12.5"))), 2080); // 2079.825
    EXPECT_EQ(FicheroContaplus::Pesetas(118), 19634);                                     // 19633.548
    EXPECT_EQ(FicheroContaplus::Pesetas(-1180), -196335);                                 // -196335.48
    // 0.25 × 166.386 = 41.5965; 3.0 exactly half: 0.018030 × 166.386 = 2.99993...
    EXPECT_EQ(FicheroContaplus::Pesetas(*Money::fromText(QStringLiteral("0.25"))), 42);
    EXPECT_EQ(FicheroContaplus::ConPunto(*Money::fromText(QStringLiteral("12.5"))), QStringLiteral("12.50"));
    EXPECT_EQ(FicheroContaplus::ConPunto(-1180), QStringLiteral("-1180.00"));
}

// Amounts whose pesetas end in exactly half a peseta, and their neighbours, in the debit, the
// credit and the VAT line's base of the file written.
TEST_F(Contaplus, ExactHalvesOfAPesetaGoToTheEvenPesetaInTheFile)
{
    // 250 and 750 together pin the rule: rounding halves up would give 41597 for the first,
    // rounding them down 124789 for the second. The amounts one cent either side are no ties and
    // go to the nearest peseta.
    const struct {
        const char *euros, *pesetas;
    } casos[] = {
        {"250", "41596.00"},      // 41 596.5
        {"750", "124790.00"},     // 124 789.5
        {"-250", "-41596.00"},
        {"-750", "-124790.00"},
        {"250,01", "41598.00"},   // 41 598.1636
        {"249,99", "41595.00"},   // 41 594.8363
        {"1.250,00", "207982.00"}, // 207 982.5
    };
    std::vector<Apunte> lineas;
    for (const auto &c : casos) {
        // The same amount on both sides lets one record prove the debit and the credit fields.
        lineas.push_back(remtest::apunte("001", "430", "1", "Cliente", c.euros, c.euros));
        lineas.push_back(remtest::apunte("001", "700", "0", "N/Fra. 9", " ", c.euros));
        // The VAT line's own amount is 0, so the value expected in its base has to come from the
        // sale before it. All the groups share entry 001, so the base is that of the nearest sale
        // and no running sum.
        lineas.push_back(remtest::apunte("001", "477", "0", "N/Fra. 9", " ", "0"));
    }
    QFile f(escribir(lineas, 21));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> registros = f.readAll().split('\n');
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].euros);
        // Each case wrote three records: for i = 2 the client is record 6 and the VAT line record
        // 8. The CR left by the split is at the end and does not move the offsets.
        const QByteArray &cliente = registros.at(qsizetype(i) * 3), &iva = registros.at(qsizetype(i) * 3 + 2);
        EXPECT_EQ(cliente.mid(38, 16).trimmed(), QByteArray(casos[i].pesetas)) << "debit";
        EXPECT_EQ(cliente.mid(79, 16).trimmed(), QByteArray(casos[i].pesetas)) << "credit";
        EXPECT_EQ(iva.mid(103, 16).trimmed(), QByteArray(casos[i].pesetas)) << "base";
    }
}

TEST_F(Contaplus, ValuesLongerThanTheirFieldsOrTextsOutsideWindows1252AreRefusedKeepingTheEarlierFile)
{
    const QString ruta = escribir(ejemplo(), 18);
    std::vector<Apunte> malas = ejemplo();
    malas[0][Apunte::Asiento] = QStringLiteral("1234567");
    // Nine digits where eight fit. The number is spoilt on the second line, yet the fault is
    // expected on the third, the VAT line.
    malas[1][Apunte::Descripcion] = QStringLiteral("Fra 123456789");
    malas[2][Apunte::Haber] = QStringLiteral("12a");
    // 1000000000000 × 166.386 is 166386000000000, which with ".00" takes 18 characters in a field
    // of 16.
    malas.push_back(remtest::apunte("002", "430", "0", "Ωmega", "1000000000000", " "));
    FicheroContaplus fichero(kFecha, 18);
    // One text for each faulty line, its faults joined by "; ". The line number runs through the
    // whole list and does not restart with entry 002.
    EXPECT_EQ(fichero.Comprobar(malas),
              QStringList({"Asiento 1234567, línea 1: el número de asiento no cabe en sus 6 posiciones",
                           "Asiento 001, línea 3: el Haber no es un importe; el número de factura no cabe en sus 8 posiciones",
                           "Asiento 002, línea 4: el Debe en pesetas no cabe en sus 16 posiciones; el concepto tiene "
                           "caracteres que el fichero no admite"}));
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(fichero.GenerarFicheroTexto(malas, ruta));
    const ui::MessageBoxRequest &m = test::messageBoxes().shown().back();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("No se ha generado el fichero ") + ruta + QStringLiteral(":\n")));
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_TRUE(golden::sameBytes(ruta, QStringLiteral("asiento_tipo18.txt"))) << "the earlier file is kept";
}

TEST_F(Contaplus, AFailedWriteNamesTheFileAndLeavesNone)
{
    const QString ruta = dir.file(QStringLiteral("no/existe/ASIENTOS.TXT"));
    // Two answers are queued because two boxes come up: the announcement of the file and then the
    // failure, which is the last one shown.
    test::messageBoxes().answer(ui::vbOK);
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(FicheroContaplus(kFecha, 18).GenerarFicheroTexto(ejemplo(), ruta));
    EXPECT_TRUE(test::messageBoxes().shown().back().text.startsWith(QStringLiteral("No se pudo escribir el fichero ") + ruta
                                                                     + QStringLiteral(": ")));
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(Contaplus, TheRateComesFromTheSettingsOrIs18)
{
    // This has to run before the settings file is written, as it checks the default.
    EXPECT_EQ(FicheroContaplus::LeerTipoIva(), Money(18));
    dir.write(QStringLiteral("ZVK.INI"), "[Facturación]\r\nTipoIVA=10,5\r\n");
    EXPECT_EQ(FicheroContaplus::LeerTipoIva(), *Money::fromText(QStringLiteral("10.5")));
}

} // namespace
