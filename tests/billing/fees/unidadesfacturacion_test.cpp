// The unit counts over a real SQLite file: the search test, the client's link codes, the
// refused values (nothing written), and a save or delete of a row that is gone.
#include "billing/fees/unidadesfacturacion.h"

#include "tests/billing/fees/basehonorarios.h"

namespace {

using billing::DatosUnidad;
using billing::Unidad;
using U = billing::UnidadesFacturacion;

class Unidades : public test::BaseHonorarios {
protected:
    Unidades() : BaseHonorarios({"UNIDADES"}) {}
    QString filas() const
    {
        // The ID is part of the row, so a test can tell a row changed in place from one deleted
        // and inserted again.
        return sqlite(QStringLiteral("SELECT ID || '|' || CLAVE || '|' || PERIODOYYYYMM || '|' || EMPRESAZVK || '|' "
                                     "|| UNIDADES FROM UNIDADES ORDER BY ID"));
    }
};

TEST(UnidadesBusqueda, TheSearchLooksInKeyPeriodLinkCodeAndSpanishUnits)
{
    const Unidad fila{1, QStringLiteral("ActAut"), QStringLiteral("202401"), QStringLiteral("000042"), 12.5};
    const Unidad corta{2, QStringLiteral("NOM"), QStringLiteral("12"), QStringLiteral("a7"), 3};
    // This row has no units at all, which is different from zero: a search for "0" must not find
    // it, and its text is empty.
    const Unidad vacia{3, QString(), QString(), QString(), {}};
    // An empty search matches every row. Letters match without regard to case, and a part of a
    // value is enough. Units are searched as displayed, so "12,5" finds the row and "12.5" does
    // not. "000012" finds the row whose period is stored as "12": the leading zeros do not prevent
    // the match.
    const struct {
        const Unidad *u;
        const char *busqueda;
        bool coincide;
    } casos[] = {
        {&fila, "", true},      {&fila, "2024", true},   {&fila, "ACT", true},    {&fila, "12,5", true},
        {&fila, "12.5", false}, {&fila, "0042", true},   {&fila, "NOM", false},   {&corta, "000012", true},
        {&corta, "A7", true},   {&corta, "3", true},     {&vacia, "0", false},    {&vacia, "", true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(U::Coincide(*c.u, QString::fromUtf8(c.busqueda)), c.coincide) << c.u->id << " " << c.busqueda;
    EXPECT_EQ(U::TextoUnidades(fila), QStringLiteral("12,5"));
    EXPECT_EQ(U::TextoUnidades(vacia), QString());
}

TEST(UnidadesCliente, ARowIsTheClientsWhenItsCodeIsOneOfTheClientsCodes)
{
    // The list is split at the commas, the blanks are trimmed and the empty pieces from ",," are
    // dropped.
    const QStringList codigos = U::CodigosEnlace(QStringLiteral("000012, 000034,,"));
    EXPECT_EQ(codigos, QStringList({"000012", "000034"}));
    // The whole code has to match once trimmed. "0001" is only a beginning, "34" is not filled up
    // with zeros, and a row naming both codes belongs to neither.
    const struct {
        const char *enlace;
        bool delCliente;
    } casos[] = {{"000012", true}, {"000034", true}, {" 000034 ", true}, {"0001", false},
                 {"34", false},    {"", false},      {"000012,000034", false}};
    for (const auto &c : casos)
        EXPECT_EQ(U::DelCliente(Unidad{1, {}, {}, QString::fromUtf8(c.enlace), 1}, codigos), c.delCliente) << c.enlace;
    // A row without a link code must not belong to a client without codes, although both are
    // empty.
    EXPECT_FALSE(U::DelCliente(Unidad{1, {}, {}, QString(), 1}, U::CodigosEnlace(QString())));
    // Codes are filled with zeros to six digits, the form in which the rows store them.
    EXPECT_EQ(U::EnlaceDeCodigo(42), QStringLiteral("000042"));
}

TEST_F(Unidades, RefusedValuesWriteNothing)
{
    // One fault per case, so the result names the rule that was broken. Units must be a plain
    // number to the last character: "12,5x" and the exponent form "1E+300" are refused. The period
    // has seven characters, the key eleven and the long link code 101.
    const struct {
        DatosUnidad datos;
        U::Resultado resultado;
    } casos[] = {
        {{"ACT", "202401", "000042", ""}, U::Resultado::UnidadesNoValidas},
        {{"ACT", "202401", "000042", "doce"}, U::Resultado::UnidadesNoValidas},
        {{"ACT", "202401", "000042", "12,5x"}, U::Resultado::UnidadesNoValidas},
        {{"ACT", "202401", "000042", "1E+300"}, U::Resultado::UnidadesNoValidas},
        {{"ACT", "2024011", "000042", "1"}, U::Resultado::PeriodoLargo},
        {{"ACTAUTONOMO", "202401", "000042", "1"}, U::Resultado::ClaveLarga},
        {{"ACT", "202401", "000012,000034", "1"}, U::Resultado::EnlaceConComa},
        {{"ACT", "202401", QString(101, u'1'), "1"}, U::Resultado::EnlaceLargo},
    };
    for (const auto &c : casos) {
        // A new version for each case makes every attempt an insert, so any row in the table at
        // the end would come from a value that should have been refused.
        billing::VersionFila nueva = U::Nueva();
        EXPECT_EQ(U::Grabar(c.datos, nueva).resultado, c.resultado) << c.datos.unidades.toStdString();
        EXPECT_FALSE(U::Motivo(c.resultado).isEmpty());
    }
    EXPECT_EQ(filas(), QString());
}

TEST_F(Unidades, ValuesAreStoredTrimmedWithTheSpanishNumber)
{
    billing::VersionFila version = U::Nueva();
    // The values are trimmed but the key keeps its small letters, where the file import stores
    // capitals. The five characters of "13-24" are accepted here as a period. "1.234,5" is read
    // with the point for thousands and stored as 1234.5.
    const auto nueva = U::Grabar({" act ", " 13-24 ", " 000042 ", " 1.234,5 "}, version);
    ASSERT_EQ(nueva.resultado, U::Resultado::Grabada);
    EXPECT_EQ(filas(), QStringLiteral("1|act|13-24|000042|1234.5"));
    // The same version object now stands for the row just inserted, so this save changes row 1
    // instead of adding a second one.
    ASSERT_EQ(U::Grabar({"ACTAUT", "202401", "000042", "2,5"}, version).resultado, U::Resultado::Grabada);
    EXPECT_EQ(filas(), QStringLiteral("1|ACTAUT|202401|000042|2.5"));
    const auto leida = U::Leer(nueva.id);
    // Leer gives an empty result for a missing row, so it is checked before it is dereferenced.
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->unidades, 2.5);
}

TEST_F(Unidades, ARowGoneMeanwhileIsNeitherWrittenAgainNorDeleted)
{
    billing::VersionFila version = U::Nueva();
    const qint64 id = U::Grabar({"ACT", "202401", "000042", "7"}, version).id;
    // Changed by another seat (the import of a month, say): not written over.
    datos(QStringLiteral("UPDATE UNIDADES SET UNIDADES = 9;"));
    // version still describes the row with 7 units, and the stored 9 no longer agrees with it, so
    // the save is refused.
    EXPECT_EQ(U::Grabar({"ACT", "202401", "000042", "8"}, version).resultado, U::Resultado::Cambiada);
    EXPECT_EQ(filas(), QStringLiteral("1|ACT|202401|000042|9"));
    datos(QStringLiteral("DELETE FROM UNIDADES;"));
    // A missing row has its own result, apart from a changed one, and the save must not insert it
    // again.
    EXPECT_EQ(U::Grabar({"ACT", "202401", "000042", "8"}, version).resultado, U::Resultado::NoExiste);
    // Deleting a row that is already gone reports false instead of raising an error.
    EXPECT_FALSE(U::Eliminar(id));
    EXPECT_FALSE(U::Leer(id));
    EXPECT_EQ(filas(), QString());
}

} // namespace
