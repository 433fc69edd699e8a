// The invoice lists: what reaches the work tables FACTURAS and ESTADOFACTURAS and the report
// request for each kind of run, the refusals that change nothing, and the threshold list.
#include "billing/reports/listafacturas.h"

#include "common/peticioninforme.h"
#include "tests/billing/reports/baseinformes.h"

#include <functional>

namespace {

using billing::ParametrosListaFacturas;
using billing::TipoListaFacturas;
using db::Money;

// Fixture with invoices for 2023, 2024 and the working year, laid out so that each selection rule
// of the lists gives a different result. The helpers at the end read the two work tables back as
// short texts that the tests compare whole.
class ListaFacturas : public test::BaseInformes {
protected:
    void SetUp() override
    {
        BaseInformes::SetUp();
        cliente(1, QStringLiteral("ALBA SL"), QStringLiteral("B11111111"));
        // Clients 1 and 2 must count as one taxpayer in the threshold list: 2 000 + 1 005 reaches
        // 3 005, while neither does alone.
        cliente(2, QStringLiteral("BETA SA"), QStringLiteral("b11111111")); // the same, in other case
        cliente(3, QStringLiteral("CASA PEREZ"));
        cliente(4, QStringLiteral("DELTA RUIZ"), QStringLiteral(" "));
        cliente(5, QStringLiteral("ERA SL"), QStringLiteral("B55555555"));
        // Dates each 2024 invoice on the 10th of its month, so a range that starts or ends on a
        // 10th tests whether the bounds are inclusive.
        const auto f = [](qint32 n, const char *serie, int mes, qint32 c, Money base, Money iva) {
            factura(2024, n, QString::fromLatin1(serie), QDate(2024, mes, 10), c, base, iva);
        };
        f(1, "A", 2, 1, Money(1000), Money(1000));                    // tax identifier B1: 2 000
        f(2, "A", 3, 2, Money(1005), Money(0));                       // ... + 1 005
        f(3, "A", 4, 3, Money::fromUnits(30049900), Money(0));        // 3 004,99, no identifier
        f(4, "A", 5, 4, Money(2500), Money(505));                     // exactly 3 005, blank identifier
        f(5, "A", 6, 5, Money(100), Money(21));
        f(6, "A", 7, 5, Money(100), Money(21));
        f(7, "A", 8, 5, Money(100), Money(21));
        // Shares its number with A1. A threshold selection made by number alone would bring this
        // one in as well.
        f(1, "B", 9, 5, Money(50), Money(0));                         // number 1 again, series B
        f(20, "A", 11, 5, Money(10), Money(0));
        // With invoice 3 the same client reaches 3 004,99 + 1 = 3 005,99, yet the threshold list
        // expects neither: without a tax identifier, invoices are not added together by client.
        f(40, "A", 12, 3, Money(1), Money(0));
        factura(2023, 9, QStringLiteral("A"), QDate(2023, 12, 20), 1, Money(50), Money(0));
        // Ten invoices on the first ten days of January of the working year, which the last case
        // of the run test and the defaults test rely on.
        for (int n = 1; n <= 10; ++n)
            factura(kEjercicio, n, QStringLiteral("A"), QDate(kEjercicio, 1, n), 1, Money(10), Money(0));
        estado(2024, 1, QStringLiteral("Enviada"));
        estado(2024, 5, QStringLiteral("Reclamada"));
        estado(2024, 6, QStringLiteral("Devuelta"));
        // No 2024 invoice has the number 9, yet this state is expected among the copied ones.
        // States are picked by their number range and not by the invoices selected.
        estado(2024, 9, QStringLiteral("Anulada"));
        estado(2024, 40, QStringLiteral("Cobrada en caja"));
    }

    // Base parameters that each case adjusts. A hasta of 0 means no last number was given, and the
    // run then goes up to the last one of the year asked for, 40 in 2024.
    static ParametrosListaFacturas anio2024(TipoListaFacturas tipo)
    {
        ParametrosListaFacturas p;
        p.desde = 1;
        p.hasta = 0;
        p.fechaInicial = QStringLiteral("01/01/2024");
        p.fechaFinal = QStringLiteral("31/12/2024");
        p.tipo = tipo;
        return p;
    }

    // Joins series and number, so A1 and B1 stay distinct. The order follows the series and then
    // the number as a number, which puts A7 before A20.
    static QStringList facturasCopiadas()
    {
        return columna(QStringLiteral("SELECT Serie || IdFactura FROM FACTURAS ORDER BY Serie, IdFactura"));
    }
    static QStringList estadosCopiados()
    {
        return columna(QStringLiteral("SELECT IdFactura || ' ' || Estado FROM ESTADOFACTURAS ORDER BY IdFactura"));
    }
};

// One run and all it should leave behind. An empty cambiar keeps the parameters of the whole year.
struct Caso {
    const char *nombre;
    std::function<void(ParametrosListaFacturas &)> cambiar;
    TipoListaFacturas tipo;
    QStringList facturas;
    QStringList estados;
    const char *fichero;
    QString subtitulo;
};

TEST_F(ListaFacturas, EachRunCopiesItsSelectionAndFillsTheRequest)
{
    const QStringList todos2024{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A20", "A40", "B1"};
    const QStringList estadosRango{"1 Enviada", "5 Reclamada", "6 Devuelta", "9 Anulada", "40 Cobrada en caja"};
    // Ends in a blank that the expected texts keep, so the detail line of a past year reads
    // "cliente.  . Año 2024" with two blanks before the full stop.
    const QString agrupadas = QStringLiteral("Relación de facturas emitidas agrupadas por cliente. ");
    const Caso casos[] = {
        {"the year 2024, every number", {}, TipoListaFacturas::Detallado, todos2024, estadosRango, "9Fac0006.rpt",
         QStringLiteral("Relación de facturas emitidas. Ejercicio 2024")},
        {"a past year without Hasta takes that year's last number", {}, TipoListaFacturas::AcumuladoCliente,
         todos2024, estadosRango, "9Fac0007.rpt", agrupadas + QStringLiteral(" . Año 2024")},
        {"numbers 5 to 7",
         [](ParametrosListaFacturas &p) {
             // The type of list does not narrow the selection: all three invoices in the range are
             // expected, whatever their state.
             p.desde = 5;
             p.hasta = 7;
         },
         TipoListaFacturas::PendientesCobro, {"A5", "A6", "A7"}, {"5 Reclamada", "6 Devuelta"}, "9Fac0008.rpt",
         QStringLiteral("Relación de facturas emitidas pendientes de cobro agrupadas por cliente")},
        {"one client with numbers 5 to 7: all its invoices, the states of 5 to 7",
         [](ParametrosListaFacturas &p) {
             // The client replaces the number range for the invoices, so A20 and B1 come in too,
             // but the states still follow 5 to 7.
             p.desde = 5;
             p.hasta = 7;
             p.unCliente = true;
             p.cliente = 5;
         },
         TipoListaFacturas::Detallado, {"A5", "A6", "A7", "A20", "B1"}, {"5 Reclamada", "6 Devuelta"},
         "9Fac0006.rpt", QStringLiteral("Relación de facturas emitidas. Ejercicio 2024")},
        {"dates inside the year", [](ParametrosListaFacturas &p) {
             // Invoices 2 and 5 fall on the two bounds and are both expected. The dates do not
             // narrow the states, which still cover every number up to 40.
             p.fechaInicial = QStringLiteral("10/03/2024");
             p.fechaFinal = QStringLiteral("10/06/2024");
         },
         TipoListaFacturas::Detallado, {"A2", "A3", "A4", "A5"}, estadosRango, "9Fac0006.rpt",
         QStringLiteral("Relación de facturas emitidas. Ejercicio 2024")},
        {"threshold: one tax identifier 2 000 + 1 005, exactly 3 005 alone; not 3 004,99 nor series B",
         {}, TipoListaFacturas::Mayor3005, {"A1", "A2", "A4"}, estadosRango, "9Fac0022.rpt",
         agrupadas + QStringLiteral("Incluye solamente facturaciones superiores a 3005 euros . Año 2024")},
        {"the working year adds no year to the detail line",
         [](ParametrosListaFacturas &p) {
             // Takes invoices 1 to 5 of January. The fixture adds states for 2024 alone, so no
             // state is copied.
             p.fechaInicial = QStringLiteral("01/01/2026");
             p.fechaFinal = QStringLiteral("05/01/2026");
         },
         TipoListaFacturas::AcumuladoCliente, {"A1", "A2", "A3", "A4", "A5"}, {}, "9Fac0007.rpt", agrupadas},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the request left by the previous case, so a field the run fails to fill cannot
        // pass with an old value.
        Peticion.reset();
        ParametrosListaFacturas p = anio2024(c.tipo);
        // Calling an empty std::function throws, hence the test before the call.
        if (c.cambiar)
            c.cambiar(p);
        const auto r = billing::PrepararListaFacturas(bd(), p);
        EXPECT_EQ(r.aviso, QString());
        EXPECT_TRUE(r.informe);
        // The work tables are not emptied here between cases, so this also checks that a run
        // replaces the earlier selection instead of adding to it.
        EXPECT_EQ(facturasCopiadas(), c.facturas);
        EXPECT_EQ(estadosCopiados(), c.estados);
        EXPECT_EQ(InformeFichero, QString::fromLatin1(c.fichero));
        EXPECT_EQ(InformeTitulo, QStringLiteral("Facturas emitidas"));
        EXPECT_EQ(InformeSubtitulo, c.subtitulo);
        EXPECT_EQ(InformeBaseDatos, ruta);
        EXPECT_EQ(InformeSQL, QString());
        EXPECT_EQ(InformeModo, ModoPantalla);
        // Only the detailed list asks to keep area 4; the other three types must leave the flag
        // off.
        EXPECT_EQ(InformeMantenerArea4, c.tipo == TipoListaFacturas::Detallado);
    }
}

TEST_F(ListaFacturas, ACopyKeepsEveryColumnOfTheInvoice)
{
    billing::PrepararListaFacturas(bd(), anio2024(TipoListaFacturas::Detallado));
    // Number 4 exists in one series only, so a single row comes back. Its total is 2500 + 505 =
    // 3005.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT IdFactura, Serie, Fecha, IdCliente, Base, IVA, \"Líquido\", Cobrada "
                                     "FROM FACTURAS WHERE IdFactura = 4")),
              QStringList{QStringLiteral("4|A|2024-05-10|4|2500|505|3005|0")});
}

TEST_F(ListaFacturas, RefusalsLeaveTheWorkTablesAsTheyWere)
{
    // A valid run first, so the tables hold rows that a refused run could disturb.
    billing::PrepararListaFacturas(bd(), anio2024(TipoListaFacturas::Detallado));
    const QStringList antes = facturasCopiadas();
    const QStringList estadosAntes = estadosCopiados();
    // Without this check, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(antes.isEmpty());
    const struct {
        const char *nombre;
        QString inicial, final_;
        bool unCliente;
        QString aviso;
    } casos[] = {
        {"no first date", QStringLiteral("Null"), QStringLiteral("31/12/2024"), false,
         QStringLiteral("Debe de acotar en el tiempo las facturas a listar")},
        {"an impossible last date", QStringLiteral("01/01/2024"), QStringLiteral("31/02/2024"), false,
         QStringLiteral("Debe de acotar en el tiempo las facturas a listar")},
        {"dates across two years", QStringLiteral("15/12/2023"), QStringLiteral("10/01/2024"), false,
         QStringLiteral("El periódo comprendido debe de estar en un mismo año")},
        {"a year without tables", QStringLiteral("01/01/2019"), QStringLiteral("31/12/2019"), false,
         QStringLiteral("No existen facturas del año 2019")},
        {"one client, none chosen: silence", QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), true, {}},
    };
    // A date that is missing and one that does not exist, such as 31 February, give the same
    // message. In the last case the notice is empty too, so only the informe flag tells the
    // refusal from a successful run.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The run above filled the request. After the reset, an empty report file at the end of
        // the loop shows that the refusal never reached it.
        Peticion.reset();
        ParametrosListaFacturas p = anio2024(TipoListaFacturas::Detallado);
        p.fechaInicial = c.inicial;
        p.fechaFinal = c.final_;
        p.unCliente = c.unCliente;
        const auto r = billing::PrepararListaFacturas(bd(), p);
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_FALSE(r.informe);
        EXPECT_EQ(facturasCopiadas(), antes);
        EXPECT_EQ(estadosCopiados(), estadosAntes);
        EXPECT_EQ(InformeFichero, QString());
    }
}

TEST_F(ListaFacturas, TheThresholdNamesRowsAndIgnoresTheClientCondition)
{
    const QString tabla = bd().tableName(u"FACTURAS2024");
    // No client has the number 99, so finding rows 1, 2 and 4 shows that the totals are worked out
    // without the caller's condition, which is only put in front of the result.
    const QString sel = billing::Opcion_mayor3005(bd(), QStringLiteral("IdCliente = 99"), tabla, QDate(2024, 1, 1),
                                                  QDate(2024, 12, 31), 1, 40);
    const QString fila = bd().rowid(tabla);
    // Sorted by row identifier because the condition is compared as text and its list must be in
    // the same order.
    const QStringList filas = columna(
        QStringLiteral("SELECT %1 FROM FACTURAS2024 WHERE Serie = 'A' AND IdFactura IN (1, 2, 4) ORDER BY %1").arg(fila));
    // The list starts with 0, which keeps the IN clause valid when no invoice qualifies.
    EXPECT_EQ(sel, QStringLiteral("IdCliente = 99 AND (%1 IN (0,").arg(fila) + filas.join(QLatin1Char(',')) + QStringLiteral("))"));
    // Invoices outside the dates or numbers do not count towards a total.
    const QString pocas = billing::Opcion_mayor3005(bd(), QStringLiteral("1 = 1"), tabla, QDate(2024, 1, 1),
                                                    QDate(2024, 2, 28), 1, 40);
    // Up to 28 February only invoice 1 counts, with 2 000; its partner's 1 005 is dated 10 March,
    // so the taxpayer stays below 3 005.
    EXPECT_EQ(pocas, QStringLiteral("1 = 1 AND (%1 IN (0))").arg(fila));
}

TEST_F(ListaFacturas, DefaultsComeFromTheWorkingYear)
{
    // A fixed clock makes hoy predictable. The two default dates come back as six digits without
    // separators, while hoy has slashes and a four-digit year.
    test::clock().current = QDateTime(QDate(2026, 3, 9), QTime(9, 0));
    const auto d = billing::CargarDefectosListaFacturas(bd(), billing::TablaFacturas);
    EXPECT_EQ(d.ultimaFactura, QStringLiteral("10"));
    EXPECT_EQ(d.fechaInicial, QStringLiteral("010126"));
    EXPECT_EQ(d.fechaFinal, QStringLiteral("311226"));
    EXPECT_EQ(d.hoy, QStringLiteral("09/03/2026"));
    // An empty table and a year without one must both give "0" and not fail.
    bd().execute(QStringLiteral("DELETE FROM FACTURAS2026"));
    EXPECT_EQ(billing::CargarDefectosListaFacturas(bd(), billing::TablaFacturas).ultimaFactura, QStringLiteral("0"));
    EXPECT_EQ(billing::CargarDefectosListaFacturas(bd(), QStringLiteral("Facturas2031")).ultimaFactura,
              QStringLiteral("0"));
}

} // namespace
