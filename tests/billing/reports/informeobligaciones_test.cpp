// The obligations report: its selection run on the real schema, the detail line, and a
// stored accrual code with a quote.
#include "billing/reports/informeobligaciones.h"

#include "common/peticioninforme.h"
#include "tests/billing/reports/baseinformes.h"

namespace {

using billing::ParametrosObligaciones;

// Clients, obligations and the links between them, with one ceased client and one accrual code in
// lower case, so that the selection has rows to leave out and rows it could easily miss.
class Obligaciones : public test::BaseInformes {
protected:
    void SetUp() override
    {
        BaseInformes::SetUp();
        cliente(1, QStringLiteral("ZURITA SL"));
        // The accented initials test the order by name: this client is expected first and ÑANDÚ
        // before ZURITA, whereas an order by character code would put both after Z.
        cliente(2, QStringLiteral("ÁLVAREZ GIL"), {}, {});
        cliente(3, QStringLiteral("BARRIO SA"), {}, QDate(2025, 6, 30)); // ceased
        cliente(4, QStringLiteral("ÑANDÚ CB"));
        if (!base.enServidor()) // a file may hold an empty date; a server has none
            bd().execute(QStringLiteral("UPDATE CLIENTES SET Cese = '' WHERE IdCliente = 4")); // empty, not NULL
        // The links below refer to these rows as 1, 2 and 3, so they depend on the numbers the
        // engine gives in order of insertion.
        for (const char *o : {"IVA trimestral", "Retenciones", "Cuentas anuales"})
            bd().execute(QStringLiteral("INSERT INTO OBLIGACIONES (Descripcion) VALUES (?)"), {o});
        const struct {
            qint32 cliente, obligacion;
            const char *devengo, *nota;
        } filas[] = {{1, 1, "T", "modelo 303"}, {1, 3, "A", ""}, {2, 2, "M", "mensual"}, {2, 1, "T", ""},
                     {3, 1, "M", "cesado"},     {4, 2, "t", "minúscula"}};
        for (const auto &f : filas)
            bd().execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) "
                                        "VALUES (?, ?, ?, ?)"),
                         {f.cliente, f.obligacion, f.devengo, f.nota});
    }

    // Looks the number up by its code, so the tests don't depend on how DEVENGOS happens to be
    // numbered.
    static qint32 devengo(const char *clave)
    {
        return qint32(bd().scalar(QStringLiteral("SELECT IdDevengo FROM DEVENGOS WHERE Clave = ?"), {clave}).toInteger());
    }

    // Runs the generated SQL itself and keeps client, accrual code and obligation, so a selection
    // the engine can't execute fails here too.
    static QStringList filas(const ParametrosObligaciones &p)
    {
        QStringList out;
        for (const db::Row &r : bd().query(billing::SeleccionObligaciones(p)))
            out << QStringLiteral("%1 %2 %3").arg(r.text(0), r.text(2), r.text(3));
        return out;
    }
};

TEST_F(Obligaciones, ActiveClientsInRangeByNameOrCode)
{
    // The defaults cover all codes, in order of name. Within a client the order is neither by
    // letter nor by description: client 2 has M before T, and client 1 has T before A.
    ParametrosObligaciones p;
    EXPECT_EQ(filas(p), (QStringList{"2 M Retenciones", "2 T IVA trimestral", "4 t Retenciones",
                                     "1 T IVA trimestral", "1 A Cuentas anuales"}));
    p.alfabetico = false;
    EXPECT_EQ(filas(p), (QStringList{"1 T IVA trimestral", "1 A Cuentas anuales", "2 M Retenciones",
                                     "2 T IVA trimestral", "4 t Retenciones"}));
    // Both ends belong to the range, but client 3 has ceased, which leaves just the two rows of
    // client 2.
    p.primerCliente = 2;
    p.ultimoCliente = 3;
    EXPECT_EQ(filas(p), (QStringList{"2 M Retenciones", "2 T IVA trimestral"}));
}

TEST_F(Obligaciones, ChosenAccrualTypesGoInByNumber)
{
    ParametrosObligaciones p;
    // The order chosen here is kept both in the IN list and in the subtitle.
    p.devengos = {devengo("M"), devengo("T")};
    const QString sql = billing::SeleccionObligaciones(p);
    EXPECT_TRUE(sql.contains(QStringLiteral("IN (SELECT Clave FROM DEVENGOS WHERE IdDevengo IN (%1,%2))")
                                 .arg(p.devengos[0])
                                 .arg(p.devengos[1])))
        << sql.toStdString();
    // Client 1's "A" row drops out, while client 4's "t" still matches the stored "T": the
    // comparison ignores case, and the row keeps its own spelling.
    EXPECT_EQ(filas(p), (QStringList{"2 M Retenciones", "2 T IVA trimestral", "4 t Retenciones",
                                     "1 T IVA trimestral"}));

    billing::PedirInformeObligaciones(bd(), p);
    EXPECT_EQ(InformeTitulo, QStringLiteral("Lista de obligaciones"));
    // Each code in the subtitle is followed by two blanks, the last one included.
    EXPECT_EQ(InformeSubtitulo, QStringLiteral("Detalle de obligaciones agrupadas y ordenadas por cliente para los "
                                               "devengos del tipo M  T  "));
    EXPECT_EQ(InformeSQL, sql);
    EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0010.rpt"));
    EXPECT_EQ(InformeBaseDatos, ruta);
    EXPECT_EQ(InformeModo, ModoPantalla);

    // With the choice reversed the subtitle reads "T  M", so it follows the vector and not the
    // order of the table.
    p.devengos = {devengo("T"), devengo("M")};
    EXPECT_TRUE(billing::SubtituloObligaciones(bd(), p.devengos).endsWith(QStringLiteral("tipo T  M  ")));
    EXPECT_EQ(billing::SubtituloObligaciones(bd(), {}),
              QStringLiteral("Detalle de obligaciones agrupadas y ordenadas por cliente para cualquier tipo de devengo "));
}

TEST_F(Obligaciones, AStoredCodeWithAQuoteBreaksNothing)
{
    // The doubled quote is SQL escaping; the stored code is X followed by one quote.
    bd().execute(QStringLiteral("INSERT INTO DEVENGOS (Clave, Texto) VALUES ('X''', 'Rara')"));
    bd().execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo) VALUES (1, 2, 'X''')"));
    ParametrosObligaciones p;
    p.devengos = {devengo("X'")};
    EXPECT_EQ(filas(p), QStringList{"1 X' Retenciones"});
    billing::PedirInformeObligaciones(bd(), p);
    EXPECT_TRUE(InformeSubtitulo.endsWith(QStringLiteral("tipo X'  ")));
    // The code must not appear in the SQL as a quoted literal. The selection reaches it through
    // its IdDevengo, so the quote can't end a string early, while the subtitle shows it as stored.
    EXPECT_FALSE(InformeSQL.contains(QLatin1Char('\'') + QStringLiteral("X")));
}

TEST_F(Obligaciones, TheListOfAccrualTypesFollowsTheTable)
{
    const auto lista = billing::DevengosPosibles(bd());
    // An ASSERT, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(lista.size(), 18u);
    EXPECT_EQ(lista.front().second, QStringLiteral("Mensual"));
    EXPECT_EQ(lista.back().second, QStringLiteral("En diciembre"));
    EXPECT_LT(lista.front().first, lista.back().first);
}

} // namespace
