// A client's obligations on a real database, read back with its engine's tool: the joined
// list, the note rule and the refusals of the save.
#include "billing/cases/obligacionescliente.h"

#include "billing/data/programvalues.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// A save as the detail makes it, over the row read just before (or a new one).
billing::ObligacionesCliente::Guardado guardar(bool nueva, qint64 id, const billing::DatosObligacionCliente &d)
{
    // Reads the version just before saving, so a change by another seat goes unseen here; the test
    // for that case takes its version earlier.
    billing::VersionFila version =
        nueva ? billing::ObligacionesCliente::Nueva() : billing::ObligacionesCliente::Version(id);
    return billing::ObligacionesCliente::Guardar(version, d);
}

using billing::BdPrincipal;
using billing::DatosObligacionCliente;
using billing::ObligacionesCliente;
using R = billing::ObligacionesCliente::Resultado;

// Client 12, obligations 7 and 8 and the accrual codes T and A are in place before each test, as
// the joined list needs all three tables. Saves go through the global BdPrincipal and the checks
// through the engine's tool.
class Obligaciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(base.ruta(), {"CLIENTES", "OBLIGACIONES", "CLIOBLIGACIONES", "DEVENGOS"});
        ruta = billing::RutaBaseDatos;
        // The descriptions are inserted with their closing blank, in the form the catalogue stores
        // them.
        BdPrincipal.executeScript(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre) VALUES (12, 'Cliente 12');"
            "INSERT INTO OBLIGACIONES (IdObligacion, Descripcion) VALUES (7, 'IVA trimestral '), (8, 'Renta ');"
            "INSERT INTO DEVENGOS (Clave, Texto) VALUES ('T', 'Trimestral'), ('A', 'Anual');"));
    }
    // The global connection would otherwise stay open while the fixture's database and folder are
    // destroyed.
    void TearDown() override { BdPrincipal.close(); }
    // Trims the result as a whole, so a closing blank is visible only when the query puts the
    // value between brackets.
    QString sqlite(const QString &select) const
    {
        return QString::fromUtf8(test::leerBase(ruta, select)).trimmed();
    }

    test::TempProgramDir dir;
    test::BaseVacia base{test::motorDeLasPruebas(), dir.path(), QStringLiteral("Tarvelo.mdb")};
    QString ruta;
};

// A missing obligation may be no value or 0, and a blank accrual code counts as missing like an
// empty one. 32768 is one above what the 16-bit column holds and is refused before it is written.
// Just the last case passes every check.
TEST_F(Obligaciones, ASaveNamesAnObligationAndAnAccrualCodeThatFit)
{
    const struct {
        std::optional<qint64> obligacion;
        const char *devengo;
        R resultado;
    } casos[] = {
        {std::nullopt, "T", R::FaltaObligacion}, {0, "T", R::FaltaObligacion}, {7, " ", R::FaltaDevengo},
        {std::nullopt, "", R::FaltanAmbos},       {32768, "T", R::CodigoFueraDeRango},
        {7, "T", R::Guardada},
    };
    for (const auto &c : casos) {
        const DatosObligacionCliente d{12, c.obligacion, QString::fromUtf8(c.devengo), QStringLiteral("nota")};
        const auto r = guardar(true, 0, d);
        EXPECT_EQ(r.resultado, c.resultado) << c.obligacion.value_or(-1) << ' ' << c.devengo;
        if (r.resultado != R::Guardada) {
            // Each refusal has a text that can be shown to the user.
            EXPECT_FALSE(ObligacionesCliente::Motivo(r.resultado, d).isEmpty());
        }
    }
    // The query has no condition, so its single line also proves that the five refused saves left
    // no row.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente, IdObligacion, Devengo, '[' || Nota || ']' FROM CLIOBLIGACIONES")),
              QStringLiteral("12|7|T|[nota ]"));
    // The message takes the number from the data passed with it, here 40000, and not from anything
    // stored.
    EXPECT_EQ(ObligacionesCliente::Motivo(R::CodigoFueraDeRango, {12, 40000, "T", ""}),
              QStringLiteral("El código de obligación 40000 es mayor que 32767: no puede asignarse a un cliente."));
}

TEST_F(Obligaciones, NotesAreStoredTrimmedCutToFiftyNineAndABlank)
{
    const struct {
        QString nota, guardada;
    } casos[] = {
        {QString(80, u'n'), QString(59, u'n') + u' '},
        {QStringLiteral("    "), QStringLiteral(" ")},
        {QStringLiteral("  cada trimestre "), QStringLiteral("cada trimestre ")},
    };
    // All three saves use the same client, obligation and accrual code and all are accepted: the
    // pair need not be unique, and each row is found by its own key.
    for (const auto &c : casos) {
        const auto r = guardar(true, 0, {12, 7, QStringLiteral("T"), c.nota});
        ASSERT_EQ(r.resultado, R::Guardada);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Nota || ']' FROM CLIOBLIGACIONES WHERE IdCliObligacion = %1")
                             .arg(r.idCliObligacion)),
                  u'[' + c.guardada + u']');
    }
}

// The list is a join over clients, catalogue and accrual codes, so each row carries the client's
// name and both texts beside its codes. A row whose obligation has left the catalogue finds no
// partner and drops out, without being deleted.
TEST_F(Obligaciones, TheListJoinsTheCatalogueAndTheAccrualCodes)
{
    const auto a = guardar(true, 0, {12, 7, QStringLiteral("T"), QString()});
    const auto b = guardar(true, 0, {12, 8, QStringLiteral("A"), QString()});
    guardar(true, 0, {13, 8, QStringLiteral("A"), QString()}); // another client
    auto lista = ObligacionesCliente::DeCliente(12);
    ASSERT_EQ(lista.size(), 2u);
    // The description comes with its closing blank as stored; the list does not trim it.
    EXPECT_EQ(lista[0].descripcion, QStringLiteral("IVA trimestral "));
    EXPECT_EQ(lista[0].texto, QStringLiteral("Trimestral"));
    EXPECT_EQ(lista[0].nombre, QStringLiteral("Cliente 12"));
    // A catalogue deletion hides the rows that use it; they stay in the table.
    BdPrincipal.execute(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = 7"));
    lista = ObligacionesCliente::DeCliente(12);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].idCliObligacion, b.idCliObligacion);
    // Reading a single row goes by the same rule as the list: the row exists, yet it is not found
    // once its obligation is gone.
    EXPECT_FALSE(ObligacionesCliente::Leer(a.idCliObligacion));
    // Both rows of client 12 are counted, the hidden one too; the row of client 13 is left out by
    // the condition.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIOBLIGACIONES WHERE IdCliente = 12")), QStringLiteral("2"));
}

TEST_F(Obligaciones, ARowDeletedMeanwhileIsNotWrittenAgain)
{
    const auto a = guardar(true, 0, {12, 7, QStringLiteral("T"), QString()});
    ObligacionesCliente::Eliminar(a.idCliObligacion);
    // The version is read here after the deletion, so it already finds no row. The save must
    // answer NoExiste and must not take the missing row for a new one.
    EXPECT_EQ(guardar(false, a.idCliObligacion, {12, 8, QStringLiteral("A"), QString()}).resultado,
              R::NoExiste);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIOBLIGACIONES")), QStringLiteral("0"));
}

TEST_F(Obligaciones, ARowChangedByAnotherSeatIsNotWrittenOver)
{
    const auto a = guardar(true, 0, {12, 7, QStringLiteral("T"), QStringLiteral("mía")});
    // Taken before the foreign change; it is what the save compares with the row to notice that
    // change.
    billing::VersionFila version = ObligacionesCliente::Version(a.idCliObligacion);
    sqlite(QStringLiteral("UPDATE CLIOBLIGACIONES SET Nota = 'suya '"));
    EXPECT_EQ(ObligacionesCliente::Guardar(version, {12, 8, QStringLiteral("A"), QString()}).resultado, R::Cambiada);
    // The refused save would have changed obligation, accrual code and note. All three are as the
    // other seat left them, so no part of it was written.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdObligacion, Devengo, Nota FROM CLIOBLIGACIONES")), QStringLiteral("7|T|suya"));
}

} // namespace
