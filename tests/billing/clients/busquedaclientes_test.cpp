/*
 * Checks the client search against a small table whose rows each test one rule: matches by code,
 * name or group, ceased clients, blank and missing names. The fixture fills CLIENTES in mixed
 * order, and the tests call Buscar directly and compare the rows it returns, which must come by
 * ascending code. The flag soloEnAlta leaves out clients with a Cese date, and hayClientes tells
 * an empty mode from a search that found nothing.
 */
#include "billing/clients/busquedaclientes.h"

#include "billing/data/programvalues.h"
#include "tests/billing/clients/baseclientes.h"

#include <QStringList>
#include <gtest/gtest.h>

using billing::BdPrincipal;
using billing::BusquedaClientes;

namespace {

class BusquedaClientesTest : public test::BaseClientes {
protected:
    void SetUp() override
    {
        test::BaseClientes::SetUp();
        // For "12", client 7 matches by name, 8 by group and 12, 120, 1200 and 12345 by code,
        // while 102 must not match.
        BdPrincipal.execute(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre, Grupo, Cese) VALUES "
            "(12, 'Pepe Martín', NULL, NULL), (120, 'Ana', ' ', NULL), (1200, '  ÑANDÚ SL  ', NULL, NULL), "
            "(12345, 'Luis', NULL, NULL), (102, 'Otro', 'NORTE', NULL), (7, 'Taller 12 SL', NULL, NULL), "
            "(8, 'Berta', 'zona 12', NULL), (9, 'Cerrado 12', NULL, '2020-05-01'), (10, NULL, NULL, NULL)"));
    }
    QStringList codigos(bool soloEnAlta, const QString &texto)
    {
        QStringList c;
        for (const billing::ClienteEnLista &f : BusquedaClientes::Buscar(BdPrincipal, soloEnAlta, texto).filas)
            c << f.codigo;
        return c;
    }
};

// A text of blanks counts as no filter, outer blanks are dropped, and case is ignored for Ñ and Ú
// too.
TEST_F(BusquedaClientesTest, TheSearchFindsCodesNamesAndGroupsInMemory)
{
    const struct {
        const char *texto;
        bool soloEnAlta;
        QStringList codigos;
    } casos[] = {
        {"12", false, {"000007", "000008", "000009", "000012", "000120", "001200", "012345"}},
        {"12", true, {"000007", "000008", "000012", "000120", "001200", "012345"}},
        {"   ", false, {"000007", "000008", "000009", "000010", "000012", "000102", "000120", "001200", "012345"}},
        {"pepe", true, {"000012"}},
        {"ñandú", true, {"001200"}},
        {" norte ", true, {"000102"}},
        {"ZONA", true, {"000008"}},
        {"nadie", true, {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(codigos(c.soloEnAlta, QString::fromUtf8(c.texto)), c.codigos) << c.texto << " " << c.soloEnAlta;
}

TEST_F(BusquedaClientesTest, RowsShowTheNameWithABlankAndMarkTheCeasedClients)
{
    const auto r = BusquedaClientes::Buscar(BdPrincipal, false, QString());
    ASSERT_TRUE(r.hayClientes);
    ASSERT_EQ(r.filas.size(), 9u);
    // Rows are picked by position in code order: 2 is client 9, 3 is client 10 with a null name,
    // and 7 is client 1200.
    EXPECT_EQ(r.filas[2].idCliente, 9);
    EXPECT_EQ(r.filas[2].nombre, QStringLiteral("Cerrado 12 "));
    EXPECT_TRUE(r.filas[2].cesado);
    EXPECT_EQ(r.filas[3].nombre, QStringLiteral(" ")); // no name
    EXPECT_EQ(r.filas[7].nombre, QStringLiteral("ÑANDÚ SL "));
    EXPECT_FALSE(r.filas[7].cesado);
    EXPECT_EQ(BusquedaClientes::Titulo(true, 6), QStringLiteral("Lista de clientes en alta (6)"));
    EXPECT_EQ(BusquedaClientes::Titulo(false, 0), QStringLiteral("Lista de clientes  (0)"));
}

TEST_F(BusquedaClientesTest, AModeWithoutClientsIsToldApartFromASearchWithoutMatches)
{
    EXPECT_TRUE(BusquedaClientes::Buscar(BdPrincipal, true, QStringLiteral("nadie")).hayClientes);
    // With every client ceased, the active mode is empty even without a search text, yet the full
    // mode still has clients.
    BdPrincipal.execute(QStringLiteral("UPDATE CLIENTES SET Cese = '2021-01-01'"));
    const auto r = BusquedaClientes::Buscar(BdPrincipal, true, QString());
    EXPECT_FALSE(r.hayClientes);
    EXPECT_TRUE(r.filas.empty());
    EXPECT_TRUE(BusquedaClientes::Buscar(BdPrincipal, false, QString()).hayClientes);
}

} // namespace
