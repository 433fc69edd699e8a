// A client's invoice note: read from the client's first row, written into it or into a new
// row, and the text the notes window stores.
#include "tests/billing/clients/baseclientes.h"

#include "billing/clients/notasfactura.h"

#include <gtest/gtest.h>

namespace {

using billing::NotasFactura;

class Notas : public test::BaseClientes {
protected:
    NotasFactura notas{billing::BdPrincipal};
};

TEST_F(Notas, AClientWithoutARowHasNoNoteAndItsFirstSaveAddsOneRow)
{
    EXPECT_EQ(notas.Leer(5), std::nullopt);
    notas.Grabar(5, QString());
    EXPECT_EQ(notas.Leer(5), std::optional<QString>(QString()));
    notas.Grabar(5, QStringLiteral("Línea 1\nLínea 2  "));
    notas.Grabar(5, QStringLiteral("Línea 1\nLínea 2  "));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) || '|' || MAX(Nota) || '|' FROM NOTASFACTURA WHERE IdCliente = 5")),
              QStringLiteral("1|Línea 1\nLínea 2  |"));
}

TEST_F(Notas, TheFirstRowOfTheClientIsReadAndWrittenAndOtherRowsAreLeftAlone)
{
    sqlite(QStringLiteral("INSERT INTO NOTASFACTURA (Id, IdCliente, Nota) VALUES (3, 9, 'otra'), (4, 5, NULL), "
                          "(8, 5, 'segunda')"));
    EXPECT_EQ(notas.Leer(5), std::optional<QString>(QString())) << "a null note reads as empty";
    notas.Grabar(5, QStringLiteral("primera"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT GROUP_CONCAT(Id || '=' || IdCliente || ':' || Nota, ' ') FROM "
                                    "(SELECT * FROM NOTASFACTURA ORDER BY Id) AS n")),
              QStringLiteral("3=9:otra 4=5:primera 8=5:segunda"));
}

TEST(TextoDeVentana, EndsInOneBlankHoweverManyItHad)
{
    const struct {
        const char *texto, *guardado;
    } casos[] = {{"", " "}, {"nota", "nota "}, {"nota ", "nota "}, {"nota   ", "nota "},
                 {"  nota", "  nota "}, {"línea\n", "línea\n "}, {"línea\n ", "línea\n "}};
    for (const auto &c : casos)
        EXPECT_EQ(NotasFactura::TextoDeVentana(QString::fromUtf8(c.texto)), QString::fromUtf8(c.guardado)) << c.texto;
}

} // namespace
