// Every template in templates/ laid out over sample rows as the programs fill its data (long
// names and addresses, the largest amounts, every month) and with the longest titles its callers
// pass: every fixed text, field, parameter and sum shows whole in its box at the template's fonts.
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/report/report.h"
#include "tests/support/tempdir.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A sample value for the row `fila` (0 to 11, the months of the year).
using Muestra = std::function<db::Value(int fila)>;
// The type word goes into the definition of the sample table and the function fills the same
// column row by row, so the two have to agree on the kind of value.
struct Columna {
    const char *tipo; // the column's type word
    Muestra valor;
};

// Every row gets the same text. The lambda keeps the pointer and not a copy of the characters, so
// the argument must outlive the table of samples; string literals and the constants below do.
Columna texto(const char *t)
{
    return {"TEXT(255)", [t](int) { return db::Value(QString::fromUtf8(t)); }};
}
// Every row gets the same amount, so the sums are tried at their widest too: twelve rows of
// 999999.99 add up to 11999999.88, two digits more than a single row needs.
Columna importe(double v)
{
    return {"CURRENCY", [v](int) { return db::Value(db::Money::fromDouble(v)); }};
}
// Even rows take `a` and odd rows take `b`, so consecutive rows differ: idcliente runs 123456,
// 999999, 123456 and so on.
Columna entero(qint64 a, qint64 b)
{
    return {"LONG", [a, b](int fila) { return db::Value(fila % 2 ? b : a); }};
}
// Gives the last day of month fila + 1. Row 1 starts from 1 February 2026, which has 28 days, and
// adds 27 to reach the 28th; row 11 gives 31 December. A row above 11 would ask for month 13,
// which is no valid date.
Columna fecha()
{
    return {"DATE", [](int fila) { const QDate d(2026, fila + 1, 1); return db::Value(d.addDays(d.daysInMonth() - 1)); }};
}
// True on even rows and false on odd ones, so a mark, or a condition that depends on it, is laid
// out in both states.
Columna marca() { return {"LOGICAL NOT NULL DEFAULT 0", [](int fila) { return db::Value(fila % 2 == 0); }}; }

// The 49 are characters, not bytes: the two accented letters take two bytes each in UTF-8, so this
// text has to be read with fromUtf8. It also serves as the user's name in the report parameters.
constexpr const char *kNombre = "Asesoría Fiscal y Laboral Hermanos Martínez, S.L."; // 49 of 50
constexpr const char *kConcepto =
    "Asesoramiento fiscal, contable y laboral del mes de septiembre de 2026 con la presentación de los modelos";

// The columns the templates name, by name (without regard to case), as their callers fill them.
const QHash<QString, Columna> &columnas()
{
    // Built once, on the first call. The keys are stored in lower case, so a lookup must lower its
    // name first; a key inserted with a capital would never be found.
    static const QHash<QString, Columna> c = [] {
        QHash<QString, Columna> m;
        for (const char *n : {"nombre", "NombreCliente", "MiNombre"})
            m.insert(QString::fromUtf8(n).toLower(), texto(kNombre));
        for (const char *n : {"Dirección", "DomicilioCliente"})
            m.insert(QString::fromUtf8(n).toLower(), texto("Avenida de la Constitución Española, 128, 3.º izqda."));
        for (const char *n : {"Ciudad", "CiudadCliente"})
            m.insert(QString::fromUtf8(n).toLower(), texto("San Sebastián de los Reyes"));
        for (const char *n : {"Provincia", "ProvinciaCliente"})
            m.insert(QString::fromUtf8(n).toLower(), texto("Santa Cruz Tenerife"));
        for (const char *n : {"CódPostal", "CPCliente"})
            m.insert(QString::fromUtf8(n).toLower(), texto("28701"));
        for (const char *n : {"CIF", "CifCliente", "MiCif"})
            m.insert(QString::fromUtf8(n).toLower(), texto("B12345674"));
        m.insert(QStringLiteral("idcliente"), entero(123456, 999999));
        for (const char *n : {"IdFactura", "NumeroFactura"})
            m.insert(QString::fromUtf8(n).toLower(), entero(999998, 999999));
        m.insert(QStringLiteral("idtarea"), entero(98, 99));
        m.insert(QStringLiteral("idconcepto"), entero(998, 999));
        m.insert(QStringLiteral("linea"), entero(0, 1));
        for (const char *n : {"Fecha", "Cese", "FechaFinPrevista", "Fecha1", "Fecha2", "Fecha3", "Fecha4", "Fecha5"})
            m.insert(QString::fromUtf8(n).toLower(), fecha());
        // Text and not a date, unlike the Fecha columns above: the template receives the day
        // already written out.
        m.insert(QStringLiteral("fechaalbaran"), texto("30/09/2026"));
        m.insert(QStringLiteral("periodo"), texto("SEPTIEMBRE"));
        m.insert(QStringLiteral("formapago"), texto("CARGO EN CUENTA 2100-0418-45-**********"));
        // Both spellings become the key "serie", so the second insert replaces the first with the
        // same sample.
        for (const char *n : {"SERIE", "Serie"})
            m.insert(QString::fromUtf8(n).toLower(), texto("ABC"));
        for (const char *n : {"TextoAlbaran", "Texto", "Memo1"})
            m.insert(QString::fromUtf8(n).toLower(), texto(kConcepto));
        m.insert(QStringLiteral("devengo"), texto("12"));
        m.insert(QStringLiteral("descripcion"), texto("Declaración trimestral del IVA (modelo 303)"));
        m.insert(QStringLiteral("nota"), texto("Presentación telemática con el certificado del cliente"));
        m.insert(QStringLiteral("estado"), texto("Pendiente de firma del cliente"));
        m.insert(QStringLiteral("expediente"), texto("9999/2026"));
        m.insert(QStringLiteral("cuentacargo"), texto("2100 0418 45 0200051332"));
        m.insert(QStringLiteral("cobrada"), marca());
        for (const char *n : {"Importe", "ImporteAlbaran", "TotalSuplidos", "EntregasACuenta", "Suplido",
                              "SuplidoAlbaran", "Valor1", "Valor2", "Valor3", "Valor4", "Valor5"})
            m.insert(QString::fromUtf8(n).toLower(), importe(999999.99));
        // These amounts belong together as one invoice: 999999.99 plus 209999.99 of iva gives the
        // 1209999.98 of basemasiva, and taking off 149999.99 of irpf leaves the 1059999.99 of
        // liquido. Change one and the others should follow, or the sample stops being a possible
        // invoice.
        m.insert(QStringLiteral("base"), importe(999999.99));
        m.insert(QStringLiteral("iva"), importe(209999.99));
        m.insert(QStringLiteral("irpf"), importe(149999.99));
        m.insert(QStringLiteral("liquido"), importe(1059999.99));
        m.insert(QStringLiteral("basemasiva"), importe(1209999.98));
        m.insert(QStringLiteral("tipoiva"), importe(21));
        m.insert(QStringLiteral("tipoirpf"), importe(15));
        return m;
    }();
    return c;
}

// What a template takes that differs from the common columns (the generic work tables' texts),
// and the longest titles its callers pass.
struct Plantilla {
    // Spelt as the file is in the folder, capitals of the extension included. The check for
    // missing entries ignores case, but the template is opened by this exact name, which matters
    // on a file system that tells case apart.
    const char *nombre;
    // Looked up before the common columns, so an entry here replaces the common sample of that
    // name for this template alone; an empty map takes them all from the common table.
    std::map<QString, Columna> columnas;
    // Goes into the parameter TituloInforme, and detalle into DetalleInforme.
    const char *titulo;
    const char *detalle;
};

// The delivery notes of the list of delivery notes: client code and name, number, date, text,
// amount and the three marks.
std::map<QString, Columna> notas()
{
    // Numbers and dates are texts here because these columns of the work table hold text; the
    // blank after the date is part of the sample and is measured with it.
    return {{QStringLiteral("texto1"), texto("123456")},      {QStringLiteral("texto2"), texto(kNombre)},
            {QStringLiteral("texto3"), texto("99999")},       {QStringLiteral("texto4"), texto("30/09/2026 ")},
            {QStringLiteral("texto5"), texto("X")},           {QStringLiteral("texto6"), texto("X")},
            {QStringLiteral("texto7"), texto("X")}};
}

// The position in this list is the parameter of the test below, so adding an entry is enough to
// have its template laid out. The static inside a function is built on first use, which lets the
// test registration ask for its size while the program is still starting.
const std::vector<Plantilla> &plantillas()
{
    static const std::vector<Plantilla> p = {
        {"9Fac0001.rpt", {}, "Clientes", "Relación de clientes ordenados por código. Incluye ceses."},
        {"9Fac0002.rpt", {{QStringLiteral("suplido"), marca()}}, "Honorarios",
         "Lista de clientes ordenados por código con detalle de los conceptos introducidos en su tabla de "
         "honorarios. Incluye clientes cesados."},
        {"9Fac0003.rpt",
         notas(),
         "Albaranes",
         "Lista de clientes ordenada por código con detalle de sus albaranes facturados. No incluye los generados "
         "por honorarios."},
        {"9Fac0004.rpt",
         notas(),
         "Albaranes",
         "Lista de clientes ordenada por código con detalle de sus albaranes facturados incluyendo los generados "
         "por honorarios."},
        {"9Fac0005.rpt", {}, "Etiquetas", "Listado de etiquetas"},
        {"9Fac0006.rpt", {}, "Facturas emitidas", "Relación de facturas emitidas. Ejercicio 2026"},
        {"9Fac0007.rpt", {}, "Facturas emitidas", "Relación de facturas emitidas agrupadas por cliente.  . Año 2025"},
        {"9Fac0008.rpt", {}, "Facturas emitidas",
         "Relación de facturas emitidas pendientes de cobro agrupadas por cliente"},
        {"9Fac0009.rpt", {}, "Remesa bancaria", "Recibos de la remesa número 9999"},
        {"9Fac0010.rpt", {}, "Lista de obligaciones",
         "Detalle de obligaciones agrupadas y ordenadas por cliente para los devengos del tipo M  B  T  C  S  A  1  "
         "2  3  4  5  6  7  8  9  10  11  12  "},
        {"9Fac0011.rpt",
         {{QStringLiteral("texto1"), texto("EXP-2026-0001")},
          {QStringLiteral("texto2"), texto("Recurso de reposición ante la Agencia Tributaria   [9999/2026]")},
          {QStringLiteral("texto3"), texto("99")},
          {QStringLiteral("texto4"), texto("Recoger la documentación de los clientes del mes")},
          {QStringLiteral("texto5"), texto("12345 Asesoría Fiscal y Laboral Hermanos Martínez,")},
          {QStringLiteral("texto6"), texto("Laura Gómez Fernández ")},
          {QStringLiteral("texto7"), texto("X")}},
         "Expedientes", "Expedientes agrupados por cliente"},
        {"9Fac0016.rpt", {}, "Facturación", "Relación de facturas ordenados por código."},
        {"9Fac0018.rpt",
         {{QStringLiteral("campo1"), texto("123456 Asesoría Fiscal y Laboral Hermanos Martínez, S.L.")},
          {QStringLiteral("campo4"), texto("administracion@asesoria-martinez.es")},
          {QStringLiteral("campo5"), texto("NO ")}},
         "Direcciones e-mail", "Direcciones e-mail y control de envío de facturas"},
        {"9Fac0019.rpt",
         {{QStringLiteral("campo1"), texto("00123 ASESORIA FISCAL Y LABORAL HERMANOS MARTINEZ, S.L.")},
          {QStringLiteral("campo2"), texto("administracion@asesoria-martinez.es")},
          {QStringLiteral("campo3"), texto("000123_20260930_999999_P.ENVIADO.PDF")}},
         "Envio de facturas", "Factura de los servicios profesionales del mes de septiembre de 2026"},
        {"9Fac0020.RPT",
         {{QStringLiteral("texto8"), texto("9999")},
          {QStringLiteral("texto1"), texto("43000000 ")},
          {QStringLiteral("texto2"), texto("430123456 ")},
          {QStringLiteral("texto7"), texto("Fra. 999999 Asesoría Fiscal y Laboral Hermanos Martíne ")},
          {QStringLiteral("valor3"), importe(-999999.99)}},
         "LISTADO DE ASIENTOS", "Asiento de las facturas 000001 a 999999 de fecha 30/09/2026"},
        {"9Fac0021.rpt", {{QStringLiteral("descripcion"), texto("Recoger la documentación de los clientes del mes")}},
         "Tareas pendientes", "Tareas con fecha de finalización prevista hasta el 30/09/2026"},
        {"9Fac0022.rpt", {}, "Facturas emitidas",
         "Relación de facturas emitidas agrupadas por cliente. Incluye solamente facturaciones superiores a 3005 "
         "euros . Año 2025"},
        {"9FacRec00.RPT",
         {{QStringLiteral("campo1"), texto("Zaragoza, a treinta de septiembre de dos mil veintiséis")},
          {QStringLiteral("campo5"), texto("ASESORÍA FISCAL Y LABORAL HERMANOS MARTÍNEZ, S.L.")},
          {QStringLiteral("memo1"),
           texto("#NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE EUROS CON NOVENTA Y NUEVE CENTIMOS#")},
          {QStringLiteral("campo7"), texto("30/09/2026 ")},
          {QStringLiteral("campo8"), texto("Provisión de fondos para los gastos de la escritura de constitución ")},
          {QStringLiteral("campo9"), texto("999.999,99 ")},
          {QStringLiteral("campo10"), texto("999.999,99")}},
         " ", " "},
        {"9facDemo.rpt", {}, "Facturación", "Relación de facturas ordenados por código."},
    };
    return p;
}

// The columns a template reads: its fields, sums, groups and conditions.
QStringList camposDe(const report::Template &t)
{
    // Names are kept in the order and spelling in which they first appear. Repeats are dropped
    // without regard to case, since SQL column names ignore it: "Serie" and "SERIE" would
    // otherwise define the same column twice.
    QStringList campos;
    const auto anadir = [&campos](const QString &c) {
        if (!c.isEmpty() && !campos.contains(c, Qt::CaseInsensitive))
            campos << c;
    };
    const auto banda = [&](const report::Band &b) {
        // A condition on a parameter names no column, so it must not reach the sample table.
        for (const report::Condition &c : b.suppressIf)
            if (!c.onParameter)
                anadir(c.name);
        for (const report::Element &e : b.elements) {
            // Other kinds of element are passed over for their name, but their conditions are
            // still read below, since any element may be suppressed by a column.
            if (e.type == report::Element::Field || e.type == report::Element::Summary)
                anadir(e.name);
            for (const report::Condition &c : e.suppressIf)
                if (!c.onParameter)
                    anadir(c.name);
        }
    };
    // Pointers, so that the list holds no copies of the bands.
    for (const report::Band *b : {&t.reportHeader, &t.pageHeader, &t.detail, &t.reportFooter, &t.pageFooter})
        banda(*b);
    for (const report::Group &g : t.groups) {
        // A group can break on a column that no element prints, and the query still has to supply
        // it.
        anadir(g.field);
        banda(g.header);
        banda(g.footer);
    }
    return campos;
}

class Textos : public ::testing::TestWithParam<size_t> {};

// The layout test runs over plantillas() and not over the folder, so a new template without an
// entry would go unmeasured without a word. This test turns that into a failure.
TEST(TextosPlantillas, EveryShippedTemplateHasItsSample)
{
    const QStringList enCarpeta = fs::findFiles(test::sourceDir() + QStringLiteral("/templates"), QStringLiteral("*.rpt"));
    // With no files the loop would check nothing and the test would pass.
    ASSERT_FALSE(enCarpeta.isEmpty());
    for (const QString &f : enCarpeta) {
        const bool hay = std::any_of(plantillas().begin(), plantillas().end(), [&f](const Plantilla &p) {
            return f.compare(QString::fromUtf8(p.nombre), Qt::CaseInsensitive) == 0;
        });
        EXPECT_TRUE(hay) << f.toStdString() << " has no sample rows here";
    }
}

// Finds out which columns the template reads, builds a table with just those, runs the report over
// it and fails for each text the engine lists as clipped.
TEST_P(Textos, EveryTextShowsWholeInItsBox)
{
    const Plantilla &p = plantillas()[GetParam()];
    test::TempProgramDir dir;
    report::Report r = report::Report::open(test::sourceDir() + QStringLiteral("/templates/") + QString::fromUtf8(p.nombre));
    const QStringList campos = camposDe(r.content());

    // The sample table: one column per field the template reads, twelve rows.
    std::vector<db::ColumnDef> definicion;
    // Runs in step with campos and definicion: position i is the same column in the three, and the
    // INSERT below relies on it to match values with names.
    std::vector<Columna> muestras;
    for (const QString &c : campos) {
        // A search by comparison and not map::find, because the keys are in lower case while the
        // template may spell the field in any case.
        const auto propia = std::find_if(p.columnas.begin(), p.columnas.end(),
                                         [&c](const auto &x) { return x.first.compare(c, Qt::CaseInsensitive) == 0; });
        const Columna *columna = propia != p.columnas.end() ? &propia->second : nullptr;
        if (!columna) {
            const auto comun = columnas().constFind(c.toLower());
            // Stops this template at the first field without a sample and names it, before a table
            // is built that lacks the column.
            ASSERT_NE(comun, columnas().constEnd()) << p.nombre << ": no sample for the field " << c.toStdString();
            columna = &*comun;
        }
        definicion.push_back({c, QString::fromUtf8(columna->tipo)});
        muestras.push_back(*columna);
    }
    const QString ruta = dir.file(QStringLiteral("muestra.db"));
    {
        // The inner block closes this connection before the report is given the same file, with
        // all its rows written.
        db::Database bd = db::Database::create(ruta);
        bd.createTable(QStringLiteral("MUESTRA"), definicion);
        QStringList huecos;
        QStringList nombres;
        for (const QString &c : campos) {
            huecos << QStringLiteral("?");
            // Quoted, so that a name with accents or one that is also an SQL word stands as a
            // column name.
            nombres << db::quoteName(c);
        }
        // Both lists go in with a single arg call, which replaces the two marks in one pass; a
        // "%2" inside a column name would be left alone.
        const QString insertar = QStringLiteral("INSERT INTO MUESTRA (%1) VALUES (%2)")
                                     .arg(nombres.join(QLatin1Char(',')), huecos.join(QLatin1Char(',')));
        // Twelve rows to match the months that fecha() can produce.
        for (int fila = 0; fila < 12; ++fila) {
            db::Params v;
            for (const Columna &m : muestras)
                v.push_back(m.valor(fila));
            bd.execute(insertar, v);
        }
    }
    r.setDatabase(ruta);
    // By rowid the rows come in the order of insertion, January to December.
    r.setQuery(QStringLiteral("SELECT * FROM MUESTRA ORDER BY rowid"));
    r.setParameter(QStringLiteral("Usuario"), QString::fromUtf8(kNombre));
    r.setParameter(QStringLiteral("TituloInforme"), QString::fromUtf8(p.titulo));
    r.setParameter(QStringLiteral("DetalleInforme"), QString::fromUtf8(p.detalle));
    const report::Document d = r.run();
    // Without a page nothing would have been measured, and an empty list of clipped texts would
    // prove nothing.
    EXPECT_GE(d.pageCount(), 1);
    // Adds a failure per text without stopping, so one run shows every box to widen and by how
    // much.
    for (const report::ClippedText &c : d.clipped)
        ADD_FAILURE() << p.nombre << ": " << c.element.toStdString() << " \"" << c.text.toStdString() << "\" needs "
                      << c.neededWidth << " x " << c.neededHeight << " mm, its box is " << c.width << " x "
                      << c.height;
}

// The range leaves its end out, so the last index is size() - 1.
INSTANTIATE_TEST_SUITE_P(Plantillas, Textos, ::testing::Range<size_t>(0, plantillas().size()),
                         [](const ::testing::TestParamInfo<size_t> &i) {
                             // Test names admit only letters, digits and underscores, so
                             // "9Fac0001.rpt" runs as "9Fac0001_rpt".
                             QString n = QString::fromUtf8(plantillas()[i.param].nombre);
                             n.replace(QLatin1Char('.'), QLatin1Char('_'));
                             return n.toStdString();
                         });

} // namespace
