// The invoices of a run: their numbers and series, the numbers refused, the invoiced marks
// on the delivery notes and payments on account, and the rows of the invoice report with the
// templates that print them.
#include "tests/billing/billing-run/facturacion.h"
#include "tests/platform/report/support.h"

#include <gtest/gtest.h>

namespace {

using billing::SalidaFacturacion;
using Fin = billing::ProcesarFacturacion::Fin;

// Bills small seeded databases and compares what each run leaves in the invoices, notes and
// payments of the main database and in the report rows of the temporary one. Facturas seeds plain
// clients and numbers already taken, while Filas seeds one client whose notes and fee lines are
// entered out of order. Saved runs go through grabar, which scripts the question and the closing
// box; previews, pre-billing and refusals call ejecutar directly and commit nothing. Since a
// commit marks the notes, cases that share a test clear those marks before billing again.
class Facturas : public test::Facturacion {
protected:
    // Clients are inserted in the order given, so a list such as 7, 3, 12 lets a test tell client
    // order from entry order. Each gets one note, which makes the number of invoices equal the
    // number of ids.
    void clientes(std::initializer_list<int> ids, db::Money importe = 100)
    {
        for (int id : ids) {
            test::Cliente c;
            c.id = id;
            c.nombre = QStringLiteral("CLIENTE %1").arg(id);
            cliente(c);
            albaran(id, QDate(2026, 3, 1), QStringLiteral("Nota de %1").arg(id), importe);
        }
    }
    // Takes a number without a run. The series goes in exactly as given, trailing blank and small
    // letters included, and client 999 is not among the clients the tests seed, so the row stays
    // apart from the billed ones.
    void factura(int numero, const char *serie)
    {
        // Just the key columns and the client are filled, enough for the check of taken numbers.
        bd.execute(QStringLiteral("INSERT INTO Facturas2026 (IdFactura, Serie, IdCliente) VALUES (?, ?, 999)"),
                   {numero, QString::fromUtf8(serie)});
    }
};

TEST_F(Facturas, ConsecutiveNumbersInClientOrderAZeroInvoiceTakesItsNumber)
{
    // Entry order is 7, 3, 12 and then 5, but the numbers follow the numeric client id: 3 gets
    // 101, 5 gets 102, 7 gets 103 and 12 gets 104. Sorting ids as text would put 12 first.
    clientes({7, 3, 12});
    // A note of 0 still makes an invoice, so client 5 uses up 102 and client 7 moves on to 103.
    clientes({5}, 0);
    billing::EntradaFacturacion e = entrada();
    e.Text[4] = QStringLiteral("101");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, IdFactura, Albaranes, Devuelta, Remesa, Cobrada, Serie, Fecha "
                                   "FROM Facturas2026 ORDER BY IdFactura")),
              (QStringList{"3|101|1|0|0|Falso| |21/12/2026", "5|102|1|0|0|Falso| |21/12/2026",
                           "7|103|1|0|0|Falso| |21/12/2026", "12|104|1|0|0|Falso| |21/12/2026"}));
    // The window is offered the number after the last one written: 101 plus four invoices is 105.
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("105"));
    // The bar starts at 1, not 0, so four invoices give a maximum of 5 and the last one leaves the
    // value there.
    EXPECT_EQ(ventana.maximo, 5);
    EXPECT_EQ(ventana.valor, 5);
}

TEST_F(Facturas, TheSeriesIsStoredInCapitalsWithABlankCutToThreeCharacters)
{
    clientes({1});
    // Outer blanks go, letters become capitals, one blank is added and the result is cut to three
    // characters. So " b" gives "B ", an empty series gives a single blank, and "abc" loses the
    // added blank to the cut. The case with ñ shows that capitals and length work on characters,
    // not on UTF-8 bytes.
    for (const auto &[tecleada, grabada] : {std::pair{" b", "B "}, std::pair{"ab", "AB "}, std::pair{"", " "},
                                           std::pair{"abc", "ABC"}, std::pair{"ñ-", "Ñ- "}}) {
        SCOPED_TRACE(tecleada);
        // Without this the invoices of earlier cases would remain and the query below would return
        // more than one series.
        bd.execute(QStringLiteral("DELETE FROM Facturas2026"));
        // The previous case marked the note as invoiced; unless it is pending again there is
        // nothing to bill.
        bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0"));
        billing::EntradaFacturacion e = entrada();
        e.Text[7] = QString::fromUtf8(tecleada);
        ASSERT_EQ(grabar(e), Fin::Grabado);
        EXPECT_EQ(filas(QStringLiteral("SELECT Serie FROM Facturas2026")), QStringList{QString::fromUtf8(grabada)});
        // One row after each case also shows that a run replaces the report rows left by the one
        // before.
        EXPECT_EQ(informes(QStringLiteral("SELECT SERIE FROM INFORMES")), QStringList{QString::fromUtf8(grabada)});
    }
}

TEST_F(Facturas, FirstNumbersAreReadAsTheNumberTheirTextStartsWith)
{
    clientes({1, 2});
    // Blanks inside the digits are skipped, so "1 2" is 12, and reading stops at the first
    // character that cannot belong to a number. Halves round to the even neighbour: 100.5 becomes
    // 100 but 101.5 becomes 102.
    for (const auto &[tecleado, primero] : {std::pair{"12abc", 12}, std::pair{"1 2", 12}, std::pair{"100.5", 100},
                                           std::pair{"101.5", 102}, std::pair{" 7 ", 7}}) {
        SCOPED_TRACE(tecleado);
        bd.execute(QStringLiteral("DELETE FROM Facturas2026"));
        bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0"));
        billing::EntradaFacturacion e = entrada();
        e.Text[4] = QString::fromUtf8(tecleado);
        ASSERT_EQ(grabar(e), Fin::Grabado);
        // Two clients are billed, so the second number proves that counting goes on from the
        // rounded value and not from the typed one.
        EXPECT_EQ(filas(QStringLiteral("SELECT IdFactura FROM Facturas2026 ORDER BY IdFactura")),
                  (QStringList{QString::number(primero), QString::number(primero + 1)}));
    }
}

TEST_F(Facturas, NumbersTakenOrOutOfRangeAreRefusedAndNothingIsSaved)
{
    // Two clients mean two invoices, so a run starting at n needs both n and n + 1 free. The cases
    // below rest on that count.
    clientes({1, 2});
    factura(101, "A ");
    factura(200, " ");
    factura(300, "B ");
    factura(400, "c "); // a series stored in small letters
    // The dump is taken once, after the taken numbers are in, and serves for each refused case,
    // because a refusal must leave it unchanged.
    const QString antes = volcado();
    const struct {
        const char *primero, *serie;
        const char *mensaje; // nullptr: accepted
    } casos[] = {
        // Either end of the range the run would write (two invoices) on a taken number.
        {"100", "A", "La factura 101 de la serie A ya existe. Cambie el número de la primera factura."},
        {"101", "A", "La factura 101 de la serie A ya existe. Cambie el número de la primera factura."},
        {"100", "a", "La factura 101 de la serie A ya existe. Cambie el número de la primera factura."},
        {"400", "C", "La factura 400 de la serie C ya existe. Cambie el número de la primera factura."},
        {"399", "c", "La factura 400 de la serie C ya existe. Cambie el número de la primera factura."},
        {"199", "", "La factura 200 sin serie ya existe. Cambie el número de la primera factura."},
        {"299", "B", "La factura 300 de la serie B ya existe. Cambie el número de la primera factura."},
        {"abc", "", "El número de la primera factura (\"abc\") no es válido: ha de ser un número entero de 1 en "
                    "adelante."},
        {"0", "", "El número de la primera factura (\"0\") no es válido: ha de ser un número entero de 1 en "
                  "adelante."},
        {"-5", "", "El número de la primera factura (\"-5\") no es válido: ha de ser un número entero de 1 en "
                   "adelante."},
        {"2147483647", "", "Las 2 facturas del proceso no caben en la numeración: la última pasaría de "
                           "2147483647."},
        {"9999999999", "", "El número de la primera factura (\"9999999999\") no es válido: ha de ser un número "
                           "entero de 1 en adelante."},
    };
    // No reset is needed between these cases, as refused runs mark no notes. The last two numbers
    // fail differently: 2147483647 is valid in itself but the second invoice would pass it,
    // whereas 9999999999 is already too large as a first number.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.primero) + " " + c.serie);
        billing::EntradaFacturacion e = entrada(SalidaFacturacion::Impresora);
        e.Text[4] = QString::fromUtf8(c.primero);
        e.Text[7] = QString::fromUtf8(c.serie);
        // The refusal takes the place of the question, so the two boxes scripted by grabar would
        // not fit here and ejecutar is called directly.
        test::messageBoxes().expect(QString::fromUtf8(c.mensaje));
        EXPECT_EQ(ejecutar(e), Fin::Rechazado);
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_EQ(caja.icon, ui::vbExclamation);
        EXPECT_EQ(caja.title, QStringLiteral("Facturación"));
        EXPECT_EQ(volcado(), antes);
    }
    // Another series, or numbers just below or past the taken ones, are free.
    for (const auto &[primero, serie] : {std::pair{"100", "B"}, std::pair{"102", "A"}, std::pair{"100", "C"},
                                         std::pair{"99", "A"}, std::pair{"401", "C"}}) {
        SCOPED_TRACE(std::string(primero) + " " + serie);
        // Invoices are kept from case to case and just the notes are released, so each accepted
        // range must also avoid those written before it: 102 and 103 in series A, then 99 and 100.
        bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0"));
        billing::EntradaFacturacion e = entrada();
        e.Text[4] = QString::fromUtf8(primero);
        e.Text[7] = QString::fromUtf8(serie);
        EXPECT_EQ(grabar(e), Fin::Grabado);
    }
    // Number 100 ends up in three series: first in B and C, and as the second invoice of the run
    // that started at 99 in A.
    EXPECT_EQ(filas(QStringLiteral("SELECT Serie FROM Facturas2026 WHERE IdFactura = 100 ORDER BY Serie")),
              (QStringList{"A ", "B ", "C "}));
}

TEST_F(Facturas, TheMarksTakeTheSelectedNotesAndEveryPendingPaymentAndARollbackUndoesThem)
{
    clientes({1});
    // Same client, but dated after the range set below, so it must stay pending and without an
    // invoice number.
    const qint64 fuera = albaran(1, QDate(2026, 5, 1), QStringLiteral("Fuera de fechas"), 40);
    const qint64 dentro = albaran(1, QDate(2026, 3, 20), QStringLiteral("Dentro"), 60);
    // A payment without an amount adds nothing to the invoice and is still marked as invoiced.
    const qint64 nula = entrega(1, std::nullopt);
    // Payments ignore both the note dates and the invoice date: this one is dated after 21/12/2026
    // and is still deducted.
    const qint64 futura = entrega(1, db::Money(10), QDate(2027, 1, 1));
    // Client 2 has no invoice in this run, so this payment must remain pending.
    const qint64 otra = entrega(2, db::Money(10));
    billing::EntradaFacturacion e = entrada();
    // With this option off the run keeps to the dates in Text[2] and Text[3]. Both ends count, as
    // the note of 1 March made by clientes is taken.
    e.Option3 = false;
    e.Text[2] = QStringLiteral("01/03/2026");
    e.Text[3] = QStringLiteral("31/03/2026");

    // The preview goes through the same data and is rolled back, so the full dump, marks and work
    // table included, must match before the saving run starts.
    const QString antes = volcado();
    EXPECT_EQ(ejecutar(e), Fin::Pantalla);
    EXPECT_EQ(volcado(), antes);

    e.Text[4] = QStringLiteral("7");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdAlbaran, Facturado, IdFactura FROM Albaranes2026 ORDER BY IdAlbaran")),
              (QStringList{"1|Verdadero|7", QStringLiteral("%1|Falso|NULL").arg(fuera),
                           QStringLiteral("%1|Verdadero|7").arg(dentro)}));
    // Two notes were selected, and the payments add up to 10 because the one without an amount
    // counts as nothing.
    EXPECT_EQ(filas(QStringLiteral("SELECT Albaranes, ACuenta FROM Facturas2026")), QStringList{"2|10"});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdEntrega, Facturado FROM ENTREGASACUENTA ORDER BY IdEntrega")),
              (QStringList{QStringLiteral("%1|Verdadero").arg(nula), QStringLiteral("%1|Verdadero").arg(futura),
                           QStringLiteral("%1|Falso").arg(otra)}));
    // The work table holds the selected notes alone, already with their mark and invoice number.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdAlbaran, Facturado, IdFactura FROM \"FACTURACIÓN\" ORDER BY IdAlbaran")),
              (QStringList{"1|Verdadero|7", QStringLiteral("%1|Verdadero|7").arg(dentro)}));
}

// Client 42 with three hand-written notes and two fee lines, for the order of its rows.
class Filas : public test::Facturacion {
protected:
    // The base SetUp comes first because it creates and opens the database these inserts use.
    // Notes are entered as 15, 2 and 20 March and concepts as 5 and 2, so an ordered result cannot
    // come from entry order.
    void SetUp() override
    {
        test::Facturacion::SetUp();
        test::Cliente c;
        c.id = 42;
        c.nombre = QStringLiteral("GARCÍA Y ASOCIADOS SL");
        c.direccion = QStringLiteral("C/ Mayor, 1");
        c.ciudad = QStringLiteral("Zaragoza");
        c.provincia = QStringLiteral("Zaragoza");
        c.cp = QStringLiteral("50001");
        c.cif = QStringLiteral(" B12345678 ");
        cliente(c);
        albaran(42, QDate(2026, 3, 15), QStringLiteral("Quince"), 15);
        albaran(42, QDate(2026, 3, 2), QStringLiteral("Dos"), 2, true);
        albaran(42, QDate(2026, 3, 20), QStringLiteral("Veinte"), 20);
        concepto(5, QStringLiteral("Cinco"));
        concepto(2, QStringLiteral("Dos"));
        honorario(42, 5, QStringLiteral("M"), 50);
        honorario(42, 2, QStringLiteral("M"), 20);
    }
    // IdInforme gives the order in which the run wrote the rows, which is the order being tested.
    QStringList orden() const
    {
        return informes(
            QStringLiteral("SELECT TIPOREGISTRO, FechaAlbaran, TextoAlbaran FROM INFORMES ORDER BY IdInforme"));
    }
    // Choosing a month brings in the two fee lines. With the plain entrada the client has its
    // three notes alone.
    billing::EntradaFacturacion conHonorarios() const
    {
        billing::EntradaFacturacion e = entrada();
        e.Combo1 = QStringLiteral("Marzo");
        return e;
    }
};

TEST_F(Filas, NotesByDateThenFeeLinesByConceptOrFeeLinesFirst)
{
    // A preview leaves the notes and fees pending, so the second run below bills the same data
    // with just the setting changed.
    ejecutar(conHonorarios());
    // PRINCIPAL goes to the first row of the invoice, whatever its kind. Fee lines carry the
    // invoice date and a trailing blank after the concept text, which tells the fee "Dos " from
    // the note "Dos".
    EXPECT_EQ(orden(), (QStringList{"PRINCIPAL|02/03/2026|Dos", "SECUNDARIO|15/03/2026|Quince",
                                    "SECUNDARIO|20/03/2026|Veinte", "SECUNDARIO|21/12/2026|Dos ",
                                    "SECUNDARIO|21/12/2026|Cinco "}));
    ajuste(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS"), QStringLiteral("1"));
    ejecutar(conHonorarios());
    EXPECT_EQ(orden(), (QStringList{"PRINCIPAL|21/12/2026|Dos ", "SECUNDARIO|21/12/2026|Cinco ",
                                    "SECUNDARIO|02/03/2026|Dos", "SECUNDARIO|15/03/2026|Quince",
                                    "SECUNDARIO|20/03/2026|Veinte"}));
}

TEST_F(Filas, EveryRowCarriesTheInvoiceHeadAndItsLine)
{
    ZVK_SOLO_EN_FICHERO("the kept report rows of a server refuse tax identifiers longer than their column");
    ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("21"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QStringLiteral("15"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QStringLiteral("ASESORÍA PÉREZ SL"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QStringLiteral("ESB99999999X"));
    entrega(42, db::Money(5));
    billing::EntradaFacturacion e = conHonorarios();
    e.Text[4] = QStringLiteral("123");
    e.Text[7] = QStringLiteral("a");
    ejecutar(e);
    // The base is 15 + 20 + 50 + 20 = 105, leaving out the note of 2 passed on as an expense. VAT
    // at 21 % is 22.05 and withholding at 15 % is 15.75, so the total is 105 + 22.05 - 15.75 + 2 -
    // 5 = 108.30. Without bank data the account still shows its dashes and ten asterisks.
    const QString cabecera = QStringLiteral(
        "123|21/12/2026|Marzo|000042|GARCÍA Y ASOCIADOS SL|C/ Mayor, 1|Zaragoza|50001|Zaragoza|B12345678|"
        "---**********|CHEQUE NOMINATIVO/PAGARÉ|ASESORÍA PÉREZ SL|ESB99999999X|5|2|105|21|22,05|15|15,75|108,3|"
        "PAPEL|A ");
    const QStringList lineas = informes(QStringLiteral(
        "SELECT NumeroFactura, Fecha, Periodo, IdCliente, NombreCliente, DomicilioCliente, CiudadCliente, CPCliente, "
        "ProvinciaCliente, CifCliente, CuentaCliente, FORMAPAGO, MiNombre, MiCif, EntregasACuenta, TotalSuplidos, "
        "Base, TipoIVA, IVA, TipoIRPF, IRPF, Liquido, CONTROL1, SERIE FROM INFORMES ORDER BY IdInforme"));
    ASSERT_EQ(lineas.size(), 5);
    for (const QString &f : lineas)
        EXPECT_EQ(f, cabecera);
    // The expense flag is stored as -1 for yes and 0 for no, and the date is kept a second time as
    // year, month and day so that it sorts as text.
    EXPECT_EQ(informes(QStringLiteral("SELECT FechaOrdenAlbaran, FechaAlbaran, TextoAlbaran, ImporteAlbaran, "
                                      "SuplidoAlbaran FROM INFORMES ORDER BY IdInforme LIMIT 2")),
              (QStringList{"20260302|02/03/2026|Dos|2|-1", "20260315|15/03/2026|Quince|15|0"}));
    // The work table's order keys: the date for notes, the concept for fee lines.
    ASSERT_EQ(grabar(e), Fin::Grabado);
    // Read by IdAlbaran, the keys show entry order: concept 5 comes before 2. Concepts are padded
    // to ten digits so that text order matches numeric order.
    EXPECT_EQ(filas(QStringLiteral("SELECT ORDEN FROM \"FACTURACIÓN\" ORDER BY IdAlbaran")),
              (QStringList{"20260315", "20260302", "20260320", "0000000005", "0000000002"}));
}

TEST_F(Filas, BankDataEMailAndLongTaxIdentifiersAreWrittenWhole)
{
    ZVK_SOLO_EN_FICHERO("the kept report rows of a server refuse tax identifiers longer than their column");
    test::Cliente c;
    c.id = 43;
    c.cif = QStringLiteral("X1234567890");
    // Bank, branch and check digits are entered short to show the padding: 49 becomes 0049, 1
    // becomes 0001 and 7 becomes 07.
    c.banco = QStringLiteral("49");
    c.agencia = QStringLiteral("1");
    c.ccc = QStringLiteral("7");
    c.cuenta = QStringLiteral("1234567890");
    c.girar = true;
    c.email = true;
    cliente(c);
    albaran(43, QDate(2026, 3, 1), QStringLiteral("Uno"), 1);
    albaran(43, QDate(2026, 3, 2), QStringLiteral("Dos"), 2);
    // An empty issuer name is printed as empty; being a preview, the run does not stop to ask for
    // it.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QString());
    ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QStringLiteral("B123456789012"));
    billing::EntradaFacturacion e = entrada();
    // Restricts the run to the client in Text[0]; otherwise the rows of client 42 would appear
    // too.
    e.Option2 = true;
    e.Text[0] = QStringLiteral("43");
    ejecutar(e);
    EXPECT_EQ(informes(QStringLiteral("SELECT IdCliente, CifCliente, CuentaCliente, FORMAPAGO, MiNombre, MiCif, "
                                      "CONTROL1 FROM INFORMES")),
              QStringList(2, QStringLiteral("000043|X1234567890|0049-0001-07-**********|CARGO EN CUENTA "
                                            "0049-0001-07-**********||B123456789012|EMAIL")));
}

TEST_F(Filas, PreBillingKeepsTheRowsOfEveryInvoiceAfterItsRollback)
{
    test::Cliente c;
    c.id = 50;
    cliente(c);
    albaran(50, QDate(2026, 4, 1), QStringLiteral("Otro"), 7);
    const QString antes = volcado();
    billing::EntradaFacturacion e = entrada();
    e.EsPrefacturacion = true;
    EXPECT_EQ(ejecutar(e), Fin::Prefacturacion);
    EXPECT_EQ(volcado(), antes);
    // The report rows live in the temporary database, outside the transaction undone in the main
    // one, so both invoices can still be listed with their provisional numbers 1 and 2.
    EXPECT_EQ(informes(QStringLiteral("SELECT NumeroFactura, IdCliente, COUNT(*) FROM INFORMES GROUP BY 1, 2")),
              (QStringList{"1|000042|3", "2|000050|1"}));
}

// The worked example of the amounts, with a second client, printed through the templates.
TEST_F(Facturas, TheTemplatesPrintOnePagePerInvoiceAndThePreBillingTotals)
{
    ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("16"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QStringLiteral("15"));
    ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QStringLiteral("ASESORÍA PÉREZ SL"));
    test::Cliente c;
    c.id = 1;
    c.nombre = QStringLiteral("PRIMERO SL");
    cliente(c);
    c.id = 2;
    c.nombre = QStringLiteral("SEGUNDO SA");
    cliente(c);
    albaran(1, QDate(2026, 3, 3), QStringLiteral("Asesoría fiscal"), 100);
    albaran(1, QDate(2026, 3, 1), QStringLiteral("Contabilidad"), 50);
    albaran(1, QDate(2026, 3, 5), QStringLiteral("Tasas registro"), 30, true);
    // Money counts in ten-thousandths, so these units are 1,234,567.00, large enough to test the
    // thousands separators.
    albaran(2, QDate(2026, 3, 5), QStringLiteral("Nóminas"), db::Money::fromUnits(12345670000));
    entrega(1, db::Money(20));
    // Client 1 comes to 150 + 24 - 22.50 + 30 - 20 = 161.50, and client 2 to 1,234,567 +
    // 197,530.72 - 185,185.05 = 1,246,912.67.
    EXPECT_EQ(ejecutar(entrada(SalidaFacturacion::Pantalla, QStringLiteral("15/05/2008"))), Fin::Pantalla);

    // The template is opened directly on the rows the preview left, apart from the PDF made by the
    // recording viewer.
    report::Report factura = report::Report::open(dir.file(QStringLiteral("9facDemo.rpt")));
    factura.setDatabase(temporal);
    factura.setParameter(QStringLiteral("Usuario"), test::kDespacho);
    report::writePdf(factura.run(), dir.file(QStringLiteral("facturas.pdf")));
    const QStringList paginas = rtest::pdfPages(dir.file(QStringLiteral("facturas.pdf")));
    ASSERT_EQ(paginas.size(), 2);
    const QString primera = rtest::lines(paginas[0]).join(QLatin1Char('\n'));
    for (const char *t : {"ASESORÍA PÉREZ SL", "PRIMERO SL", "000001", "15/05/2008", "161,50", "150,00", "24,00",
                          "22,50", "30,00", "20,00", "CHEQUE NOMINATIVO/PAGARÉ", "(suplido)"})
        EXPECT_TRUE(primera.contains(QString::fromUtf8(t))) << t << "\n" << primera.toStdString();
    EXPECT_FALSE(primera.contains(QStringLiteral("SEGUNDO SA")));
    // Printed by date, 1, 3 and 5 March, although the note of 3 March was entered first.
    EXPECT_LT(primera.indexOf(QStringLiteral("Contabilidad")), primera.indexOf(QStringLiteral("Asesoría fiscal")));
    EXPECT_LT(primera.indexOf(QStringLiteral("Asesoría fiscal")), primera.indexOf(QStringLiteral("Tasas registro")));
    const QString segunda = rtest::lines(paginas[1]).join(QLatin1Char('\n'));
    for (const char *t : {"SEGUNDO SA", "000002", "1.234.567,00", "197.530,72", "1.246.912,67"})
        EXPECT_TRUE(segunda.contains(QString::fromUtf8(t))) << t << "\n" << segunda.toStdString();

    // The second template reads the same rows without another run and fits both invoices on one
    // sheet. Its totals are the sums of the two: 150 + 1,234,567 = 1,234,717.00 for the base and
    // 161.50 + 1,246,912.67 = 1,247,074.17 to pay.
    report::Report previa = report::Report::open(dir.file(QStringLiteral("9Fac0016.rpt")));
    previa.setDatabase(temporal);
    previa.setParameter(QStringLiteral("DetalleInforme"),
                        QStringLiteral("Informe previo de facturación de albaranes pendientes de facturar"));
    report::writePdf(previa.run(), dir.file(QStringLiteral("previa.pdf")));
    const QStringList hojas = rtest::pdfPages(dir.file(QStringLiteral("previa.pdf")));
    ASSERT_EQ(hojas.size(), 1);
    const QString listado = rtest::lines(hojas[0]).join(QLatin1Char('\n'));
    for (const char *t : {"Prefacturación", "Informe previo de facturación de albaranes pendientes de facturar",
                          "PRIMERO SL", "SEGUNDO SA", "161,50", "2 facturas. Totales:", "1.234.717,00",
                          "1.247.074,17"})
        EXPECT_TRUE(listado.contains(QString::fromUtf8(t))) << t << "\n" << listado.toStdString();
}

} // namespace
