// The electronic invoice: one file per invoice of a run with electronic output, matched byte
// for byte against a file written by hand from the node table, its value forms, and that only
// a saved run leaves files.
#include "billing/billing-run/generarefactura.h"
#include "billing/billing-run/nombresfactura.h"
#include "tests/billing/billing-run/facturacion.h"
#include "tests/platform/report/support.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using billing::SalidaFacturacion;
using Fin = billing::ProcesarFacturacion::Fin;

// Fixture for runs with electronic output. It works on a private copy of the schema, which the
// run, the validation and the direct call of GenerarEFactura share, so a test may damage it
// without touching the template.
class EFactura : public test::Facturacion {
protected:
    void SetUp() override
    {
        test::Facturacion::SetUp();
        esquema = dir.file(QStringLiteral("efactura.xsd"));
        // A fatal failure here keeps the test body from running, so a missing template shows up as
        // such and not as a failed run.
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/efactura.xsd"), esquema));
        // The amounts expected below rest on these rates: a base of 100 gives 16 of VAT and 15
        // withheld, so 116 invoiced and 101 to pay.
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("16"));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QStringLiteral("15"));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QStringLiteral("A87654321"));
    }
    QString esquema;

    billing::EntradaFacturacion electronica(const QString &fecha = QStringLiteral("21/12/2026")) const
    {
        billing::EntradaFacturacion e = entrada(SalidaFacturacion::EFactura, fecha);
        e.Text[6] = QStringLiteral("0");
        return e;
    }
    // Runs with electronic output, OK answered.
    Fin grabarElectronica(const billing::EntradaFacturacion &e)
    {
        // The boxes are queued before the run because it asks for them while it executes, in this
        // order: the question, then the closing message.
        test::messageBoxes().expect(kPregunta, ui::vbOK);
        test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
        return ejecutar(e);
    }
    // Reads the raw bytes, with no decoding or line end conversion, as the byte for byte
    // comparisons need. A file that cannot be opened gives the same empty result as an empty one.
    static QByteArray leer(const QString &fichero)
    {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Checks against whatever schema file is in the test directory at that moment. xmllint has to
    // be installed; its error text becomes the failure message.
    void esValido(const QString &fichero)
    {
        const rtest::Result r = rtest::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"),
                                                                       QStringLiteral("--schema"), esquema, fichero});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // The text of the element at `ruta` (names joined by "/") in a saved file.
    static QString valor(const QString &fichero, const QString &ruta)
    {
        // string() of a path that matches nothing is empty, so a missing element and an empty one
        // give the same result.
        const rtest::Result r = rtest::run(QStringLiteral("xmllint"),
                                           {QStringLiteral("--xpath"), QStringLiteral("string(/%1)").arg(ruta), fichero});
        // Takes off just the line end that xmllint adds. Trimming would also lose the leading
        // blank that belongs to amounts such as " 116".
        return r.out.endsWith(u'\n') ? r.out.chopped(1) : r.out;
    }
};

TEST_F(EFactura, TheFileOfInvoice17IsTheOneWrittenByHandFromTheNodeTable)
{
    test::Cliente c;
    c.id = 1;
    c.cif = QStringLiteral("B12345678");
    c.girar = true;
    c.banco = QStringLiteral("2100");
    cliente(c);
    albaran(1, QDate(2006, 12, 1), QStringLiteral("Asesoría fiscal"), 100);
    // Money counts in ten-thousandths, so 505000 is 50.50 and 295000 is 29.50; the three notes add
    // up to 180. This text holds a letter inside ISO-8859-1, a character XML must escape, and the
    // euro sign, which that encoding lacks.
    albaran(1, QDate(2006, 12, 2), QStringLiteral("Contabilidad del año 2006 & cierre (€)"), db::Money::fromUnits(505000));
    albaran(1, QDate(2006, 12, 3), QStringLiteral("Nóminas"), db::Money::fromUnits(295000));
    billing::EntradaFacturacion e = electronica(QStringLiteral("31/12/2006"));
    // The number given to the run names the file, padded to eight digits, and the year of the
    // invoice date names its folder.
    e.Text[4] = QStringLiteral("17");
    ASSERT_EQ(grabarElectronica(e), Fin::Grabado);

    const QString fichero = datos + QStringLiteral("/E-Facturas2006/00000017.xml");
    EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2006")), QStringList{"00000017.xml"});
    EXPECT_EQ(leer(fichero), leer(test::sourceDir() + QStringLiteral("/tests/billing/billing-run/efactura/00000017.xml")));
    esValido(fichero);
    // The file is in ISO-8859-1, so it is converted before its text is compared. The euro sign
    // must appear as a numeric reference and the ampersand as an entity, while the accented
    // letters, also in element names, are plain characters.
    const rtest::Result r = rtest::run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-1"),
                                                                 QStringLiteral("-t"), QStringLiteral("UTF-8"), fichero});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Contabilidad del año 2006 &amp; cierre (&#8364;)")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("<FechaExpedición>20061231</FechaExpedición>")));
}

TEST_F(EFactura, NotesHoldingControlCharactersAreWrittenWithBlanksInTheirPlace)
{
    test::Cliente c;
    c.id = 1;
    c.cif = QStringLiteral("B12345678");
    c.girar = true;
    cliente(c);
    // XML 1.0 forbids these characters even as numeric references, so a file that kept them would
    // not parse. Each one becomes a blank, which keeps the words on both sides apart.
    albaran(1, QDate(2006, 12, 1), QStringLiteral("Nota\u0001pegada"), 100);
    albaran(1, QDate(2006, 12, 2), QStringLiteral("Cierre\u000Banual"), 80); // a manual line break
    billing::EntradaFacturacion e = electronica(QStringLiteral("31/12/2006"));
    e.Text[4] = QStringLiteral("18");
    ASSERT_EQ(grabarElectronica(e), Fin::Grabado);
    const QString fichero = datos + QStringLiteral("/E-Facturas2006/00000018.xml");
    EXPECT_EQ(leer(fichero), leer(test::sourceDir() + QStringLiteral("/tests/billing/billing-run/efactura/00000018.xml")));
    esValido(fichero);
}

// A schema the document cannot be built from, or a file it cannot be saved as (found when the
// confirmed run names its files for the commit): the run ends with its error box and
// rollback, and leaves no electronic invoice at all.
TEST_F(EFactura, ADocumentThatCannotBeBuiltOrSavedFailsTheRunAndLeavesNoFile)
{
    // The first two cases break the schema, which stops the run before its question. The third
    // puts a directory where the temporary file of invoice 1 would go, so opening it for writing
    // fails after the question has been answered.
    const struct {
        const char *caso;
        std::function<void()> preparar;
        bool pregunta; // the run gets as far as its question
    } casos[] = {
        {"a schema without XML-CCI",
         [&] {
             // This schema is well formed and valid in itself, but it declares another root
             // element, so there is nothing to build the document from.
             dir.write(QStringLiteral("efactura.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                       "<xs:element name=\"Otro\" type=\"xs:string\"/></xs:schema>");
         },
         false},
        {"a schema that does not parse", [&] { dir.write(QStringLiteral("efactura.xsd"), "<xs:schema"); }, false},
        {"a file that cannot be written",
         [&] { QDir().mkpath(datos + QStringLiteral("/E-Facturas2026/00000001.xml") + billing::kSufijoTemporal); },
         true},
    };
    test::Cliente c;
    c.id = 1;
    cliente(c);
    albaran(1, QDate(2026, 3, 1), QStringLiteral("Uno"), 100);
    // One dump serves the three cases: as each run has to roll back completely, the next starts
    // from the same data.
    const QString antes = volcado();
    const QByteArray esquemaBueno = leer(esquema);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Undoes the damage of the case before, and has to come before preparar. The third case
        // needs a good schema to get as far as its question.
        dir.write(QStringLiteral("efactura.xsd"), esquemaBueno);
        caso.preparar();
        if (caso.pregunta)
            test::messageBoxes().answer(ui::vbOK);
        // The answer to the error box, queued after the one for the question because answers are
        // used in the order of the boxes.
        test::messageBoxes().answer(ui::vbOK);
        EXPECT_EQ(ejecutar(electronica()), Fin::Error);
        // The last box shown has to be the error, whether or not a question came before it.
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_TRUE(caja.text.startsWith(QStringLiteral("Error de proceso "))) << caja.text.toStdString();
        EXPECT_EQ(caja.icon, ui::vbExclamation);
        EXPECT_FALSE(test::messageBoxes().texts().contains(QStringLiteral("Proceso concluido")));
        EXPECT_EQ(volcado(), antes);
        EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2026")), QStringList());
        QDir(datos + QStringLiteral("/E-Facturas2026")).removeRecursively();
    }
}

TEST_F(EFactura, ValuesOfRatesTotalsAndAnExemptClient)
{
    test::Cliente c;
    c.id = 1;
    c.cif = QStringLiteral("12345678Z");
    cliente(c);
    c.id = 2;
    c.cif = QStringLiteral("X1234567L");
    // The flag takes away the VAT and not the withholding: below, this client has an empty VAT
    // rate and tax, but still 18518.52 withheld.
    c.sinIrpf = true; // "Sin IVA"
    cliente(c);
    albaran(1, QDate(2026, 3, 1), QStringLiteral("Uno"), 100);
    // This is 123456.78, and 15 % of it is 18518.517, written as 18518.52. An amount this long
    // would show digits lost on the way to the text.
    albaran(2, QDate(2026, 3, 1), QStringLiteral("Dos"), db::Money::fromUnits(1234567800));
    ASSERT_EQ(grabarElectronica(electronica()), Fin::Grabado);
    EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2026")), (QStringList{"00000001.xml", "00000002.xml"}));
    const QString uno = datos + QStringLiteral("/E-Facturas2026/00000001.xml");
    const QString dos = datos + QStringLiteral("/E-Facturas2026/00000002.xml");
    esValido(uno);
    esValido(dos);
    // Amounts have a decimal point and a leading blank where a minus sign would go, and rates a
    // decimal comma and no blank. ImporteTotal under TotalFacturas is 100 + 16 = 116, and
    // TotalAPagar takes off the 15 withheld, leaving 101.
    const QString f = QStringLiteral("XML-CCI/FACTURAS/Factura/");
    const struct {
        QString fichero, ruta, valor;
    } casos[] = {
        {uno, QStringLiteral("XML-CCI/LOTE/TotalFacturas/ImporteTotal"), QStringLiteral(" 116")},
        {uno, f + QStringLiteral("TotalesFactura/TotalAPagar"), QStringLiteral(" 101")},
        {uno, QStringLiteral("XML-CCI/LOTE/TotalAPagar/ImporteTotal"), QStringLiteral(" 101")},
        {uno, f + QStringLiteral("ImpuestosRepercutidos/Impuesto/PorcentajeImpuesto"), QStringLiteral("16,00")},
        {uno, f + QStringLiteral("ImpuestosRetenidos/Impuesto/PorcentajeImpuesto"), QStringLiteral("15,00")},
        {uno, QStringLiteral("XML-CCI/SUJETOS/Receptor/IdentificacionFiscal/TipoPersona"), QStringLiteral("F")},
        {uno, f + QStringLiteral("DatosDeCobro/Vencimiento/FormaPago"), QStringLiteral("Cheque")},
        {uno, f + QStringLiteral("CabeceraFactura/NumeroFactura"), QStringLiteral(" 1")},
        // The exempt client's VAT rate and tax are empty; the amounts are exact.
        {dos, f + QStringLiteral("ImpuestosRepercutidos/Impuesto/PorcentajeImpuesto"), QString()},
        {dos, f + QStringLiteral("ImpuestosRepercutidos/Impuesto/Cuota/ImporteTotal"), QString()},
        {dos, f + QStringLiteral("TotalesFactura/TotalImpuestosRepercutidos"), QString()},
        {dos, f + QStringLiteral("ImpuestosRetenidos/Impuesto/Cuota/ImporteTotal"), QStringLiteral(" 18518.52")},
        {dos, f + QStringLiteral("Detalles/Detalles/CosteTotal"), QStringLiteral(" 123456.78")},
        {dos, QStringLiteral("XML-CCI/SUJETOS/Receptor/IdentificacionFiscal/TipoPersona"), QStringLiteral("F")},
    };
    for (const auto &c2 : casos)
        EXPECT_EQ(valor(c2.fichero, c2.ruta), c2.valor) << c2.ruta.toStdString();
}

TEST(EFacturaValores, NumbersRatesAndPersonTypes)
{
    using billing::TextoNumeroEFactura;
    // A number takes as many decimals as it needs, up to the four of Money, without trailing
    // zeros. The first position is the sign: a blank for zero and positive values, a minus for
    // negative ones.
    EXPECT_EQ(TextoNumeroEFactura(db::Money::fromUnits(1234567800)), QStringLiteral(" 123456.78"));
    EXPECT_EQ(TextoNumeroEFactura(db::Money(0)), QStringLiteral(" 0"));
    EXPECT_EQ(TextoNumeroEFactura(db::Money::fromUnits(-75000)), QStringLiteral("-7.5"));
    EXPECT_EQ(TextoNumeroEFactura(db::Money::fromUnits(12345)), QStringLiteral(" 1.2345"));
    EXPECT_EQ(billing::TextoTipoEFactura(db::Money(16)), QStringLiteral("16,00"));
    // A rate has two digits on each side of the comma, filled with zeros: 7.5 becomes 07,50 and
    // 0.5 becomes 00,50.
    EXPECT_EQ(billing::TextoTipoEFactura(db::Money::fromUnits(75000)), QStringLiteral("07,50"));
    EXPECT_EQ(billing::TextoTipoEFactura(db::Money::fromUnits(5000)), QStringLiteral("00,50"));
    // The first character decides: a digit, X, Y or Z gives F, and other letters give J in either
    // case. An empty identifier and a null one differ: the empty text gives J, and no value at all
    // gives F.
    const struct {
        std::optional<QString> cif;
        const char *tipo;
    } personas[] = {{QStringLiteral("12345678Z"), "F"}, {QStringLiteral("B12345678"), "J"},
                    {QStringLiteral("b12345678"), "J"}, {QStringLiteral("X1234567L"), "F"},
                    {QStringLiteral("Y1234567X"), "F"}, {QStringLiteral("Z1234567R"), "F"},
                    {QStringLiteral("ñ1"), "J"},        {QStringLiteral("W1234567J"), "J"},
                    {QString(), "J"},                   {std::nullopt, "F"}};
    for (const auto &p : personas)
        EXPECT_EQ(billing::TipoPersonaEFactura(p.cif), QString::fromUtf8(p.tipo)) << p.cif.value_or("null").toStdString();
}

TEST_F(EFactura, WithoutTheClientsRowThereIsNoReceiverAndNoFormOfPayment)
{
    // Calls the generator directly, without a run or a database row. The client's data are left
    // unset, and the document must still be valid against the schema.
    billing::DatosEFactura d;
    d.numero = 5;
    d.fecha = QDate(2026, 1, 2);
    d.importes.Base = 100;
    d.importes.Liquido = 100;
    d.cifOrdenante = QStringLiteral("B1");
    billing::LineaFactura l;
    l.IdAlbaran = 9;
    d.lineas.push_back(l); // a note with no text and no amount
    billing::ClsXML xml;
    const QString fichero = dir.file(QStringLiteral("00000005.xml"));
    billing::GenerarEFactura(xml, d, fichero, esquema);
    esValido(fichero);
    // These paths must read as empty text: nothing may be made up for a missing client, text or
    // amount.
    for (const char *ruta : {"XML-CCI/SUJETOS/Receptor/IdentificacionFiscal/TipoPersona",
                             "XML-CCI/SUJETOS/Receptor/IdentificacionFiscal/NumeroDocumento",
                             "XML-CCI/FACTURAS/Factura/DatosDeCobro/Vencimiento/FormaPago",
                             "XML-CCI/FACTURAS/Factura/Detalles/Detalles/Descripcion",
                             "XML-CCI/FACTURAS/Factura/Detalles/Detalles/ImporteBruto"})
        EXPECT_EQ(valor(fichero, QString::fromUtf8(ruta)), QString()) << ruta;
    // The issuer's identifier gets the country prefix ES, so B1 becomes ESB1.
    EXPECT_EQ(valor(fichero, QStringLiteral("XML-CCI/SUJETOS/Emisor/IdentificacionFiscal/NumeroDocumento")),
              QStringLiteral("ESB1"));
    // The reference is built from the IdAlbaran of the line, here 9, and so is present even when
    // the note has no text.
    EXPECT_EQ(valor(fichero, QStringLiteral("XML-CCI/FACTURAS/Factura/Detalles/Detalles/ReferenciaOperacionEmisor")),
              QStringLiteral("Pedido 9"));
}

TEST_F(EFactura, CancelAndPreBillingLeaveNoXmlAndAnOlderFileStays)
{
    test::Cliente c;
    c.id = 1;
    cliente(c);
    albaran(1, QDate(2026, 3, 1), QStringLiteral("Uno"), 100);
    // The older file has the very name that invoice 1 of this run would take, so writing too early
    // would overwrite it and show in the bytes compared below.
    dir.write(QStringLiteral("datos/E-Facturas2026/00000001.xml"), "viejo");
    // Only the question is expected: a cancelled run must end without the closing message. The
    // pre-billing run after it has no box queued, as it asks nothing.
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    EXPECT_EQ(ejecutar(electronica()), Fin::Cancelado);
    billing::EntradaFacturacion p = electronica();
    p.EsPrefacturacion = true;
    EXPECT_EQ(ejecutar(p), Fin::Prefacturacion);
    EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2026")), QStringList{"00000001.xml"});
    EXPECT_EQ(leer(datos + QStringLiteral("/E-Facturas2026/00000001.xml")), QByteArray("viejo"));
    // A saved run replaces it.
    ASSERT_EQ(grabarElectronica(electronica()), Fin::Grabado);
    // The same name is used again because neither earlier run took the number or the note: the
    // saved run still issues invoice 1, and its XML takes the place of the old bytes.
    EXPECT_TRUE(leer(datos + QStringLiteral("/E-Facturas2026/00000001.xml")).startsWith("<?xml"));
    // Electronic output shows the invoices in the viewer and prints nothing.
    EXPECT_EQ(visor.deModo(ModoPantalla).size(), 3u);
    // Read after the cancelled, the pre-billing and the saved run, so it covers the three endings.
    EXPECT_TRUE(visor.deModo(ModoImpresora).empty());
}

} // namespace
