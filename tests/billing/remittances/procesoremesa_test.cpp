// The remittance run on a real SQLite file: which invoices it selects and in which order, the
// file it writes (against the golden files), its questions, the report request, the marking
// of collected invoices, and every refusal leaving no file and the tables as they were.
#include "billing/remittances/procesoremesa.h"

#include "billing/data/programvalues.h"
#include "common/peticioninforme.h"
#include "platform/report/report.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/billing/remittances/golden.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::CamposRemesa;
using billing::ProcesoRemesa;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

// Runs ProcesoRemesa against a temporary database and compares what it leaves behind with what was
// asked of it. A test puts invoices into FACTURAS2026, takes valid fields from campos(), changes
// the ones it is about, queues the replies to the message boxes and then calls Ejecutar. The run
// copies the invoices it selects into the work table FACTURAS, which trabajo() reads back, while
// cobradas() reads the marks in FACTURAS2026. Replies have to be queued before the run and in the
// order of its questions. The connection BdPrincipal is shared by the fixture and the run, so rows
// inserted by a test are what the run sees.
const QString kSummaryStart = QStringLiteral("El proceso ha generado el fichero ");

// A host that replaces only the showing of the report. The three questions keep the inherited
// behaviour, which goes through the message boxes the tests script.
struct Anfitrion : billing::AnfitrionRemesa {
    std::vector<PeticionInforme> peticiones;
    QList<qint64> remitidas; // FACTURAS while the report is shown
    void MostrarInforme() override
    {
        // The request is copied, so later changes to Peticion cannot alter what a test compares.
        // FACTURAS is read in the same call, which proves that the table was already filled when
        // the report was asked for.
        peticiones.push_back(Peticion);
        for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT IdFactura FROM FACTURAS ORDER BY Id")))
            remitidas << f.integer(0);
    }
};

class Remesa : public test::ScriptedTest {
protected:
    // The three clients differ in what the selection looks at: 12 has bank 0049, 30 has bank 2085,
    // and 40 has Girar off and so is never remitted. Client 12 also brings non-ASCII letters in
    // its name and a blank CCC.
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"CLIENTES", "CONCEPTOS", "FACTURAS", "FACTURAS2026", "ALBARANES2026"});
        cliente(12, "MUÑOZ €UROS SL", "X1234567", "0049", "1500", "  ", "0123456789", true);
        cliente(30, "ROSA DIEZ", "12345678Z", "2085", "0101", "12", "9876543210", true);
        cliente(40, "SIN GIRO SA", "B11111111", "0182", "0001", "11", "1111111111", false);
        previo = QDir::currentPath();
        // An output name without a folder is resolved against the current directory, so it must be
        // the temporary one or such a run would write into the caller's folder.
        QDir::setCurrent(dir.path());
    }
    void TearDown() override
    {
        // The folder is left and the database closed here because dir is a member and is destroyed
        // only after TearDown.
        QDir::setCurrent(previo);
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }

    static void cliente(int id, const char *nombre, const char *cif, const char *banco,
                        const char *agencia, const char *ccc, const char *cuenta, bool girar)
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CIF, Banco, AGENCIA, "
                                           "CCC, Cuenta, Girar) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, nombre, cif, banco, agencia, ccc, cuenta, girar});
    }

    // Defaults describe an invoice that is remitted without further conditions. A null serie is
    // stored as NULL, which is not the same as "" in the table. remesa and devuelta hold the
    // number of a remittance, with 0 for none, so {4, "A", 12, "5.67", 4, 2} was remitted in 4 and
    // returned in 2.
    struct Factura {
        int numero;
        db::Value serie = nullptr;
        int cliente = 12;
        const char *liquido = "5.67";
        int remesa = 0, devuelta = 0;
        bool cobrada = false;
    };
    // Base, tax and withholding are fixed at 100, 21 and 15, which would give 106. The net amount
    // is set apart from them, so a test that needs consistent figures passes "106" itself. The
    // text of liquido must be a readable amount with a decimal point, as the result of fromText is
    // dereferenced directly.
    static void factura(const Factura &f)
    {
        BdPrincipal.execute(
            QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, Serie, Fecha, IdCliente, Base, TipoIVA, IVA, "
                           "TipoIRPF, IRPF, \"Líquido\", Remesa, Devuelta, Cobrada, Suplido, Albaranes, ACuenta) "
                           "VALUES (?, ?, '2026-03-10', ?, 100, 21, 21, 15, 15, ?, ?, ?, ?, 0, 1, 0)"),
            {f.numero, f.serie, f.cliente, *db::Money::fromText(QString::fromLatin1(f.liquido)), f.remesa,
             f.devuelta, f.cobrada});
    }

    // Leaves the last invoice, the series, the remittance number and the two switches at their
    // defaults, so the run takes invoices without series from 1 onwards. The tests then change
    // single fields.
    CamposRemesa campos() const
    {
        CamposRemesa c;
        c.facturaInicial = QStringLiteral("1");
        c.fechaConfeccion = QStringLiteral("15/03/2026");
        c.fechaCargo = QStringLiteral("20/03/2026");
        c.ordenante = QStringLiteral("ASESORIA LOPEZ SL");
        c.cif = QStringLiteral("B12345678");
        c.sufijo = QStringLiteral("1");
        c.entidad = QStringLiteral("2100");
        c.oficina = QStringLiteral("0001");
        c.cuentaAbono = QStringLiteral("21000001230200012345");
        c.cuentaVisible = QStringLiteral("2100 0001 23 0200012345");
        c.fichero = dir.file(QStringLiteral("remesa.n19"));
        return c;
    }

    // Ordering by Id gives the order in which the run inserted the rows, so comparing this list
    // checks the order of the remittance as well as its members.
    static QList<qint64> trabajo()
    {
        QList<qint64> n;
        for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT IdFactura FROM FACTURAS ORDER BY Id")))
            n << f.integer(0);
        return n;
    }
    // Gives one "number:series" per line, for example "70:A". Without COALESCE a NULL series would
    // make the whole concatenation NULL and the number would be lost. The trim removes the final
    // line break, so no marked invoice gives an empty string.
    static QString cobradas()
    {
        return QString::fromUtf8(test::leerBase(
                                     billing::RutaBaseDatos,
                                     QStringLiteral("SELECT IdFactura || ':' || COALESCE(Serie, '') FROM FACTURAS2026 "
                                                    "WHERE Cobrada <> 0 ORDER BY IdFactura, Serie")))
            .trimmed();
    }

    // A run whose summary and marking questions get `resumen` and `marcar`.
    bool ejecutar(CamposRemesa &c, ui::MsgBoxResult resumen = vbNo, ui::MsgBoxResult marcar = vbNo)
    {
        // The replies are used in turn, summary first and marking second. A run that shows another
        // box earlier needs the reply for it queued before this method is called.
        test::messageBoxes().answer(resumen);
        test::messageBoxes().answer(marcar);
        ProcesoRemesa proceso(anfitrion);
        const bool escrito = proceso.Ejecutar(c);
        // The counters are copied because proceso, which owns the access to the file object, ends
        // with this method. After a refused run they keep their earlier values.
        if (escrito)
            contadores = {proceso.Fichero()->ContadorRecibos(), proceso.Fichero()->ContadorRegistros()};
        return escrito;
    }

    test::TempProgramDir dir;
    QString previo;
    Anfitrion anfitrion;
    std::pair<std::int64_t, std::int64_t> contadores;
};

TEST_F(Remesa, OnePlainInvoiceIsTheGoldenFileAndTheSummaryNamesItsTotal)
{
    factura({57});
    CamposRemesa c = campos();
    // The whole text is compared, with its bare carriage returns and the twenty blanks that indent
    // the second and third lines. One invoice at the default 5.67 gives both the total and the
    // count of 1.
    test::messageBoxes().expect(kSummaryStart + c.fichero
                                    + QStringLiteral(" con la información que necesita su Entidad Bancaria\r")
                                    + QString(20, u' ') + QStringLiteral("Importe total de la remesa:   5,67 euros\r")
                                    + QString(20, u' ') + QStringLiteral("Número de recibos procesados:  1\r\r"
                                                                         "¿Quiere obtener relación detallada de la remesa para adjuntar al archivo?"),
                                vbNo);
    test::messageBoxes().expect(QStringLiteral("¿Desea marcar las facturas contempladas en la remesa como cobradas?"), vbNo);
    ProcesoRemesa proceso(anfitrion);
    ASSERT_TRUE(proceso.Ejecutar(c));
    EXPECT_TRUE(golden::sameBytes(c.fichero, QStringLiteral("plano_una.dat")));
    EXPECT_EQ(test::messageBoxes().shown().at(0).title, QStringLiteral("Resumen de proceso"));
    EXPECT_EQ(test::messageBoxes().shown().at(0).icon, ui::vbExclamation);
    EXPECT_EQ(test::messageBoxes().shown().at(1).title, QStringLiteral("Marcado de facturas"));
    EXPECT_TRUE(anfitrion.peticiones.empty());
    // The work table is not emptied at the end of the run, even when no report was wanted.
    EXPECT_EQ(trabajo(), QList<qint64>{57});
    // Ejecutar works on the caller's fields, so the padded value is visible here.
    EXPECT_EQ(c.ordenante, QStringLiteral("ASESORIA LOPEZ SL").leftJustified(40));
    EXPECT_EQ(cobradas(), QString());
}

TEST_F(Remesa, DetailedLinesAreGroupedByTypeAndDateAndGiveTheGoldenFile)
{
    // The net amount agrees with the fixed figures: 100 plus 21 less 15.
    factura({57, nullptr, 12, "106"});
    // TextoCorto holds only blanks, and the id 3 is the ORDEN of the line of type H below.
    BdPrincipal.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto, TextoCorto) VALUES (3, ?, '  ')"),
                        {QStringLiteral("Honorarios de asesoramiento fiscal del primer trimestre")});
    // The last two parameters default to a line billed to invoice 57. A null tipo is stored as
    // NULL.
    const auto linea = [](const char *tipo, const char *fecha, const char *texto, const char *orden, int importe,
                          bool facturado = true, int factura = 57) {
        BdPrincipal.execute(QStringLiteral("INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, "
                                           "Facturado, IdFactura, Tipo, ORDEN) VALUES (12, ?, ?, ?, ?, ?, ?, ?)"),
                            {fecha, texto, importe, facturado, factura, tipo ? db::Value(tipo) : db::Value(nullptr), orden});
    };
    // Five lines are inserted but only three belong to the receipt. The two without type on 5
    // March form one group with the H line as another, while the unbilled line and the one of
    // invoice 58 must stay out.
    linea(nullptr, "2026-03-05", "Otro texto", nullptr, 5);
    linea("H", "2026-03-01", "texto del albarán", "3", 80);
    linea(nullptr, "2026-03-05", "Gastos de correo", nullptr, 20); // the last of its date
    linea(nullptr, "2026-03-02", "Sin facturar", nullptr, 9, false);
    linea(nullptr, "2026-03-02", "De otra factura", nullptr, 9, true, 58);
    CamposRemesa c = campos();
    c.cif = QStringLiteral("g12345678");
    c.ordenante = QStringLiteral("ASESORIA GIL SLU");
    c.detallado = true;
    ASSERT_TRUE(ejecutar(c));
    EXPECT_TRUE(golden::sameBytes(c.fichero, QStringLiteral("detallado_una.dat")));
    EXPECT_EQ(contadores.first, 1);
    // The count is of records in the file and not of detail lines.
    EXPECT_EQ(contadores.second, 6);
}

TEST_F(Remesa, ARateWithoutValueAndControlCharactersOfTheLinesGiveTheGoldenFile)
{
    factura({62, nullptr, 30, "85"});
    // With no tax the net amount is 100 less 15, which is the 85 given above.
    BdPrincipal.execute(QStringLiteral("UPDATE FACTURAS2026 SET TipoIVA = NULL, IVA = 0 WHERE IdFactura = 62"));
    // Each line gets its own date, because lines of the same type and date would be merged into
    // one group.
    int dia = 0;
    // The three texts carry a vertical tab, the character 1 and a CR LF pair, none of which may
    // break the fixed layout of a record. The amounts add up to the base: 60, 25 and 15 make 100.
    for (const auto &[texto, importe] : {std::pair{QStringLiteral("Cierre\u000Banual"), 60},
                                         std::pair{QStringLiteral("Nota\u0001pegada"), 25},
                                         std::pair{QStringLiteral("Fra.\r\n57"), 15}})
        BdPrincipal.execute(QStringLiteral("INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, Facturado, "
                                           "IdFactura, Tipo) VALUES (30, ?, ?, ?, -1, 62, '')"),
                            {QDate(2026, 3, ++dia), texto, importe});
    CamposRemesa c = campos();
    c.cif = QStringLiteral("g12345678");
    c.ordenante = QStringLiteral("ASESORIA GIL SLU");
    c.detallado = true;
    ASSERT_TRUE(ejecutar(c));
    EXPECT_TRUE(golden::sameBytes(c.fichero, QStringLiteral("detallado_sin_tipo.dat")));
}

TEST_F(Remesa, ElevenLinesAreOnePlainRecordAfterTheMessage)
{
    factura({58, nullptr, 30, "11"});
    // Eleven different dates keep the lines from being grouped, so eleven details remain. At 1
    // each they add up to the net amount of 11.
    for (int i = 1; i <= 11; ++i)
        BdPrincipal.execute(QStringLiteral("INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, Facturado, "
                                           "IdFactura, Tipo) VALUES (30, ?, ?, 1, -1, 58, '')"),
                            {QDate(2026, 3, i), QStringLiteral("Linea %1").arg(i)});
    // Invoices 59 and 60 have no detail lines at all. The second has a net amount of 0, which does
    // not stop the run, whereas a negative one does.
    factura({59, nullptr, 30, "25.50"});
    factura({60, nullptr, 30, "0"});
    CamposRemesa c = campos();
    c.cif = QStringLiteral("g12345678");
    c.ordenante = QStringLiteral("ASESORIA GIL SLU");
    c.detallado = true;
    // Eleven details already bring the message. It must be queued before ejecutar adds its two
    // replies, since it appears ahead of the summary, and the run goes on after it.
    test::messageBoxes().expect(QStringLiteral("El recibo de la factura 00058 contiene mas de 11 detalles. No es "
                                               "compatible con el recibo en formato factura"));
    ASSERT_TRUE(ejecutar(c));
    EXPECT_EQ(test::messageBoxes().shown().at(0).title, QStringLiteral("Aviso"));
    EXPECT_TRUE(golden::sameBytes(c.fichero, QStringLiteral("detallado_sin_celdas.dat")));
}

// The selection: which invoices, in which order. The fixture's invoices are:
//   1 no series (null), 8 no series: client 12 (bank 0049); 2 series "" in remittance 4;
//   3 series " " returned in remittance 4; 4 series "A" in remittance 4, returned in 2;
//   5 series "AB"; 6 client 40 (no direct debit); 7 client 30 (bank 2085).
struct CasoSeleccion {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char *caso;
    // Applied to the fields of campos() after the fixture's invoices are in place.
    std::function<void(CamposRemesa &)> cambiar;
    // Listed in the order of the remittance. An empty list means that the run must refuse and
    // write nothing.
    QList<qint64> remitidas;
};

// NULL, "" and " " all count as no series, and they sort in that order within a bank. So the first
// case gives 1 and 8 (NULL), 2 (""), 3 (" "), all of bank 0049, and then 7 of bank 2085. Series
// "A" takes 4 but not the "AB" of 5. With no remittance number, earlier remittances do not matter.
// A number is matched against Remesa, or against Devuelta with porDevoluciones, where "0" accepts
// any return. Invoice 4 was returned in 2, so asking for returns of 4 in series A finds nothing.
const CasoSeleccion kSeleccion[] = {
    {"noSeriesByBankThenSeriesAndNumber", [](CamposRemesa &) {}, {1, 8, 2, 3, 7}},
    {"range", [](CamposRemesa &c) { c.facturaInicial = "2"; c.facturaFinal = "3"; }, {2, 3}},
    {"emptyBoundsFromOneToTheEnd", [](CamposRemesa &c) { c.facturaInicial = ""; c.facturaFinal = "0"; }, {1, 8, 2, 3, 7}},
    {"lastFromUltimaFactura", [](CamposRemesa &c) { billing::UltimaFactura = "2"; c.facturaFinal = ""; }, {1, 2}},
    {"seriesA", [](CamposRemesa &c) { c.serie = "A"; }, {4}},
    {"seriesTrimmedAnyCase", [](CamposRemesa &c) { c.serie = " a "; }, {4}},
    {"seriesAB", [](CamposRemesa &c) { c.serie = "AB"; }, {5}},
    {"normalRemittance4", [](CamposRemesa &c) { c.numeroRemesa = "4"; }, {2}},
    {"normalRemittance4SeriesA", [](CamposRemesa &c) { c.numeroRemesa = "4"; c.serie = "A"; }, {4}},
    {"returnedAny", [](CamposRemesa &c) { c.porDevoluciones = true; c.numeroRemesa = "0"; }, {3}},
    {"returned4", [](CamposRemesa &c) { c.porDevoluciones = true; c.numeroRemesa = "4"; }, {3}},
    {"returned2SeriesA", [](CamposRemesa &c) { c.porDevoluciones = true; c.numeroRemesa = "2"; c.serie = "A"; }, {4}},
    {"returned4SeriesA", [](CamposRemesa &c) { c.porDevoluciones = true; c.numeroRemesa = "4"; c.serie = "A"; }, {}},
};

// Lets a failed case be reported by its name, since the struct has no printable form of its own.
void PrintTo(const CasoSeleccion &c, std::ostream *os) { *os << c.caso; }

class Seleccion : public Remesa, public ::testing::WithParamInterface<CasoSeleccion> {};

TEST_P(Seleccion, RemitsTheseInvoices)
{
    factura({1});
    factura({2, "", 12, "5.67", 4});
    factura({3, " ", 12, "5.67", 0, 4});
    factura({4, "A", 12, "5.67", 4, 2});
    factura({5, "AB"});
    factura({6, nullptr, 40});
    factura({7, nullptr, 30});
    // Inserted last and yet expected before 7, so the order of insertion cannot pass for the order
    // by bank.
    factura({8});
    CamposRemesa c = campos();
    GetParam().cambiar(c);
    if (GetParam().remitidas.isEmpty()) {
        test::messageBoxes().expect(QStringLiteral("No existen recibos que cumplan los criterios introducidos"));
        // Called directly because ejecutar would queue two replies for questions that this run
        // never reaches.
        EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
        EXPECT_EQ(test::messageBoxes().shown().at(0).title, QStringLiteral("Resumen de proceso"));
        EXPECT_EQ(test::messageBoxes().shown().at(0).icon, ui::vbCritical);
        EXPECT_FALSE(QFile::exists(c.fichero));
        return;
    }
    ASSERT_TRUE(ejecutar(c));
    EXPECT_EQ(trabajo(), GetParam().remitidas);
    // Each selected invoice gives one receipt.
    EXPECT_EQ(contadores.first, GetParam().remitidas.size());
}

INSTANTIATE_TEST_SUITE_P(Remesa, Seleccion, ::testing::ValuesIn(kSeleccion),
                         [](const auto &info) { return std::string(info.param.caso); });

TEST_F(Remesa, CollectedInvoicesAskFirstNoChangesNothingYesIncludesThem)
{
    factura({1});
    factura({2, nullptr, 40, "5.67", 0, 0, true}); // collected, not direct debit: still asked
    // An invoice number that no run can select. If it is still there afterwards, the run did not
    // touch the work table.
    BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura) VALUES (999)"));
    const QString pregunta = QStringLiteral("En el intervalo de facturas indicado existe alguna que ya figura como "
                                            "cobrada\r\n¿Desea proceder de todas formas?");
    CamposRemesa c = campos();
    test::messageBoxes().expect(pregunta, vbNo);
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    EXPECT_EQ(test::messageBoxes().shown().at(0).title, QStringLiteral("Marcado de facturas"));
    EXPECT_EQ(test::messageBoxes().shown().at(0).buttons, ui::vbYesNo);
    // The question comes before the work table is cleared, so answering No keeps its earlier
    // content.
    EXPECT_EQ(trabajo(), QList<qint64>{999});
    EXPECT_FALSE(QFile::exists(c.fichero));

    // This collected invoice belongs to a client with direct debit. After Yes it is remitted along
    // with 1, invoice 2 stays out because of its client, and 999 is gone because the table was
    // filled anew.
    factura({3, nullptr, 12, "5.67", 0, 0, true});
    test::messageBoxes().expect(pregunta, vbYes);
    ASSERT_TRUE(ejecutar(c));
    EXPECT_EQ(trabajo(), (QList<qint64>{1, 3}));
}

TEST_F(Remesa, ReportIsAskedWhileTheWorkTableHoldsTheRemittedInvoices)
{
    factura({1});
    factura({2, "A"});
    CamposRemesa c = campos();
    // The leading blanks must not appear in the subtitle, which has a single blank before the
    // name.
    c.ordenante = QStringLiteral("  ASESORIA LOPEZ SL");
    ASSERT_TRUE(ejecutar(c, vbYes, vbNo));
    ASSERT_EQ(anfitrion.peticiones.size(), 1u);
    const PeticionInforme &p = anfitrion.peticiones.front();
    EXPECT_EQ(p.InformeTitulo, QStringLiteral("Remesas"));
    EXPECT_EQ(p.InformeSubtitulo, QStringLiteral("Relación de recibos del ordenante ASESORIA LOPEZ SL para su "
                                                 "abono en la cuenta 2100 0001 23 0200012345"));
    EXPECT_EQ(p.InformeBaseDatos, billing::RutaBaseDatos);
    // The report is asked for without a query of its own, so its rows depend on what FACTURAS
    // holds at that moment.
    EXPECT_EQ(p.InformeSQL, QString());
    EXPECT_EQ(p.InformeFichero, QStringLiteral("9Fac0009.rpt"));
    EXPECT_EQ(p.InformeModo, ModoPantalla);
    // Invoice 2 has series A and the fields ask for none, so it is in neither the remittance nor
    // the report.
    EXPECT_EQ(anfitrion.remitidas, QList<qint64>{1});
}

TEST_F(Remesa, TheReceiptsTemplateListsTheWorkTableWithItsTotal)
{
    factura({1});
    factura({2, nullptr, 30, "1234.50"});
    CamposRemesa c = campos();
    // The template is run after the process has ended, which works because the rows stay in
    // FACTURAS.
    ASSERT_TRUE(ejecutar(c));
    report::Report informe = report::Report::open(test::sourceDir() + QStringLiteral("/templates/9Fac0009.rpt"));
    informe.setDatabase(billing::RutaBaseDatos);
    informe.setParameter(QStringLiteral("TituloInforme"), QStringLiteral("Remesas"));
    const QString pdf = dir.file(QStringLiteral("remesa.pdf"));
    report::writePdf(informe.run(), pdf);
    // The dash sends the extracted text to standard output, and the layout option keeps the
    // columns of a row together. The test needs pdftotext to be installed.
    const QString texto = QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"),
                                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    // The total is 5,67 plus 1.234,50, which is 1.240,17. The client number is expected with six
    // digits.
    for (const char *esperado : {"Remesas", "MUÑOZ €UROS SL", "000012", "0123456789",
                                 "ROSA DIEZ", "1.234,50", "1.240,17", "Número de recibos:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(Remesa, NoToTheSummaryStillAsksToMarkAndMarksOnlyTheRemittedSeries)
{
    // Number 70 exists in two series, so marking by number alone would also mark 70 of B. Invoice
    // 71 is inside the range and the series, but its client has no direct debit, so it is neither
    // remitted nor marked.
    factura({70, "A"});
    factura({70, "B"});
    factura({71, "A", 40});
    CamposRemesa c = campos();
    c.serie = QStringLiteral("A");
    c.facturaInicial = QStringLiteral("70");
    c.facturaFinal = QStringLiteral("71");
    ASSERT_TRUE(ejecutar(c, vbNo, vbYes));
    EXPECT_TRUE(anfitrion.peticiones.empty());
    EXPECT_EQ(cobradas(), QStringLiteral("70:A"));
}

TEST_F(Remesa, AHostThatAnswersTheQuestionsItselfIsAskedInTheRunsOrderAndNoBoxShows)
{
    factura({1});
    factura({2, nullptr, 30, "1234.50", 0, 0, true});
    // Overrides the three questions that otherwise open message boxes and notes each call.
    // MostrarInforme is still the recording one of Anfitrion, so the requested report can be
    // counted.
    struct Contestador : Anfitrion {
        QStringList preguntas;
        bool ProcederConCobradas() override
        {
            preguntas << QStringLiteral("cobradas");
            return true;
        }
        bool QuiereRelacion(const QString &fichero, db::Money total, std::int64_t recibos) override
        {
            // Keeps the file name without its folder, which changes with each run, then the total
            // and the number of receipts.
            preguntas << QFileInfo(fichero).fileName() + u' ' + total.format(u"#,##0.00") + u' '
                    + QString::number(recibos);
            return true;
        }
        bool MarcarCobradas() override
        {
            preguntas << QStringLiteral("marcar");
            return true;
        }
    } contestador;
    CamposRemesa c = campos();
    ASSERT_TRUE(ProcesoRemesa(contestador).Ejecutar(c));
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(contestador.preguntas,
              (QStringList{QStringLiteral("cobradas"), QStringLiteral("remesa.n19 1.240,17 2"), QStringLiteral("marcar")}));
    EXPECT_EQ(contestador.peticiones.size(), 1u);
    // Both series are NULL, hence the empty part after each colon. Invoice 2 was already collected
    // before the run and stays so.
    EXPECT_EQ(cobradas(), QStringLiteral("1:\n2:"));
}

TEST_F(Remesa, EmptyOutputIsRecibosDatInTheCurrentFolder)
{
    factura({1});
    CamposRemesa c = campos();
    // A name made only of blanks counts as no name.
    c.fichero = QStringLiteral("  ");
    ASSERT_TRUE(ejecutar(c));
    EXPECT_TRUE(test::messageBoxes().shown().at(0).text.startsWith(
        kSummaryStart + QStringLiteral("Recibos.dat con la información")));
    // The summary gives the bare name, and the file is found in dir because SetUp made that the
    // current folder.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Recibos.dat"))));
}

TEST_F(Remesa, FloppyDriveIsCheckedAndFailsBeforeAnythingIsWritten)
{
    factura({1});
    BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura) VALUES (999)"));
    CamposRemesa c = campos();
    // The leading blank is dropped before the drive is recognised, and the letter appears in the
    // messages as it was typed.
    c.fichero = QStringLiteral(" b:\\RECIBOS.DAT");
    // Retry checks the drive again and brings the same question back. Cancel then ends the run
    // with the third message.
    test::messageBoxes().expect(QStringLiteral("Por favor, introduzca un disco en la unidad b"), ui::vbRetry);
    test::messageBoxes().expect(QStringLiteral("Por favor, introduzca un disco en la unidad b"), vbCancel);
    test::messageBoxes().expect(QStringLiteral("Error en unidad destino. Operación cancelada. "));
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    EXPECT_EQ(test::messageBoxes().shown().at(2).icon, ui::vbExclamation);
    EXPECT_EQ(trabajo(), QList<qint64>{999});
}

TEST_F(Remesa, InvalidDateStopsTheRunWithItsMessage)
{
    factura({1});
    CamposRemesa c = campos();
    // The text has the right form but names a day that does not exist, so a check of the pattern
    // alone would let it through.
    c.fechaCargo = QStringLiteral("31/02/2026");
    test::messageBoxes().expect(QStringLiteral("La fecha introducida no es valida"));
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    EXPECT_FALSE(QFile::exists(c.fichero));
    EXPECT_EQ(trabajo(), QList<qint64>());
}

// Refusals: the message, and neither a file nor a change of FACTURAS or Cobrada.
struct Rechazo {
    const char *caso;
    // The folder is passed in because these lambdas capture nothing and cannot reach the fixture's
    // dir.
    std::function<void(CamposRemesa &, const QString &carpeta)> preparar;
    const char *comienzo; // the message begins so
};

// The cases fail at different stages. Two faulty receipts must both be listed in one message, in
// the order of the remittance, and the missing name leaves a blank before the colon. The second
// case names a folder that does not exist. The last one drops the table of detail lines, and
// detallado is set so that the run needs it.
const Rechazo kRechazos[] = {
    {"receiptFaults",
     [](CamposRemesa &, const QString &) {
         BdPrincipal.execute(QStringLiteral("UPDATE CLIENTES SET nombre = NULL WHERE IdCliente = 30"));
         BdPrincipal.execute(QStringLiteral("UPDATE FACTURAS2026 SET \"Líquido\" = -5 WHERE IdFactura = 1"));
     },
     "No se ha generado el fichero de la remesa:\n"
     "Factura 1, cliente 000012 MUÑOZ €UROS SL: el importe líquido es negativo\n"
     "Factura 7, cliente 000030 : el cliente no tiene nombre"},
    {"unwritableFolder",
     [](CamposRemesa &c, const QString &carpeta) { c.fichero = carpeta + QStringLiteral("/no/existe/remesa.n19"); },
     "No se pudo escribir el fichero "},
    {"databaseFailure",
     [](CamposRemesa &c, const QString &) {
         c.detallado = true;
         BdPrincipal.execute(QStringLiteral("DROP TABLE ALBARANES2026"));
     },
     "Error en la base de datos "},
};

void PrintTo(const Rechazo &r, std::ostream *os) { *os << r.caso; }

class Rechazos : public Remesa, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(Rechazos, LeaveNoFileAndTheTablesAsTheyWere)
{
    factura({1});
    // Already collected, so each case first gets the question about collected invoices and the
    // refusal is the second box.
    factura({7, nullptr, 30, "5.67", 0, 0, true});
    BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura) VALUES (999)"));
    CamposRemesa c = campos();
    // Comes after the inserts because some cases update these rows.
    GetParam().preparar(c, dir.path());
    test::messageBoxes().answer(vbYes); // already collected: go on
    test::messageBoxes().answer(vbOK);
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    // Exactly two boxes also means that neither the summary nor the marking was asked after the
    // failure.
    ASSERT_EQ(test::messageBoxes().shown().size(), 2u);
    const ui::MessageBoxRequest &m = test::messageBoxes().shown().at(1);
    EXPECT_TRUE(m.text.startsWith(QString::fromUtf8(GetParam().comienzo))) << m.text.toStdString();
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.title, QStringLiteral("Aviso"));
    EXPECT_FALSE(QFile::exists(c.fichero));
    // The open pattern also finds a partial or temporary file whose name extends that of the
    // output.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.n19*")}, QDir::Files), QStringList());
    EXPECT_EQ(trabajo(), QList<qint64>{999});
    // Invoice 7 was inserted as collected. The point is that 1 has not joined it.
    EXPECT_EQ(cobradas(), QStringLiteral("7:"));
}

INSTANTIATE_TEST_SUITE_P(Remesa, Rechazos, ::testing::ValuesIn(kRechazos),
                         [](const auto &info) { return std::string(info.param.caso); });

TEST_F(Remesa, DatabaseAndFileFailuresNameWhatFailed)
{
    factura({1});
    CamposRemesa c = campos();
    c.fichero = dir.file(QStringLiteral("falta/remesa.n19"));
    test::messageBoxes().answer(vbOK);
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    // The text continues after the colon with a reason that depends on the system, so only the
    // start is compared.
    EXPECT_TRUE(test::messageBoxes().shown().at(0).text.startsWith(
        QStringLiteral("No se pudo escribir el fichero ") + dir.file(QStringLiteral("falta/remesa.n19")) + QStringLiteral(": ")));

    // The table of invoices is chosen by this global name, and no table for 2019 was created.
    billing::TablaFacturas = QStringLiteral("FACTURAS2019");
    test::messageBoxes().answer(vbOK);
    EXPECT_FALSE(ProcesoRemesa(anfitrion).Ejecutar(c));
    // The index is 1 because the boxes of both runs in this test are kept in one list.
    EXPECT_TRUE(test::messageBoxes().shown().at(1).text.startsWith(
        QStringLiteral("Error en la base de datos ") + billing::RutaBaseDatos + QStringLiteral(": ")));
}

TEST_F(Remesa, FieldsAreNormalisedInPlace)
{
    // Starts from empty fields instead of campos(), since ComprobarCampos is called alone and
    // neither a file nor an invoice is involved.
    CamposRemesa c;
    c.facturaInicial = QStringLiteral("0");
    c.facturaFinal = QStringLiteral("abc");
    // Taken as the last invoice because "abc" has no number in it, just as "0" for the first one
    // becomes "1".
    billing::UltimaFactura = QStringLiteral("120");
    c.ordenante = QStringLiteral("ASESORIA");
    c.cif = QStringLiteral("B1234");
    c.entidad = QStringLiteral("21");
    c.oficina = QString();
    c.cuentaAbono = QString();
    ProcesoRemesa::ComprobarCampos(c);
    EXPECT_EQ(c.facturaInicial, QStringLiteral("1"));
    EXPECT_EQ(c.facturaFinal, QStringLiteral("120"));
    EXPECT_EQ(c.ordenante, QStringLiteral("ASESORIA").leftJustified(40));
    // Filled on the left with blanks to nine characters, four before the five given, while the
    // name above is filled on the right to forty.
    EXPECT_EQ(c.cif, QStringLiteral("    B1234"));
    // The bank codes are filled with zeros on the left to four digits, and an empty one becomes
    // all zeros. The account does the same with twenty.
    EXPECT_EQ(c.entidad, QStringLiteral("0021"));
    EXPECT_EQ(c.oficina, QStringLiteral("0000"));
    EXPECT_EQ(c.cuentaAbono, QString(20, u'0'));
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // the 3 after the letter is ignored.
    EXPECT_EQ(billing::ValorNumerico(QStringLiteral(" 12a3")), 12);
}

} // namespace
