// The client lists: the field rules, the list field, every selection run on the real schema,
// the requests of the four kinds, and the e-mail list's work table read back with sqlite3.
#include "billing/reports/listaclientes.h"

#include "billing/data/comprobacionbbdd.h"
#include "common/peticioninforme.h"
#include "platform/report/report.h"
#include "tests/support/tempdir.h"
#include "tests/billing/reports/baseinformes.h"

namespace {

using billing::ParametrosListaClientes;
using billing::SeleccionClientes;
using billing::TipoListaClientes;

// An empty, zero, negative or non-numeric upper code becomes 999999, and a lower code that is
// empty, zero or negative becomes 1. Text that starts with a number stays as typed ("7abc"). An
// upper code below the lower one is raised to it: "50" and "20" give "50" and "50".
TEST(ListaClientesCampos, CodeFieldsWhenLeft)
{
    const struct {
        const char *desde, *hasta;
        QString desdeQueda, hastaQueda;
    } casos[] = {
        {"", "0", "1", "999999"},    {"0", "", "1", "999999"},     {"50", "20", "50", "50"},
        {"20", "50", "20", "50"},    {"7abc", "x", "7abc", "999999"}, {"3", " 1 2", "3", " 1 2"},
        {"-4", "-1", "1", "999999"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.desde);
        EXPECT_EQ(billing::ValidarDesdeCodigo(QString::fromLatin1(c.desde)), c.desdeQueda);
        // The upper rule receives the lower code as typed, not as corrected, so it has to cope
        // with "", "-4" and "7abc" itself.
        EXPECT_EQ(billing::ValidarHastaCodigo(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta)), c.hastaQueda);
    }
}

TEST(ListaClientesCampos, TheListFieldKeepsDigitsCommasAndBlanks)
{
    // The letters and the semicolon go, and so do the outer blanks, but inner blanks and the empty
    // piece between two commas stay.
    EXPECT_EQ(billing::FiltrarListaCodigos(QStringLiteral("  12;a, 7,,30b  ")), QStringLiteral("12, 7,,30"));
    EXPECT_EQ(billing::FiltrarListaCodigos(QStringLiteral("   ")), QString());
    int cursor = 5; // after "12;a,", the caret stays after "12,"
    EXPECT_EQ(billing::FiltrarListaCodigos(QStringLiteral("12;a, 7"), &cursor), QStringLiteral("12, 7"));
    // The caret moves back by the characters removed before it: of "12;a," the semicolon and the
    // letter go, so 5 becomes 3.
    EXPECT_EQ(cursor, 3);
    cursor = 3; // after "  1"
    EXPECT_EQ(billing::FiltrarListaCodigos(QStringLiteral("  1x2"), &cursor), QStringLiteral("12"));
    // Trimmed leading blanks count as removed too: two blanks stood before the "1", so 3 becomes
    // 1.
    EXPECT_EQ(cursor, 1);
    // An empty piece becomes code 0 and isn't skipped, so the selections built from such a list
    // have to cope with a 0.
    EXPECT_EQ(billing::CodigosDeLista(QStringLiteral("12, 7,,30")), (std::vector<qint32>{12, 7, 0, 30}));
    // A blank inside a piece doesn't separate codes: "1 6" is 16, and commas do the splitting.
    EXPECT_EQ(billing::CodigosDeLista(QStringLiteral("1 6")), std::vector<qint32>{16});
    std::vector<qint32> muchos;
    QStringList texto;
    for (int i = 1; i <= 150; ++i) {
        muchos.push_back(i);
        texto << QString::number(i);
    }
    EXPECT_EQ(billing::CodigosDeLista(texto.join(QLatin1Char(','))), muchos); // no limit of 100
}

// The mode is matched exactly, case included: "etiquetas" and unknown words get the data of the
// plain client list, not an error.
TEST(ListaClientesCampos, EachKindHasItsTexts)
{
    const struct {
        const char *modo;
        TipoListaClientes tipo;
        const char *caption, *encabezado, *fichero;
        bool compacta;
    } casos[] = {
        {"RELACIONCLIENTES", TipoListaClientes::Relacion, "Listas", "Lista de clientes", "9Fac0001.rpt", true},
        {"RELACIONHONORARIOS", TipoListaClientes::Honorarios, "Relación de honorarios por cliente",
         "Relación de honorarios por cliente", "9Fac0002.rpt", true},
        {"ETIQUETAS", TipoListaClientes::Etiquetas, "Etiquetas de cliente", "Etiquetas de cliente", "9Fac0005.rpt",
         false},
        {"DIRECCIONESYTELEFONOS", TipoListaClientes::Direcciones, "Direcciones e-mail",
         "Direcciones de correo electrónico", "9Fac0018.rpt", true},
        {"OTRA COSA", TipoListaClientes::Relacion, "Listas", "Lista de clientes", "9Fac0001.rpt", true},
        {"etiquetas", TipoListaClientes::Relacion, "Listas", "Lista de clientes", "9Fac0001.rpt", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        const billing::DatosListaClientes &d = billing::DatosDeModo(QString::fromLatin1(c.modo));
        EXPECT_EQ(d.tipo, c.tipo);
        // Converted to QString because EXPECT_EQ on two char pointers compares addresses, not
        // text.
        EXPECT_EQ(QString::fromUtf8(d.caption), QString::fromUtf8(c.caption));
        EXPECT_EQ(QString::fromUtf8(d.encabezado), QString::fromUtf8(c.encabezado));
        EXPECT_EQ(QString::fromLatin1(d.fichero), QString::fromLatin1(c.fichero));
        EXPECT_EQ(d.compacta, c.compacta);
    }
}

// Five clients, one of them ceased, and four invoices, plus the temporary database that the e-mail
// list writes to.
class ListaClientes : public test::BaseInformes {
protected:
    // dir belongs to the base class and is built before this member, so its path can be used in
    // the initializer.
    QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));

    void SetUp() override
    {
        BaseInformes::SetUp();
        // The e-mail test writes to INFORMETMP2008 in this file directly, so the file and its
        // table must exist before a test body starts.
        billing::ReconstruirBaseTemporal(temporal);
        cliente(3, QStringLiteral("TRES CESADO"), {}, QDate(2025, 1, 31));
        // The last argument turns on invoices by e-mail. This is the one client that has it, and
        // the e-mail list must show "SI" for it alone.
        cliente(4, QStringLiteral("CUATRO SL"), {}, {}, true);
        cliente(8, QStringLiteral("OCHO SA"));
        cliente(9, QStringLiteral("NUEVE CB"));
        cliente(12, QStringLiteral("DOCE Y CIA"));
        if (!base.enServidor()) // a file may hold an empty date; a server has none
            bd().execute(QStringLiteral("UPDATE CLIENTES SET Cese = '' WHERE IdCliente = 12")); // empty: active
        // Client 4 has two invoices, so a selection by invoice could list it twice. Number 11 is
        // in another series, and number 20 belongs to the ceased client.
        for (const auto &[n, c] : std::initializer_list<std::pair<int, int>>{{10, 4}, {11, 9}, {12, 4}, {20, 3}})
            factura(kEjercicio, n, QString::fromLatin1(n == 11 ? "B" : "A"), QDate(kEjercicio, 2, n), c, db::Money(10),
                    db::Money(0));
    }

    // Reads the code by column name, so the helper doesn't depend on its position, which may
    // differ between the label and the fee selections.
    static QStringList codigos(const QString &sql)
    {
        QStringList out;
        for (const db::Row &r : bd().query(sql))
            out << r.text("IdCliente");
        return out;
    }

    // Starts with the widest code range and leaves soloActivos at its default, which the fee and
    // client relations below show to be active clients only.
    ParametrosListaClientes parametros(TipoListaClientes tipo, SeleccionClientes sel) const
    {
        ParametrosListaClientes p;
        p.tipo = tipo;
        p.seleccion = sel;
        p.desdeCodigo = QStringLiteral("1");
        p.hastaCodigo = QStringLiteral("999999");
        return p;
    }
};

TEST_F(ListaClientes, SelectionsHoldNumbersAndFindTheirClients)
{
    // Clients come in order of code and once each: the list "8,3" gives 3 and 8, and invoices 10
    // to 12 give client 4 once. "10.9" and "11 facturas" count as 10 and 11. In "12, 7,,30" the
    // codes 7, 0 and 30 match nobody, which is no error.
    const struct {
        const char *nombre;
        SeleccionClientes sel;
        const char *desde, *hasta, *facturas0, *facturas1, *lista;
        bool activos;
        QStringList clientes;
    } casos[] = {
        {"code range, active", SeleccionClientes::PorCodigo, "4", "12", "", "", "", true, {"4", "8", "9", "12"}},
        {"code range, all", SeleccionClientes::PorCodigo, "1", "8", "", "", "", false, {"3", "4", "8"}},
        {"list 3 and 8, active", SeleccionClientes::Aleatoria, "", "", "", "", "3, 8", true, {"8"}},
        {"list 3 and 8, all", SeleccionClientes::Aleatoria, "", "", "", "", "8,3", false, {"3", "8"}},
        {"list with 0 and an empty piece", SeleccionClientes::Aleatoria, "", "", "", "", "12, 7,,30", true, {"12"}},
        {"invoices 10 to 12, any series", SeleccionClientes::PorFactura, "", "", "10", "12", "", true, {"4", "9"}},
        {"invoices by their leading whole number", SeleccionClientes::PorFactura, "", "", "10.9", "11 facturas", "",
         true, {"4", "9"}},
        {"invoice of a ceased client", SeleccionClientes::PorFactura, "", "", "20", "20", "", true, {}},
        {"invoice of a ceased client, all", SeleccionClientes::PorFactura, "", "", "20", "20", "", false, {"3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The request is global, so it is cleared for each case; otherwise values left by the
        // previous case could pass the checks.
        Peticion.reset();
        ParametrosListaClientes p = parametros(TipoListaClientes::Etiquetas, c.sel);
        p.desdeCodigo = QString::fromLatin1(c.desde);
        p.hastaCodigo = QString::fromLatin1(c.hasta);
        p.facturaInicial = QString::fromLatin1(c.facturas0);
        p.facturaFinal = QString::fromLatin1(c.facturas1);
        p.lista = QString::fromLatin1(c.lista);
        p.soloActivos = c.activos;
        const auto r = billing::PrepararListaClientes(bd(), p, temporal);
        // The notice is printed on failure because it is what PrepararListaClientes returns when
        // it refuses.
        ASSERT_TRUE(r.informe) << r.aviso.toStdString();
        EXPECT_EQ(codigos(InformeSQL), c.clientes);
        EXPECT_EQ(InformeTitulo, QStringLiteral("Etiquetas"));
        EXPECT_EQ(InformeSubtitulo, QStringLiteral("Listado de etiquetas"));
        EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0005.rpt"));
        EXPECT_EQ(InformeBaseDatos, ruta);
        EXPECT_EQ(InformeModo, ModoPantalla);
    }
}

// When it refuses, PrepararListaClientes returns a notice, leaves informe false and doesn't touch
// the request. Invoice numbers left empty give the same notice as a range without invoices, such
// as 30 to 40 here, where the highest is 20.
TEST_F(ListaClientes, RefusalsAskForNothing)
{
    const struct {
        SeleccionClientes sel;
        const char *facturas0, *facturas1, *lista;
        QString aviso;
    } casos[] = {
        {SeleccionClientes::Aleatoria, "", "", "  ", QStringLiteral("Debe seleccionar empresas separadas por comas.")},
        {SeleccionClientes::PorFactura, "30", "40", "", QStringLiteral("No existen facturas en el intervalo indicado.")},
        {SeleccionClientes::PorFactura, "", "", "", QStringLiteral("No existen facturas en el intervalo indicado.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        Peticion.reset();
        ParametrosListaClientes p = parametros(TipoListaClientes::Relacion, c.sel);
        p.facturaInicial = QString::fromLatin1(c.facturas0);
        p.facturaFinal = QString::fromLatin1(c.facturas1);
        p.lista = QString::fromLatin1(c.lista);
        const auto r = billing::PrepararListaClientes(bd(), p, temporal);
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_FALSE(r.informe);
        // The request was cleared just before, so an empty file name shows that none was made.
        EXPECT_EQ(InformeFichero, QString());
    }
}

TEST_F(ListaClientes, TheClientAndFeeRelations)
{
    bd().execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (1, 'Iguala'), (2, 'Nóminas')"));
    // Client 8 has the same concept twice, and the relation must keep one row per fee line rather
    // than one per concept. Clients 4 and 9 have no fee lines and so don't appear.
    for (const auto &[c, k] : std::initializer_list<std::pair<int, int>>{{8, 1}, {8, 2}, {8, 1}, {3, 1}, {12, 2}})
        bd().execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) VALUES (?, ?, 'M', 50)"),
                     {c, k});
    ParametrosListaClientes p = parametros(TipoListaClientes::Honorarios, SeleccionClientes::PorCodigo);
    ASSERT_TRUE(billing::PrepararListaClientes(bd(), p, temporal).informe);
    EXPECT_EQ(codigos(InformeSQL), (QStringList{"8", "8", "8", "12"}));
    EXPECT_EQ(InformeTitulo, QStringLiteral("Honorarios"));
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Lista de clientes en alta ordenados por código con detalle de los "
                                               "conceptos introducidos en su tabla de honorarios."));
    EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0002.rpt"));
    p.soloActivos = false;
    billing::PrepararListaClientes(bd(), p, temporal);
    // Asking for ceased clients as well adds client 3 in its place by code; the other rows stay as
    // they were.
    EXPECT_EQ(codigos(InformeSQL), (QStringList{"3", "8", "8", "8", "12"}));
    EXPECT_TRUE(InformeSubtitulo.endsWith(QStringLiteral("Incluye clientes cesados.")));

    // Building the parameters again also puts soloActivos back to its default, which the first
    // subtitle below relies on.
    p = parametros(TipoListaClientes::Relacion, SeleccionClientes::PorCodigo);
    billing::PrepararListaClientes(bd(), p, temporal);
    EXPECT_EQ(InformeTitulo, QStringLiteral("Clientes"));
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Relación de clientes en alta ordenados por código."));
    EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0001.rpt"));
    p.soloActivos = false;
    billing::PrepararListaClientes(bd(), p, temporal);
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Relación de clientes ordenados por código. Incluye ceses."));
}

TEST_F(ListaClientes, TheEmailListWritesTheSharedTable)
{
    // IdEmpresa takes the client's number here. The tests vary type and priority, the two values
    // that decide which address is listed.
    const auto contacto = [](int cliente, const char *tipo, const char *numero, int prioridad) {
        bd().execute(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Numero, Prioridad) VALUES (?, ?, ?, ?)"),
                     {cliente, tipo, numero, prioridad});
    };
    // Client 4 has a phone and two addresses, and the address with priority 0 is expected, not the
    // one with -1. Client 8's lower-case "e" must still count as e-mail, and client 12's "F" must
    // not.
    contacto(4, "T", "976 000 000", 1);
    contacto(4, "E", "Admin@Cuatro.ES", 0);
    contacto(4, "E", "otra@cuatro.es", -1);
    contacto(8, "e", "OCHO@ocho.com", 0);
    contacto(12, "F", "976 111 111", 0);
    {
        // The block closes this second connection before PrepararListaClientes works on the same
        // file. The row it leaves behind must be gone from the list afterwards.
        db::Database t = db::Database::open(temporal);
        t.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('de un envío')"));
    }
    ParametrosListaClientes p = parametros(TipoListaClientes::Direcciones, SeleccionClientes::PorCodigo);
    const auto r = billing::PrepararListaClientes(bd(), p, temporal);
    ASSERT_TRUE(r.informe);
    // Addresses are written in lower case. The tool prints NULL as nothing, so the IS NULL columns
    // tell it from empty text: clients 9 and 12 have NULL in CAMPO4. The bar after CAMPO5 shows
    // that "NO " carries a blank and "SI" doesn't.
    EXPECT_EQ(sqlite3En(temporal, QStringLiteral("SELECT CAMPO1, CAMPO4, CAMPO5 || '|', CAMPO2 IS NULL, "
                                                 "CAMPO4 IS NULL FROM INFORMETMP2008 ORDER BY Id")),
              (QStringList{"00004 CUATRO SL|admin@cuatro.es|SI||1|0", "00008 OCHO SA|ocho@ocho.com|NO ||1|0",
                           "00009 NUEVE CB||NO ||1|1", "00012 DOCE Y CIA||NO ||1|1"}));
    // The list's foot counts the clients and, under the addresses, those that have one.
    {
        // The real template is run on the rows just written, so a change to the columns of the
        // work table that the report can't follow shows up here.
        report::Report lista = report::Report::open(test::sourceDir() + QStringLiteral("/templates/9Fac0018.rpt"));
        lista.setDatabase(temporal);
        const report::Document d = lista.run();
        QStringList pie;
        // The totals are found by their exact text on the last page and told apart by position:
        // left of 50 is the count of clients, and the rest is the count of addresses.
        for (const report::Item &i : d.pages.back().items)
            if (const auto *t = std::get_if<report::TextItem>(&i); t && (t->text == QLatin1String("4") || t->text == QLatin1String("2")))
                pie << t->text + (t->x < 50 ? QStringLiteral(" clientes") : QStringLiteral(" direcciones"));
        EXPECT_EQ(pie, (QStringList{"4 clientes", "2 direcciones"}));
    }
    EXPECT_EQ(InformeTitulo, QStringLiteral("Direcciones e-mail"));
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Direcciones e-mail y control de envío de facturas"));
    // Unlike the other kinds, this list reads from the temporary database, and it needs no SQL
    // because the table already holds the chosen rows.
    EXPECT_EQ(InformeBaseDatos, temporal);
    EXPECT_EQ(InformeSQL, QString());
    EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0018.rpt"));

    // No client in the range: the table is emptied all the same, and nothing is asked for.
    Peticion.reset();
    p.desdeCodigo = QStringLiteral("500");
    p.hastaCodigo = QStringLiteral("600");
    const auto vacia = billing::PrepararListaClientes(bd(), p, temporal);
    // An empty range differs from the refusals above: informe is false but there is no notice, so
    // a caller can't rely on aviso alone to know whether a report was asked for.
    EXPECT_FALSE(vacia.informe);
    EXPECT_EQ(vacia.aviso, QString());
    EXPECT_EQ(sqlite3En(temporal, QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")), QStringList{"0"});
    EXPECT_EQ(InformeFichero, QString());
}

// The picker lists invoices of every series and also those of ceased clients, as number 20 shows,
// and repeats a client for each of its invoices.
TEST_F(ListaClientes, TheInvoicePickerListsTheInvoicesInUse)
{
    // The table is a parameter. Here it is the one SetUp chose for the working year, the same one
    // that received the invoices.
    const QString sql = billing::SeleccionBuscadorFacturas(billing::TablaFacturas);
    QStringList filas;
    for (const db::Row &r : bd().query(sql))
        filas << QStringLiteral("%1 %2 %3").arg(r.text(0), r.text(1), r.text(3));
    EXPECT_EQ(filas, (QStringList{"10 10 CUATRO SL", "11 11 NUEVE CB", "12 12 CUATRO SL", "20 20 TRES CESADO"}));
}

} // namespace
