// The delivery-note list: the rows each option writes into INFORMETMP (read back with sqlite3),
// the request, the working year's table, and the progress it reports.
#include "billing/reports/listaalbaranes.h"

#include "common/peticioninforme.h"
#include "tests/billing/reports/baseinformes.h"

namespace {

using billing::OpcionAlbaranes;
using billing::ParametrosAlbaranes;
using db::Money;

// Five notes go into the 2026 table and one into 2024, so reading the wrong year shows up in the
// numbers and in the count. Between them they cover invoiced and pending notes, a missing date,
// and fee, empty and NULL types.
class ListaAlbaranes : public test::BaseInformes {
protected:
    void SetUp() override
    {
        BaseInformes::SetUp();
        cliente(4, QStringLiteral("CUATRO SL"));
        cliente(9, QStringLiteral("NUEVE CB"));
        // number, client, text, amount (ten-thousandths), supplied, invoiced, type (nullptr: NULL)
        const struct {
            qint32 numero, cliente;
            const char *texto;
            qint64 importe;
            bool suplido, facturado;
            const char *tipo;
        } notas[] = {
            {1, 4, "Iguala marzo", 1000000, false, true, "H"},   {2, 4, "Tasas registro", 123450, true, true, "A"},
            {3, 9, "Consulta", 505050, false, false, ""},        {4, 9, "Iguala abril", 1000000, false, false, "H"},
            {5, 9, "Modelo 200", 2500000, false, true, nullptr}, {6, 4, "Otro año", 1, false, false, "M"},
        };
        // Note 6 is the one sent to 2024, though its date is in 2026: the table decides the year
        // here, not the date. Note 3 gets a null date and the others the day equal to their
        // number.
        for (const auto &n : notas)
            bd().execute(QStringLiteral("INSERT INTO %1 (IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, "
                                        "Facturado, Tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(n.numero == 6 ? QStringLiteral("ALBARANES2024") : QStringLiteral("ALBARANES2026")),
                         {n.numero, n.cliente, n.numero == 3 ? QDate() : QDate(2026, 3, n.numero),
                          QString::fromUtf8(n.texto), Money::fromUnits(n.importe), n.suplido, n.facturado,
                          n.tipo ? db::Value(n.tipo) : db::Value()});
    }
    QStringList filas() const
    {
        // Texto3 holds the note number padded to five digits. Ordering by ID gives the rows in the
        // order they were written, so the comparison checks sequence as well as content.
        return sqlite3(QStringLiteral("SELECT Texto3 FROM INFORMETMP ORDER BY ID"));
    }
};

// Records the calls in one list, so a test can check their order as well as their values.
class Progreso : public billing::ProgresoAlbaranes {
public:
    QStringList pasos;
    void Empezar(int total) override { pasos << QStringLiteral("empezar %1").arg(total); }
    void Avanzar(int hechas) override { pasos << QString::number(hechas); }
    void Terminar() override { pasos << QStringLiteral("terminar"); }
};

TEST_F(ListaAlbaranes, EachOptionWritesItsNotes)
{
    // Type "H" marks the fee lines. Note 5 has a NULL type and must still count as no fee line,
    // which a plain Tipo <> 'H' would miss, since comparing with NULL is not true in SQL. The last
    // flag matters for Facturados, where it adds note 1 and changes the report file; Pendientes
    // lists fee note 4 although the flag is false.
    const struct {
        const char *nombre;
        ParametrosAlbaranes p;
        QStringList notas;
        const char *fichero;
        QString subtitulo;
    } casos[] = {
        {"every note but fee lines; an empty or missing type is none", {"1", "999999", OpcionAlbaranes::Todos, true},
         {"00002", "00003", "00005"}, "9Fac0003.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes. Incluye facturados y "
                        "pendientes de facturar.")},
        {"invoiced, without fee lines", {"1", "999999", OpcionAlbaranes::Facturados, false}, {"00002", "00005"},
         "9Fac0003.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes facturados. No incluye los "
                        "generados por honorarios.")},
        {"invoiced, with fee lines", {"1", "999999", OpcionAlbaranes::Facturados, true}, {"00001", "00002", "00005"},
         "9Fac0004.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes facturados incluyendo los "
                        "generados por honorarios.")},
        {"pending, fee lines too", {"1", "999999", OpcionAlbaranes::Pendientes, false}, {"00003", "00004"},
         "9Fac0003.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes pendientes de facturar")},
        {"one client", {"9", "9", OpcionAlbaranes::Pendientes, false}, {"00003", "00004"}, "9Fac0003.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes pendientes de facturar")},
        {"nobody in range", {"100", "200", OpcionAlbaranes::Todos, false}, {}, "9Fac0003.rpt",
         QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes. Incluye facturados y "
                        "pendientes de facturar.")},
    };
    // The cases share one INFORMETMP, so each filling has to remove the rows of the one before.
    // The last case shows it: nobody is in range, and the two rows of the previous case must be
    // gone.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The return value is the number of rows written, compared with the same list that is then
        // read back.
        EXPECT_EQ(billing::LlenarListaAlbaranes(bd(), billing::TablaAlbaranesDelEjercicio(), c.p), c.notas.size());
        EXPECT_EQ(filas(), c.notas);
        billing::PedirListaAlbaranes(c.p);
        EXPECT_EQ(InformeTitulo, QStringLiteral("Albaranes"));
        EXPECT_EQ(InformeSubtitulo, c.subtitulo);
        EXPECT_EQ(InformeFichero, QString::fromLatin1(c.fichero));
        EXPECT_EQ(InformeBaseDatos, ruta);
        // The request carries no selection of its own, because the rows were already chosen when
        // INFORMETMP was filled. That is why the filling comes before the request.
        EXPECT_EQ(InformeSQL, QString());
        EXPECT_EQ(InformeModo, ModoPantalla);
    }
}

TEST_F(ListaAlbaranes, TheRowsCarryTheNoteAsTheReportShowsIt)
{
    billing::LlenarListaAlbaranes(bd(), billing::TablaAlbaranesDelEjercicio(),
                                  {"1", "999999", OpcionAlbaranes::Facturados, true});
    // The brackets make the blank after the date and the text visible. 123450 units are 12.345,
    // written as 12.35. The three marks stand for supplied, invoiced and fee line: note 1 is
    // invoiced and a fee line, hence " XX", and note 2 is supplied and invoiced, hence "XX ".
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT Texto1, Texto2, Texto3, '<' || Texto4 || '>', '<' || Memo1 || '>', "
                                     "Valor1, Texto5 || Texto6 || Texto7 || '|' FROM INFORMETMP ORDER BY ID")),
              (QStringList{"000004|CUATRO SL|00001|<01/03/2026 >|<Iguala marzo >|100| XX|",
                           "000004|CUATRO SL|00002|<02/03/2026 >|<Tasas registro >|12.35|XX |",
                           "000009|NUEVE CB|00005|<05/03/2026 >|<Modelo 200 >|250| X |"}));
    billing::LlenarListaAlbaranes(bd(), billing::TablaAlbaranesDelEjercicio(),
                                  {"9", "9", OpcionAlbaranes::Pendientes, false});
    // Note 3 has no date, so Texto4 holds just the blank. Its 505050 units are 50.505 and become
    // 50.51: the half cent goes up here as it does for 12.345, where rounding to even would give
    // 50.50 and 12.34.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT '<' || Texto4 || '>', Valor1 FROM INFORMETMP ORDER BY ID")),
              (QStringList{"< >|50.51", "<04/03/2026 >|100"}));
}

TEST_F(ListaAlbaranes, ItReadsTheWorkingYearsTableWhateverTableIsInUse)
{
    // The table in use is moved away from the working year, which stays 2026. Were 2024 read, the
    // pending notes would be one, note 6, and not two.
    billing::TablaAlbaranes = QStringLiteral("Albaranes2024");
    EXPECT_EQ(billing::TablaAlbaranesDelEjercicio(), QStringLiteral("Albaranes2026"));
    Progreso progreso;
    EXPECT_EQ(billing::LlenarListaAlbaranes(bd(), billing::TablaAlbaranesDelEjercicio(),
                                            {"1", "999999", OpcionAlbaranes::Pendientes, false}, &progreso),
              2);
    // The total is announced before the first row, each step gives the rows done so far, counted
    // from 1, and the end comes once.
    EXPECT_EQ(progreso.pasos, (QStringList{"empezar 2", "1", "2", "terminar"}));
    progreso.pasos.clear();
    billing::LlenarListaAlbaranes(bd(), billing::TablaAlbaranesDelEjercicio(),
                                  {"100", "200", OpcionAlbaranes::Todos, false}, &progreso);
    // With nothing to write the observer isn't called at all, so code that shows or hides
    // something in Empezar and Terminar can't count on them for an empty list.
    EXPECT_TRUE(progreso.pasos.isEmpty());
}

} // namespace
