/*
 * Checks how the program's settings travel between ZVK.INI and a ParametrosConfiguracion: leer
 * fills the object, with defaults for missing keys, and grabar writes it back. The helpers that
 * turn typed text into stored values are also checked on their own: accounts joined and split,
 * leading numbers, percentage rates and the list of invoice templates. Tests that touch files use
 * a temporary program folder, so they share no state.
 */
#include "billing/shell/parametrosconfiguracion.h"

#include "common/settingsfile.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using billing::ParametrosConfiguracion;

TEST(SettingsValues, MissingKeysShowTheDefaultsAndApplyingWritesEveryKeyInOrder)
{
    test::TempProgramDir dir;
    const QString ini = dir.file(QStringLiteral("ZVK.INI"));
    // The file does not exist yet, so what comes back is purely defaults: the year in both year
    // fields, 16 for IVA, and 0 for IRPF and the warning days.
    const ParametrosConfiguracion p = ParametrosConfiguracion::leer(ini);
    ParametrosConfiguracion expected;
    expected.ejercicio = expected.ejercicioInfo = QStringLiteral("2026"); // the scripted clock's year
    expected.tipoIva = QStringLiteral("16");
    expected.tipoIrpf = QStringLiteral("0");
    expected.diasPreaviso = QStringLiteral("0");
    EXPECT_EQ(p, expected);

    ASSERT_TRUE(p.grabar(ini));
    // The whole file is compared, not key by key, so the order of sections and keys, the CR LF
    // endings and the UTF-8 accents are all fixed. Empty settings are written as empty keys, not
    // left out.
    EXPECT_EQ(QString::fromUtf8(dir.read(QStringLiteral("ZVK.INI"))),
              QStringLiteral("[Facturación]\r\nEjercicio=2026\r\nTipoIVA=16\r\nTipoIRPF=0\r\nBaseDatos=\r\n"
                             "EntidadAbono=\r\nAgenciaAbono=\r\nDígitosAbono=\r\nCuentaAbono=\r\n"
                             "EntidadAbono2=\r\nAgenciaAbono2=\r\nDígitosAbono2=\r\nCuentaAbono2=\r\n"
                             "EntidadAbono3=\r\nAgenciaAbono3=\r\nDígitosAbono3=\r\nCuentaAbono3=\r\n"
                             "EntidadAbono4=\r\nAgenciaAbono4=\r\nDígitosAbono4=\r\nCuentaAbono4=\r\n"
                             "Ordenante=\r\nCIFOrdenante=\r\nRptFactura=\r\nEjercicioInfo=2026\r\n"
                             "[PRIMERAIMPRESION]\r\nALBARANES=1\r\nHONORARIOS=0\r\n"
                             "[EXPEDIENTES]\r\nAVISOFECHATOPE=0\r\nDIASAVISO=0\r\n"));
}

TEST(SettingsValues, EveryFieldComesBackAsWritten)
{
    test::TempProgramDir dir;
    const QString ini = dir.file(QStringLiteral("ZVK.INI"));
    // A section the settings object does not handle. It must survive grabar, which therefore has
    // to change the file in place and not replace it.
    dir.write(QStringLiteral("ZVK.INI"), "[servidor]\r\nServidor=smtp.example.com\r\n");
    ParametrosConfiguracion p;
    p.baseDatos = QStringLiteral("/datos/Despacho Pérez/Tarvelo.mdb");
    p.ejercicio = QStringLiteral("2025");
    p.ejercicioInfo = QStringLiteral("2024");
    p.plantilla = QStringLiteral("9FacNoListada");
    p.tipoIva = QStringLiteral("21");
    p.tipoIrpf = QStringLiteral("15");
    // The third account is left empty between filled ones, to show that the fourth keeps its own
    // numbered keys and does not move up.
    p.cuentas = {QStringLiteral("00490001070000000123"), QStringLiteral("21000418450200051332"), {},
                 QStringLiteral("30580990272810001234")};
    p.ordenante = QStringLiteral("Asesoría Núñez, S.L.");
    p.cifOrdenante = QStringLiteral("B12345678");
    p.empezarPorHonorarios = true;
    p.avisoFechaTope = true;
    p.diasPreaviso = QStringLiteral("15");
    ASSERT_TRUE(p.grabar(ini));
    EXPECT_EQ(ParametrosConfiguracion::leer(ini), p);
    // The 20 digits are stored in four keys: 00490001070000000123 becomes entity 0049, agency
    // 0001, digits 07 and account 0000000123. The first account's keys carry no number, the others
    // end in 2 to 4.
    EXPECT_EQ(LeerIni(ini, "Facturación", "DígitosAbono", "?"), QStringLiteral("07"));
    EXPECT_EQ(LeerIni(ini, "Facturación", "CuentaAbono4", "?"), QStringLiteral("2810001234"));
    // The default "?" tells a missing key from an empty one: an empty result means the key is
    // there without a value.
    EXPECT_EQ(LeerIni(ini, "Facturación", "EntidadAbono3", "?"), QString());
    // ALBARANES is the opposite of HONORARIOS: empezarPorHonorarios is true here, so it is stored
    // as 0.
    EXPECT_EQ(LeerIni(ini, "PRIMERAIMPRESION", "ALBARANES", "?"), QStringLiteral("0"));
    EXPECT_EQ(LeerIni(ini, "EXPEDIENTES", "AVISOFECHATOPE", "?"), QStringLiteral("1"));
    EXPECT_EQ(LeerIni(ini, "servidor", "Servidor", "?"), QStringLiteral("smtp.example.com"));
}

TEST(SettingsValues, AccountsJoinAndSplitAsDigitStrings)
{
    // Each part is padded with zeros on the left to its width of 4, 4, 2 or 10 digits, so "7"
    // gives "07". An empty part adds nothing, which is why "49" alone gives "0049" and not 20
    // digits.
    const struct {
        billing::PartesCuenta parts;
        const char *field;
    } joins[] = {
        {{"49", "1", "7", "123"}, "00490001070000000123"},
        {{"2100", "0418", "45", "0200051332"}, "21000418450200051332"},
        {{"", "", "", ""}, ""},
        {{"49", "", "", ""}, "0049"},
        {{"123456", "1", "7", "123"}, "1234560001070000000123"}, // a longer part stays whole
        {{"00000", "", "", "99999999999999999999"}, "0000099999999999999999999"},
    };
    for (const auto &c : joins)
        EXPECT_EQ(billing::UnirCuenta(c.parts), QString::fromLatin1(c.field)) << c.field;

    // The reverse way: the text is brought to 20 digits and cut at 4, 8 and 10. The 15 digits
    // 418450200051332 get five zeros in front and split as 0000, 0418, 45 and 0200051332. Blank
    // text gives four empty parts, not zeros.
    const struct {
        const char *field;
        billing::PartesCuenta parts;
    } splits[] = {
        {"21000418450200051332", {"2100", "0418", "45", "0200051332"}},
        {"418450200051332", {"0000", "0418", "45", "0200051332"}},  // padded on the left first
        {"99999999999999999999", {"9999", "9999", "99", "9999999999"}}, // too big for any integer type
        {"", {"", "", "", ""}},
        {"  ", {"", "", "", ""}},
    };
    for (const auto &c : splits)
        EXPECT_EQ(billing::PartirCuenta(QString::fromLatin1(c.field)), c.parts) << c.field;
}

TEST(SettingsValues, WarningDaysAndFirstPrintFollowTheLeadingNumber)
{
    // Leading blanks and zeros are dropped and the text after the digits is ignored. Without a
    // leading number, or with a negative one, the result is "0", never an empty string.
    const std::pair<const char *, const char *> days[] = {
        {"15 días", "15"}, {"  007", "7"}, {"-5", "0"}, {"", "0"}, {"días", "0"}, {"0", "0"},
    };
    for (const auto &[typed, stored] : days)
        EXPECT_EQ(billing::NumeroInicial(QString::fromUtf8(typed)), QString::fromLatin1(stored)) << typed;

    test::TempProgramDir dir;
    const QString ini = dir.file(QStringLiteral("ZVK.INI"));
    ParametrosConfiguracion p = ParametrosConfiguracion::leer(ini);
    p.avisoFechaTope = true;
    p.diasPreaviso = QString(); // ticked without days is no warning
    ASSERT_TRUE(p.grabar(ini));
    EXPECT_EQ(LeerIni(ini, "EXPEDIENTES", "AVISOFECHATOPE", "?"), QStringLiteral("0"));
    EXPECT_EQ(LeerIni(ini, "EXPEDIENTES", "DIASAVISO", "?"), QStringLiteral("0"));

    // Stored values that are not the number 1 count as off; the days show their leading number.
    dir.write(QStringLiteral("ZVK.INI"), "[PRIMERAIMPRESION]\r\nHONORARIOS=sí\r\n"
                                         "[EXPEDIENTES]\r\nAVISOFECHATOPE=2\r\nDIASAVISO=10 días\r\n");
    // Neither "sí" nor 2 switches an option on, while "10 días" is cut to 10 on reading.
    p = ParametrosConfiguracion::leer(ini);
    EXPECT_FALSE(p.empezarPorHonorarios);
    EXPECT_FALSE(p.avisoFechaTope);
    EXPECT_EQ(p.diasPreaviso, QStringLiteral("10"));
    dir.write(QStringLiteral("ZVK.INI"), "[PRIMERAIMPRESION]\r\nHONORARIOS=1\r\n[EXPEDIENTES]\r\nAVISOFECHATOPE=1\r\n");
    p = ParametrosConfiguracion::leer(ini);
    EXPECT_TRUE(p.empezarPorHonorarios);
    EXPECT_TRUE(p.avisoFechaTope);
}

TEST(SettingsValues, RatesAreDecimalNumbersFromZeroToAHundredStoredWithAPoint)
{
    // A nullptr marks text that must be refused. Comma and point both work as the decimal sign,
    // the result always has a point, and both 0 and 100 are allowed. "1e2" is refused although it
    // would come to 100.
    const std::pair<const char *, const char *> rates[] = {
        {"21", "21"}, {" 10,5 ", "10.5"}, {"10.5", "10.5"}, {"0", "0"}, {"100", "100"},
        {",5", "0.5"}, {"7,", "7"}, {"100,5", nullptr}, {"101", nullptr}, {"-1", nullptr},
        {"", nullptr}, {"IVA", nullptr}, {"1,2,3", nullptr}, {"1e2", nullptr},
        {"16 %", nullptr},
    };
    for (const auto &[typed, stored] : rates) {
        const auto r = billing::TipoPorcentaje(QString::fromLatin1(typed));
        if (stored)
            EXPECT_EQ(r, std::optional<QString>(QString::fromLatin1(stored))) << typed;
        else
            EXPECT_FALSE(r.has_value()) << typed;
    }
    ParametrosConfiguracion p;
    p.tipoIva = QStringLiteral("21");
    p.tipoIrpf = QStringLiteral("quince");
    // The first rate is valid here, so the error names the second one.
    EXPECT_EQ(p.comprobar().campo, ParametrosConfiguracion::Campo::TipoIrpf);
    p.tipoIva = QStringLiteral("210");
    // The second rate is still "quince", so this message also shows that IVA is checked before
    // IRPF and that only the first error is reported.
    EXPECT_EQ(p.comprobar().mensaje, QStringLiteral("El tipo de IVA debe ser un número entre 0 y 100"));
    p.tipoIva = p.tipoIrpf = QStringLiteral("7,5");
    // A comma is accepted in the fields themselves, without converting them first.
    EXPECT_EQ(p.comprobar().campo, ParametrosConfiguracion::Campo::Ninguno);
}

TEST(SettingsValues, TemplateListHasFThen9FTemplatesWithoutExtension)
{
    test::TempProgramDir dir;
    // Listado.rpt has the wrong start and F.txt the wrong extension. FacSimple.RPT shows that the
    // extension may be in capitals.
    for (const char *name : {"9Fac0001.rpt", "FacSimple.RPT", "9FREC.rpt", "Fac2.rpt", "Listado.rpt", "F.txt"})
        dir.write(QString::fromLatin1(name), "");
    // Within each group the order follows character codes: "9FREC" comes before "9Fac0001" because
    // capital R sorts before small a.
    EXPECT_EQ(billing::PlantillasFactura(dir.path()),
              (QStringList{"Fac2", "FacSimple", "9FREC", "9Fac0001"}));
}

} // namespace
