/*
 * Checks how client records are saved, read back, numbered and deleted through TablaClientes. A
 * FichaCliente goes to Grabar together with a VersionFila, which Nueva() gives for a new client
 * and Version() for a stored one; the raw columns are then read with sqlite(), or Fila and DeFila
 * turn the row back into a FichaCliente. The deletion tests build on the same fixture and first
 * fill the tables with rows of two clients, so that a deletion also shows what it must leave
 * alone.
 */
#include "billing/clients/tablaclientes.h"

#include "billing/data/programvalues.h"
#include "tests/billing/clients/baseclientes.h"
#include "tests/support/dbtables.h"

#include <gtest/gtest.h>

using billing::BdPrincipal;
using billing::FichaCliente;
using billing::TablaClientes;
using Resultado = billing::TablaClientes::Resultado;

namespace {

class TablaClientesTest : public test::BaseClientes {
protected:
    TablaClientes clientes{BdPrincipal};
    // A member so that nueva() can return a reference to it; the next call to nueva() overwrites
    // it.
    billing::VersionFila version_;

    // The version of a new client, for one save.
    billing::VersionFila &nueva()
    {
        // Started afresh because a save leaves the version holding the row it wrote, as the edit
        // test shows; used again, it would no longer stand for a new client.
        version_ = TablaClientes::Nueva();
        return version_;
    }
    // The smallest record the tests save: a code and a name made from it, with the other fields as
    // FichaCliente leaves them.
    FichaCliente ficha(const QString &codigo)
    {
        FichaCliente f;
        f.codigo = codigo;
        f.nombre = QStringLiteral("Cliente %1").arg(codigo);
        return f;
    }
    // The values come back joined by '|'. Callers wrap a column in quote() where NULL, an empty
    // text and a single blank have to be told apart.
    QString columnas(int id, const QString &lista)
    {
        return sqlite(QStringLiteral("SELECT %1 FROM CLIENTES WHERE IdCliente = %2").arg(lista).arg(id));
    }
    // Table and column go in as quoted identifiers, so names taken from TablasDelCliente can be
    // used as they stand.
    int filas(const QString &tabla, const QString &columna, int id)
    {
        return sqlite(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = %3").arg(tabla, columna).arg(id)).toInt();
    }
};

TEST_F(TablaClientesTest, ASavedRecordIsCutTrimmedAndNeverEmpty)
{
    FichaCliente f;
    f.codigo = QStringLiteral("7");
    f.nombre = QStringLiteral("  Asesoría Pérez  ");
    f.direccion = QStringLiteral("Calle ") + QString(54, u'x');           // 60 characters
    // A null text and one of blanks alone (the city below) both end up as a single blank in the
    // table, never as NULL or an empty string.
    f.codigoPostal = QString();
    f.ciudad = QStringLiteral("   ");
    f.provincia = QStringLiteral("Santa Cruz de Tenerife, Islas");     // over 20
    // Ten characters for a column that takes nine: the final Q is lost.
    f.cif = QStringLiteral("12345678ZQ");
    // Capitals reach ñ and ú but leave ß as it is; QString::toUpper() alone would turn it into SS.
    f.grupo = QStringLiteral(" grupo ñandú ß");
    f.remesa = QStringLiteral("ABCDE");
    f.notas = QStringLiteral("  línea 1\nlínea 2  ");
    f.codigoEnlace = QStringLiteral(" 12,34 ");
    f.cese = QStringLiteral("01/02/2024");
    // Twenty digits, stored as 4 + 4 + 2 + 10: bank 2100, branch 0418, check digits 45, account
    // 0200051332.
    f.cuenta = QStringLiteral("21000418450200051332");
    ASSERT_EQ(clientes.Grabar(f, nueva()).resultado, Resultado::Grabado);
    // 6 + 44 = 50 characters, the part of the sixty that is kept.
    const QString direccion = QStringLiteral("Calle ") + QString(44, u'x');
    EXPECT_EQ(columnas(7, QStringLiteral("nombre, \"Dirección\", quote(\"CódPostal\"), quote(Ciudad), Provincia, CIF, "
                                         "Grupo, Remesa, CodZVK, Cese")),
              QStringLiteral("Asesoría Pérez|%1|' '|' '|Santa Cruz de Teneri|12345678Z|GRUPO ÑANDÚ ß|ABCD|12,34|2024-02-01")
                  .arg(direccion));
    EXPECT_EQ(columnas(7, QStringLiteral("Notas")), QStringLiteral("línea 1\nlínea 2"));
    EXPECT_EQ(columnas(7, QStringLiteral("Banco, AGENCIA, CCC, Cuenta")), QStringLiteral("2100|0418|45|0200051332"));
    // The record set nothing for these two columns: the first stays NULL instead of getting the
    // blank that empty texts get.
    EXPECT_EQ(columnas(7, QStringLiteral("quote(\"NúmMovil\"), Papel")), QStringLiteral("NULL|0"));

    // Read back as the page shows it.
    const FichaCliente leida = FichaCliente::DeFila(*clientes.Fila(7));
    EXPECT_EQ(leida.codigo, QStringLiteral("7"));
    EXPECT_EQ(leida.nombre, QStringLiteral("Asesoría Pérez"));
    // Reading does not remove the blank that saving put in, so a field left empty comes back as "
    // ".
    EXPECT_EQ(leida.codigoPostal, QStringLiteral(" "));
    EXPECT_EQ(leida.cuenta, f.cuenta);
    EXPECT_EQ(leida.cese, QStringLiteral("01/02/2024"));
    EXPECT_EQ(leida.codigoEnlace, QStringLiteral("12,34"));
}

// A short number is filled with zeros on the left to twenty digits before it is split, so "123"
// reads back as seventeen zeros and 123, not as typed. An empty account is the exception: it stays
// empty in the four columns and does not become zeros.
TEST_F(TablaClientesTest, TheBankAccountIsStoredInFourPartsAndReadBackWhole)
{
    const struct {
        const char *valor;
        const char *partes;
        const char *leida;
    } casos[] = {
        {"21000418450200051332", "'2100'|'0418'|'45'|'0200051332'", "21000418450200051332"},
        {"123", "'0000'|'0000'|'00'|'0000000123'", "00000000000000000123"},
        {"", "''|''|''|''", ""},
    };
    // Raised before each save, since a code already in the table would be refused.
    int codigo = 20;
    for (const auto &c : casos) {
        FichaCliente f = ficha(QString::number(++codigo));
        f.cuenta = QString::fromUtf8(c.valor);
        ASSERT_EQ(clientes.Grabar(f, nueva()).resultado, Resultado::Grabado);
        EXPECT_EQ(columnas(codigo, QStringLiteral("quote(Banco), quote(AGENCIA), quote(CCC), quote(Cuenta)")),
                  QString::fromUtf8(c.partes))
            << c.valor;
        EXPECT_EQ(FichaCliente::DeFila(*clientes.Fila(codigo)).cuenta, QString::fromUtf8(c.leida)) << c.valor;
    }
}

// The boxes for VAT and withholding are stored in each other's column: sinRetencion goes to SinIVA
// and sinIva to SinIRPF. Saving and reading must both cross them; changing one side alone would
// swap the two options of stored clients. A ticked box is stored as -1.
TEST_F(TablaClientesTest, EachOptionBoxIsStoredInItsColumnTheExemptionsCrossed)
{
    const struct {
        // A pointer to member lets the same loop tick the box before saving and read it
        // afterwards.
        bool FichaCliente::*caja;
        const char *columnas; // Girar|SinIVA|SinIRPF|chkFacturaPorEmail
    } casos[] = {
        {&FichaCliente::girar, "-1|0|0|0"},
        {&FichaCliente::sinRetencion, "0|-1|0|0"}, // "Sin retención"
        {&FichaCliente::sinIva, "0|0|-1|0"},       // "Sin IVA"
        {&FichaCliente::facturaPorEmail, "0|0|0|-1"},
    };
    int codigo = 30;
    for (const auto &c : casos) {
        FichaCliente f = ficha(QString::number(++codigo));
        f.*c.caja = true;
        ASSERT_EQ(clientes.Grabar(f, nueva()).resultado, Resultado::Grabado);
        EXPECT_EQ(columnas(codigo, QStringLiteral("Girar, SinIVA, SinIRPF, chkFacturaPorEmail")),
                  QString::fromUtf8(c.columnas));
        const FichaCliente leida = FichaCliente::DeFila(*clientes.Fila(codigo));
        EXPECT_EQ(leida.*c.caja, true);
        // The sum is 1 when no other box came back ticked.
        EXPECT_EQ(int(leida.girar) + int(leida.sinRetencion) + int(leida.sinIva) + int(leida.facturaPorEmail), 1);
    }
}

// Slashes, dots or no separators are accepted, and a year of two digits: "1.2.24" becomes
// 2024-02-01. A text that is no date, or a day that does not exist such as 31/02/2009, does not
// stop the save: the column gets NULL.
TEST_F(TablaClientesTest, TheCeaseDateIsStoredAsADateOrNull)
{
    const struct {
        const char *texto;
        const char *guardada;
    } casos[] = {
        {"01/02/2024", "'2024-02-01'"}, {"01022024", "'2024-02-01'"}, {"1.2.24", "'2024-02-01'"},
        {"", "NULL"},                   {"31/02/2009", "NULL"},       {"mañana", "NULL"},
    };
    int codigo = 40;
    for (const auto &c : casos) {
        FichaCliente f = ficha(QString::number(++codigo));
        f.cese = QString::fromUtf8(c.texto);
        ASSERT_EQ(clientes.Grabar(f, nueva()).resultado, Resultado::Grabado);
        EXPECT_EQ(columnas(codigo, QStringLiteral("quote(Cese)")), QString::fromUtf8(c.guardada)) << c.texto;
    }
}

TEST_F(TablaClientesTest, AStoredRowIsShownWithBlanksForNullsAndLinkCodesOnlyAboveZero)
{
    // Inserted directly, so the rows hold what Grabar would not write: NULL texts, account parts
    // without their zeros and link codes with blanks around them.
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Banco, AGENCIA, CCC, Cuenta, Cese, "
                                       "CodZVK, SinIRPF) VALUES (5, NULL, '49', '1', '7', '123', '2011-03-15', "
                                       "' 0 ', -1), (6, 'B', NULL, '1', '7', '123', NULL, ' 12,34 ', 0)"));
    const FichaCliente cinco = FichaCliente::DeFila(*clientes.Fila(5));
    EXPECT_EQ(cinco.nombre, QStringLiteral(" "));
    EXPECT_EQ(cinco.direccion, QStringLiteral(" "));
    EXPECT_EQ(cinco.notas, QStringLiteral(" "));
    // Each part is filled to its own width before joining: 49 to 0049, 1 to 0001, 7 to 07 and 123
    // to 0000000123.
    EXPECT_EQ(cinco.cuenta, QStringLiteral("00490001070000000123"));
    EXPECT_EQ(cinco.cese, QStringLiteral("15/03/2011"));
    // The stored ' 0 ' is not above zero, so no link code is shown; ' 12,34 ' of client 6 is, and
    // comes back without its blanks.
    EXPECT_EQ(cinco.codigoEnlace, QString());
    // The crossed columns again: the -1 was put in SinIRPF.
    EXPECT_TRUE(cinco.sinIva);
    EXPECT_FALSE(cinco.sinRetencion);
    const FichaCliente seis = FichaCliente::DeFila(*clientes.Fila(6));
    // A NULL bank gives one blank, not four zeros, while the other three parts are still filled.
    EXPECT_EQ(seis.cuenta, QStringLiteral(" 0001070000000123"));
    // A NULL date reads as an empty text, unlike the NULL name, which reads as a blank.
    EXPECT_EQ(seis.cese, QString());
    EXPECT_EQ(seis.codigoEnlace, QStringLiteral("12,34"));
    EXPECT_FALSE(clientes.Fila(99).has_value());
}

// With no client, or none above zero, the next code is 1. Gaps are not filled: with 3 and 9 stored
// the next one is 10.
TEST_F(TablaClientesTest, TheNextCodeFollowsTheHighestAboveZero)
{
    EXPECT_EQ(clientes.SiguienteCodigo(), 1);
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente) VALUES (-4), (0)"));
    EXPECT_EQ(clientes.SiguienteCodigo(), 1);
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente) VALUES (9), (3)"));
    EXPECT_EQ(clientes.SiguienteCodigo(), 10);
}

TEST_F(TablaClientesTest, ACodeThatIsNoneNegativeOrTakenWritesNothing)
{
    // This row is what makes "7" and " 007" taken codes below: the text is compared as a number.
    ASSERT_EQ(clientes.Grabar(ficha(QStringLiteral("7")), nueva()).resultado, Resultado::Grabado);
    const struct {
        const char *codigo;
        Resultado resultado;
    } casos[] = {
        {"", Resultado::SinCodigo},        {"0", Resultado::SinCodigo},       {"abc", Resultado::SinCodigo},
        {"-5", Resultado::CodigoNegativo}, {"7", Resultado::CodigoExistente}, {" 007", Resultado::CodigoExistente},
    };
    for (const auto &c : casos) {
        FichaCliente f = ficha(QString::fromUtf8(c.codigo));
        // Differs from the stored "Cliente 7", so a refused save that wrote after all would show
        // in the query below.
        f.nombre = QStringLiteral("Otro");
        EXPECT_EQ(clientes.Grabar(f, nueva()).resultado, c.resultado) << c.codigo;
    }
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente || ':' || nombre FROM CLIENTES")), QStringLiteral("7:Cliente 7"));
    // A new code is read from the first six characters of the field.
    EXPECT_EQ(clientes.Grabar(ficha(QStringLiteral(" 1234567")), nueva()).idCliente, 12345);
}

TEST_F(TablaClientesTest, AnEditWritesTheRowItFindsAgainAndLeavesTheOtherColumns)
{
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, \"NúmMovil\", Papel) "
                                       "VALUES (8, 'Viejo', '600111222', -1)"));
    billing::VersionFila version = clientes.Version(8);
    // Filled from the row the version holds, so that the fields not edited here are saved as they
    // were read.
    FichaCliente f = FichaCliente::DeFila(*version.Fila());
    f.nombre = QStringLiteral("Nuevo ");
    ASSERT_EQ(clientes.Grabar(f, version).resultado, Resultado::Grabado);
    EXPECT_EQ(columnas(8, QStringLiteral("nombre, \"NúmMovil\", Papel")), QStringLiteral("Nuevo|600111222|-1"));
    // After a save the version holds the row as written, trimmed name included, and can serve the
    // next save.
    EXPECT_EQ(version.Fila()->text("nombre"), QStringLiteral("Nuevo"));

    // Another seat changed the client since it was read: nothing is written.
    BdPrincipal.execute(QStringLiteral("UPDATE CLIENTES SET Provincia = 'Huesca' WHERE IdCliente = 8"));
    f.nombre = QStringLiteral("Tercero");
    // The other seat changed Provincia and this save changes the name, yet it is refused: a
    // difference in a column this seat did not edit is enough.
    EXPECT_EQ(clientes.Grabar(f, version).resultado, Resultado::Cambiado);
    EXPECT_EQ(columnas(8, QStringLiteral("nombre, Provincia")), QStringLiteral("Nuevo|Huesca"));

    // Another user deleted the client meanwhile: nothing is written, the failure is told.
    BdPrincipal.execute(QStringLiteral("DELETE FROM CLIENTES WHERE IdCliente = 8"));
    // A missing row is raised as an error and not returned as a Resultado. The depth checked below
    // shows that no transaction stays open after it.
    EXPECT_EQ(test::errorNumber([&] { clientes.Grabar(f, version); }), db::Error::NoCurrentRow);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLIENTES")), QStringLiteral("0"));
    EXPECT_EQ(BdPrincipal.transactionDepth(), 0);
}

// Every table a client has rows in, with its rows of the deleted client (5) and of another (6);
// the invoices of each year are the other client's only.
class BorradoCliente : public TablaClientesTest {
protected:
    std::vector<std::pair<QString, QString>> tablas; // all that hold rows of both clients

    void SetUp() override
    {
        TablaClientesTest::SetUp();
        // The list comes from TablaClientes itself, so a table added there is filled and checked
        // here too.
        for (const auto &t : TablaClientes::TablasDelCliente())
            tablas.emplace_back(t.tabla, t.columna);
        // The delivery notes of each year join the tables with rows of both clients. The invoices
        // are inserted for client 6 alone, because one invoice of client 5 would stop the
        // deletion.
        for (int anio = 2020; anio <= 2026; ++anio) {
            tablas.emplace_back(QStringLiteral("ALBARANES%1").arg(anio), QStringLiteral("IdCliente"));
            BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS%1 (IdCliente) VALUES (6)").arg(anio));
        }
        for (const auto &[tabla, columna] : tablas)
            for (int id : {5, 6})
                BdPrincipal.execute(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(tabla, columna), {id});
        // The number is an invoice's but equals the id of the deleted client, so a deletion that
        // took one for the other would remove this row.
        BdPrincipal.execute(QStringLiteral("INSERT INTO ESTADOFACTURAS2026 (IdFactura) VALUES (5)"));
    }
};

TEST_F(BorradoCliente, TheClientsRowsGoInEveryTableAndTheSixYearsButTheSeventhStays)
{
    // Working year 2026 reaches back to 2021, six years in all, so the row in ALBARANES2020 has to
    // remain.
    EXPECT_TRUE(clientes.Eliminar(5, 2026));
    for (const auto &[tabla, columna] : tablas) {
        const bool septimo = tabla.endsWith(QLatin1String("2020"));
        EXPECT_EQ(filas(tabla, columna, 5), septimo ? 1 : 0) << tabla.toStdString();
        EXPECT_EQ(filas(tabla, columna, 6), 1) << tabla.toStdString();
    }
    for (int anio = 2020; anio <= 2026; ++anio)
        EXPECT_EQ(filas(QStringLiteral("FACTURAS%1").arg(anio), QStringLiteral("IdCliente"), 6), 1) << anio;
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM ESTADOFACTURAS2026")), QStringLiteral("1"));
}

// Issued invoices are kept: an invoice in any year's table, the working year's or one long
// before the seven years the schema keeps, and the client is not deleted.
TEST_F(BorradoCliente, AClientWithAnInvoiceInAnyYearIsKeptWithEveryRow)
{
    BdPrincipal.execute(QStringLiteral("CREATE TABLE FACTURAS2011 (IdFactura INTEGER, IdCliente INTEGER)"));
    // SQLite ignores case in table names, so "Facturas2026" is the FACTURAS2026 table that SetUp
    // filled.
    for (const char *tabla : {"FACTURAS2011", "FACTURAS2020", "Facturas2026"}) {
        SCOPED_TRACE(tabla);
        BdPrincipal.execute(QStringLiteral("INSERT INTO %1 (IdFactura, IdCliente) VALUES (77, 5)").arg(QLatin1String(tabla)));
        // The whole database as text: the comparison after the refusal covers every table, not
        // just those listed in `tablas`.
        const QString antes = sqlite(QStringLiteral(".dump"));
        EXPECT_TRUE(clientes.TieneFacturas(5));
        EXPECT_FALSE(clientes.Eliminar(5, 2026));
        EXPECT_EQ(sqlite(QStringLiteral(".dump")), antes);
        EXPECT_EQ(BdPrincipal.transactionDepth(), 0);
        // Removed so that the next table alone causes the refusal and, after the loop, client 5
        // can be deleted.
        BdPrincipal.execute(QStringLiteral("DELETE FROM %1 WHERE IdFactura = 77").arg(QLatin1String(tabla)));
    }
    EXPECT_FALSE(clientes.TieneFacturas(5));
    EXPECT_TRUE(clientes.Eliminar(5, 2026));
}

TEST_F(BorradoCliente, AFailingStatementLeavesEveryRow)
{
    // The failure comes in one of the middle years, so rows deleted before it must come back: the
    // deletion is a single transaction.
    test::hacerFallar(BdPrincipal, QStringLiteral("ALBARANES2023"), QStringLiteral("DELETE"), QStringLiteral("fila bloqueada"));
    QString descripcion;
    EXPECT_NE(test::errorNumber([&] { clientes.Eliminar(5, 2026); }, &descripcion), 0);
    EXPECT_TRUE(descripcion.contains(QStringLiteral("fila bloqueada"))) << descripcion.toStdString();
    for (const auto &[tabla, columna] : tablas)
        EXPECT_EQ(filas(tabla, columna, 5), 1) << tabla.toStdString();
    EXPECT_EQ(BdPrincipal.transactionDepth(), 0);
}

} // namespace
