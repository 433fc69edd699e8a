// The case-file report's rows in INFORMETMP, read back with sqlite3: one per task, the
// payments once per case file, the date and client bounds, closed case files and templates.
#include "billing/reports/listaexpedientes.h"

#include "common/peticioninforme.h"
#include "tests/billing/reports/baseinformes.h"

namespace {

using billing::ParametrosExpedientes;
using db::Money;

// Fixture for the case-file rows. Clients 7, 8 and 0 have a row in CLIENTES and client 9 has none,
// so the tests can tell an unknown client from the template client 0. Tests write EXPEDIENTES,
// TAREAS and APORTACIONES through the helpers, call the fill function, then read INFORMETMP back
// through informe().
class Expedientes : public test::BaseInformes {
protected:
    void SetUp() override
    {
        BaseInformes::SetUp();
        cliente(7, QStringLiteral("GARCÍA PÉREZ, MARÍA DE LOS ÁNGELES Y HERMANOS SL")); // 48 characters
        cliente(8, QStringLiteral("LUNA CB"));
        bd().execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (0, 'PLANTILLAS')"));
    }

    // Returns the key of the new row from lastInsertId, so nothing may be inserted between the two
    // calls. The description carries two blanks on each side to exercise trimming, and the end
    // date falls two months after the start: 7 March gives 7 May.
    static qint64 expediente(qint32 cliente, const char *codigo, const QDate &inicio, bool acabado = false,
                             int numero = 0, const char *serie = "")
    {
        bd().execute(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Codigo, Descripcion, FechaInicio, FechaFin, "
                                    "SwAcabado, Numero, Serie) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {cliente, codigo, QStringLiteral("  Herencia %1  ").arg(QLatin1String(codigo)), inicio,
                      inicio.addMonths(2), acabado, numero, serie});
        return bd().lastInsertId();
    }
    // orden serves as task number, as day of the month in March and April, and as the time spent,
    // so it must stay between 1 and 30 to give valid dates. The real end date is bound as a null
    // date, which the row test expects back as NULL.
    static void tarea(qint64 exp, int orden, const char *texto, Money importe, Money gastos, bool acabada = false)
    {
        bd().execute(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, Descripcion, FechaInicio, "
                                    "FechaFinPrevista, FechaFin, SwAcabado, Importe, Gastos, Tiempo, Encargado) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {orden, exp, texto, QDate(2024, 3, orden), QDate(2024, 4, orden), QDate(), acabada, importe,
                      gastos, Money(orden), QStringLiteral("  Ana  ")});
    }
    static void aportacion(qint64 exp, Money importe)
    {
        bd().execute(QStringLiteral("INSERT INTO APORTACIONES (idExpediente, Importe) VALUES (?, ?)"), {exp, importe});
    }

    // The column list goes straight into the SELECT, so expressions such as quote(Fecha5) work
    // too. Ordering by ID gives the rows in the report's own order.
    QStringList informe(const char *columnas) const
    {
        return sqlite3(QStringLiteral("SELECT %1 FROM INFORMETMP ORDER BY ID").arg(QLatin1String(columnas)));
    }
};

TEST_F(Expedientes, OneRowPerTaskWithThePaymentsOnTheFirst)
{
    const qint64 e = expediente(7, "H-1", QDate(2024, 3, 7), false, 7, "2024");
    // 125000 units are 12.5, since the type holds four decimals; the first row expects that figure
    // in Valor1.
    tarea(e, 1, "Inventario", Money(300), Money::fromUnits(125000));
    tarea(e, 2, "Escritura", Money(500), Money(0), true);
    tarea(e, 3, "Registro", Money(80), Money(40));
    // The payments add up to 100 + 50 = 150, expected in Valor2 of the first task and 0 in the
    // others. Repeated on all three rows, a total of the column would give 450.
    aportacion(e, Money(100));
    aportacion(e, Money(50));
    ParametrosExpedientes p;
    EXPECT_EQ(billing::LlenarListaExpedientes(bd(), p), 3);
    // The padded number and its blank take 6 characters, so 6 + 48 = 54 is cut to 50 and the name
    // loses its last four, "S SL".
    const QString cliente = QStringLiteral("00007 GARCÍA PÉREZ, MARÍA DE LOS ÁNGELES Y HERMANO");
    ASSERT_EQ(cliente.size(), 50);
    const QString id = QString::number(e);
    // The angle brackets make blanks visible in texto6 and texto7, and quote() tells a NULL from
    // an empty text. The description keeps its two trailing blanks before the bracket, hence three
    // in a row.
    EXPECT_EQ(informe("Texto1, Texto2, Texto3, Texto4, Texto5, '<' || texto6 || '>', '<' || texto7 || '>', Valor1, "
                      "Valor2, Valor3, Valor4, Valor5, Fecha1, Fecha2, Fecha3, Fecha4, quote(Fecha5)"),
              (QStringList{"H-1|Herencia H-1   [7/2024]|01|Inventario|" + cliente + "|<Ana >|< >|12.5|150|300|1|" + id
                               + "|2024-03-07|2024-05-07|2024-03-01|2024-04-01|NULL",
                           "H-1|Herencia H-1   [7/2024]|02|Escritura|" + cliente + "|<Ana >|<X>|0|0|500|2|" + id
                               + "|2024-03-07|2024-05-07|2024-03-02|2024-04-02|NULL",
                           "H-1|Herencia H-1   [7/2024]|03|Registro|" + cliente + "|<Ana >|< >|40|0|80|3|" + id
                               + "|2024-03-07|2024-05-07|2024-03-03|2024-04-03|NULL"}));
    billing::PedirListaExpedientes();
    EXPECT_EQ(InformeTitulo, QStringLiteral("Expedientes"));
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Expedientes agrupados por cliente"));
    EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0011.rpt"));
    EXPECT_EQ(InformeBaseDatos, ruta);
    EXPECT_EQ(InformeSQL, QString());
    EXPECT_EQ(InformeModo, ModoPantalla);
}

TEST_F(Expedientes, TheBoundsClosedCaseFilesAndTemplates)
{
    // Rows come from tasks, so a case file needs at least one to show up; "SIN TAREAS" below is
    // created without this helper and must not appear.
    const auto con = [](qint64 e) { tarea(e, 1, "Única", Money(10), Money(0)); };
    con(expediente(8, "MARZO", QDate(2024, 3, 7)));
    con(expediente(8, "MAYO", QDate(2024, 5, 4)));
    // Starts exactly on the last day of the March range, which shows that the upper bound is
    // inclusive.
    con(expediente(8, "LIMITE", QDate(2024, 3, 10)));
    con(expediente(8, "CERRADO", QDate(2024, 3, 8), true));
    con(expediente(7, "OTRO", QDate(2024, 3, 9), false, 0, "2024"));
    con(expediente(0, "PLANTILLA", QDate(2024, 3, 8)));
    con(expediente(9, "SIN CLIENTE", QDate(2024, 3, 8)));
    expediente(8, "SIN TAREAS", QDate(2024, 3, 8));

    const struct {
        const char *nombre;
        // The values are first date, last date, first client, last client and whether closed case
        // files are wanted.
        ParametrosExpedientes p;
        QStringList codigos;
    } casos[] = {
        {"everything but closed ones, templates and unknown clients", {}, {"MARZO", "MAYO", "LIMITE", "OTRO"}},
        {"5 to 10 March", {QDate(2024, 3, 5), QDate(2024, 3, 10), 1, 999999, false}, {"MARZO", "LIMITE", "OTRO"}},
        {"closed ones too", {QDate(2024, 3, 5), QDate(2024, 3, 10), 1, 999999, true},
         {"MARZO", "LIMITE", "CERRADO", "OTRO"}},
        {"client 8 only", {QDate(2024, 3, 5), QDate(2024, 3, 10), 8, 8, false}, {"MARZO", "LIMITE"}},
        {"templates when asked for client 0", {QDate(2024, 3, 5), QDate(2024, 3, 10), 0, 0, false}, {"PLANTILLA"}},
        {"nothing in range", {QDate(2025, 1, 1), QDate(2025, 2, 1), 1, 999999, true}, {}},
    };
    // The cases share one database and informe() reads the whole table, so each run has to replace
    // the rows of the one before; the last case expects it empty.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(billing::LlenarListaExpedientes(bd(), c.p), c.codigos.size());
        EXPECT_EQ(informe("Texto1"), c.codigos);
    }
    // A number of 0 adds no bracket.
    billing::LlenarListaExpedientes(bd(), {QDate(2024, 3, 9), QDate(2024, 3, 9), 1, 999999, false});
    // Both bounds on 9 March leave only OTRO, which has the series "2024" but the number 0.
    EXPECT_EQ(informe("Texto2"), QStringList{"Herencia OTRO"});
}

} // namespace
