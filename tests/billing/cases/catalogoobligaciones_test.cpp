// The obligations catalogue's storage on a real database, read back with its engine's tool.
#include "billing/cases/catalogoobligaciones.h"

#include "billing/data/programvalues.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// A save as the detail makes it, over the row read just before (or a new one): the stored
// code, or none when nothing was stored.
std::optional<std::int64_t> guardar(bool nuevo, std::int64_t id, const QString &texto)
{
    // The version is read immediately before the save, so this helper cannot show a conflict with
    // another seat. A test about conflicts has to take the version itself and change the row in
    // between.
    billing::VersionFila version =
        nuevo ? billing::CatalogoObligaciones::Nueva() : billing::CatalogoObligaciones::Version(id);
    const auto g = billing::CatalogoObligaciones::Guardar(version, texto);
    // Every outcome other than Grabada, whether the row is missing or was changed, becomes nullopt
    // here.
    return g.estado == billing::EstadoGrabacion::Grabada ? std::optional(g.id) : std::nullopt;
}

using billing::BdPrincipal;
using billing::CatalogoObligaciones;

// Each test gets a fresh database holding just the catalogue and the client obligations. The code
// under test writes through the global BdPrincipal, while the checks read the same file with the
// engine's own tool.
class Catalogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(base.ruta(), {"OBLIGACIONES", "CLIOBLIGACIONES"});
        ruta = billing::RutaBaseDatos;
    }
    // BdPrincipal is global and outlives the fixture, so it is closed before the members holding
    // the database and its folder are destroyed.
    void TearDown() override { BdPrincipal.close(); }

    // The trim removes the line end of the tool's output but also any blanks at the ends of the
    // value. Tests that care about the closing blank therefore select the text between square
    // brackets.
    QString sqlite(const QString &select) const
    {
        return QString::fromUtf8(test::leerBase(ruta, select)).trimmed();
    }

    test::TempProgramDir dir;
    // Must stay below `dir`: members are initialised in the order of declaration, and this one
    // uses the folder's path.
    test::BaseVacia base{test::motorDeLasPruebas(), dir.path(), QStringLiteral("Tarvelo.mdb")};
    QString ruta;
};

TEST_F(Catalogo, DescriptionsAreStoredTrimmedCutToFiftyNineAndFollowedByOneBlank)
{
    const QString setenta = QString(70, u'x');
    const struct {
        QString escrito, guardado;
    } casos[] = {
        {QString(), QStringLiteral(" ")},
        {QStringLiteral("   "), QStringLiteral(" ")},
        {setenta, QString(59, u'x') + u' '},
        {QStringLiteral("  Declaración trimestral de IVA  "), QStringLiteral("Declaración trimestral de IVA ")},
    };
    // The table starts empty, so the first code must be 1 and the four cases get codes 1 to 4.
    std::int64_t anterior = 0;
    for (const auto &c : casos) {
        const auto id = guardar(true, 0, c.escrito);
        ASSERT_TRUE(id);
        EXPECT_EQ(*id, anterior + 1) << "the next counter";
        anterior = *id;
        EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Descripcion || ']' FROM OBLIGACIONES WHERE IdObligacion = %1").arg(*id)),
                  u'[' + c.guardado + u']');
    }
    // Saving a stored description again never makes it longer.
    for (int i = 0; i < 3; ++i) {
        // Code 4 is the last case above. Its stored text already ends in the blank, so the save
        // has to trim it before adding one again; otherwise each pass would make it one character
        // longer.
        const QString leida = *CatalogoObligaciones::Descripcion(4);
        EXPECT_EQ(guardar(false, 4, leida), std::optional<std::int64_t>(4));
    }
    EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Descripcion || ']' FROM OBLIGACIONES WHERE IdObligacion = 4")),
              QStringLiteral("[Declaración trimestral de IVA ]"));
    // 59 kept characters and the blank make 60, reached by the case of 70 letters.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT MAX(LENGTH(Descripcion)) FROM OBLIGACIONES")), QStringLiteral("60"));
}

TEST_F(Catalogo, ACodeNotInTheTableIsRefusedAndNothingIsStored)
{
    ASSERT_TRUE(guardar(true, 0, QStringLiteral("Renta")));
    // Neither 9 nor 0 is a stored code. With `nuevo` false a missing row must not turn into an
    // insert, not even for 0.
    EXPECT_EQ(guardar(false, 9, QStringLiteral("Otra")), std::nullopt);
    EXPECT_EQ(guardar(false, 0, QStringLiteral("Otra")), std::nullopt);
    // Count and texts in one value: a single row that still reads "Renta " shows that nothing was
    // added and nothing was overwritten.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) || ':' || GROUP_CONCAT('[' || Descripcion || ']') FROM OBLIGACIONES")),
              QStringLiteral("1:[Renta ]"));
    EXPECT_EQ(CatalogoObligaciones::Descripcion(9), std::nullopt);
}

TEST_F(Catalogo, AnObligationChangedByAnotherSeatIsNotWrittenOver)
{
    const auto id = guardar(true, 0, QStringLiteral("Renta"));
    ASSERT_TRUE(id);
    billing::VersionFila version = CatalogoObligaciones::Version(*id);
    // Runs through the engine's tool and not through BdPrincipal, so it stands for another seat
    // writing after `version` was taken.
    sqlite(QStringLiteral("UPDATE OBLIGACIONES SET Descripcion = 'Sociedades '"));
    EXPECT_EQ(CatalogoObligaciones::Guardar(version, QStringLiteral("Renta anual")).estado,
              billing::EstadoGrabacion::Cambiada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM OBLIGACIONES")), QStringLiteral("Sociedades"));
}

TEST_F(Catalogo, DeletingAnObligationLeavesTheClientObligationsThatUseIt)
{
    const auto id = guardar(true, 0, QStringLiteral("Renta"));
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) "
                                       "VALUES (12, ?, 'A', 'anual ')"),
                        {*id});
    // The deletion touches the catalogue only. The client's row keeps a code that no longer has a
    // description, and client 12 still shows it in the table.
    CatalogoObligaciones::Eliminar(*id);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM OBLIGACIONES")), QStringLiteral("0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente || ':' || IdObligacion FROM CLIOBLIGACIONES")),
              QStringLiteral("12:%1").arg(*id));
}

TEST(CodigoObligacion, SixDigitsAndBack)
{
    EXPECT_EQ(CatalogoObligaciones::Codigo(7), QStringLiteral("000007"));
    // Six digits is a minimum width: shorter codes are filled with zeros, longer ones are not cut.
    EXPECT_EQ(CatalogoObligaciones::Codigo(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(CatalogoObligaciones::ClaveDeCodigo(QStringLiteral("000007")), std::optional<std::int64_t>(7));
    // The text must be a number as a whole; a leading digit is not enough to get a key.
    EXPECT_EQ(CatalogoObligaciones::ClaveDeCodigo(QStringLiteral("7 OR 1=1")), std::nullopt);
}

} // namespace
