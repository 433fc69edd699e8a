// A client's invoice note: read from the client's first row, written into it or into a new
// row, and the text the notes window stores.
#include "tests/billing/clients/baseclientes.h"

#include "billing/clients/notasfactura.h"

#include <gtest/gtest.h>

namespace {

using billing::EstadoGrabacion;
using billing::NotasFactura;

// The test class keeps one NotasFactura over BdPrincipal; what it stored is checked by reading the
// table with sqlite(), not through the object itself.
class Notas : public test::BaseClientes {
protected:
    NotasFactura notas{billing::BdPrincipal};
};

TEST_F(Notas, AClientWithoutARowHasNoNoteAndItsFirstSaveAddsOneRow)
{
    // Taken while the client has no row. The same version serves the three saves below, so Grabar
    // has to bring it up to date each time: a stale one would give Cambiada on the second save.
    billing::VersionFila version = notas.Version(5);
    EXPECT_EQ(notas.Leer(5), std::nullopt);
    // Saving an empty text still adds the row, so Leer goes from no value to an empty string.
    EXPECT_EQ(notas.Grabar(5, QString(), version), EstadoGrabacion::Grabada);
    EXPECT_EQ(notas.Leer(5), std::optional<QString>(QString()));
    EXPECT_EQ(notas.Grabar(5, QStringLiteral("Línea 1\nLínea 2  "), version), EstadoGrabacion::Grabada);
    EXPECT_EQ(notas.Grabar(5, QStringLiteral("Línea 1\nLínea 2  "), version), EstadoGrabacion::Grabada);
    // The closing '|' makes the two blanks at the end of the note visible: the note is stored
    // untrimmed.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) || '|' || MAX(Nota) || '|' FROM NOTASFACTURA WHERE IdCliente = 5")),
              QStringLiteral("1|Línea 1\nLínea 2  |"));
}

TEST_F(Notas, TheFirstRowOfTheClientIsReadAndWrittenAndOtherRowsAreLeftAlone)
{
    // Row 4 is the first of client 5. Row 3 belongs to another client and row 8 is a second row of
    // client 5, so both must come out unchanged.
    sqlite(QStringLiteral("INSERT INTO NOTASFACTURA (Id, IdCliente, Nota) VALUES (3, 9, 'otra'), (4, 5, NULL), "
                          "(8, 5, 'segunda')"));
    billing::VersionFila version = notas.Version(5);
    EXPECT_EQ(notas.Leer(5), std::optional<QString>(QString())) << "a null note reads as empty";
    EXPECT_EQ(notas.Grabar(5, QStringLiteral("primera"), version), EstadoGrabacion::Grabada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT GROUP_CONCAT(Id || '=' || IdCliente || ':' || Nota, ' ') FROM "
                                    "(SELECT * FROM NOTASFACTURA ORDER BY Id) AS n")),
              QStringLiteral("3=9:otra 4=5:primera 8=5:segunda"));
}

TEST_F(Notas, ANoteStoredByAnotherSeatSinceItWasReadIsNotWrittenOver)
{
    const struct {
        const char *antes; // the client's rows when this seat reads the note
        const char *otro;  // what another seat stores before this seat saves
        EstadoGrabacion estado;
        // All the notes of the client joined by commas, so a save that added a row beside the
        // other seat's would show as "suya,mía".
        const char *despues;
    } casos[] = {
        {"", "", EstadoGrabacion::Grabada, "mía"},
        {"", "INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (5, 'suya')", EstadoGrabacion::Cambiada, "suya"},
        {"INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (5, 'vieja')", "UPDATE NOTASFACTURA SET Nota = 'suya'",
         EstadoGrabacion::Cambiada, "suya"},
        // Rows gone since (the client's note deleted elsewhere): the note goes into a new row.
        {"INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (5, 'vieja')", "DELETE FROM NOTASFACTURA",
         EstadoGrabacion::Grabada, "mía"},
    };
    for (const auto &c : casos) {
        sqlite(QStringLiteral("DELETE FROM NOTASFACTURA"));
        if (*c.antes)
            sqlite(QString::fromUtf8(c.antes));
        // The version has to be taken between the two statements: it holds what this seat saw, and
        // Grabar compares the table with it.
        billing::VersionFila version = notas.Version(5);
        if (*c.otro)
            sqlite(QString::fromUtf8(c.otro));
        EXPECT_EQ(notas.Grabar(5, QStringLiteral("mía"), version), c.estado) << c.otro;
        EXPECT_EQ(sqlite(QStringLiteral("SELECT GROUP_CONCAT(Nota) FROM NOTASFACTURA WHERE IdCliente = 5")),
                  QString::fromUtf8(c.despues))
            << c.otro;
    }
}

TEST(TextoDeVentana, EndsInOneBlankHoweverManyItHad)
{
    // Just the blanks at the end are brought to one. Leading blanks stay, and a line break is not
    // a blank: "línea\n" keeps it and gets a blank after it.
    const struct {
        const char *texto, *guardado;
    } casos[] = {{"", " "}, {"nota", "nota "}, {"nota ", "nota "}, {"nota   ", "nota "},
                 {"  nota", "  nota "}, {"línea\n", "línea\n "}, {"línea\n ", "línea\n "}};
    for (const auto &c : casos)
        EXPECT_EQ(NotasFactura::TextoDeVentana(QString::fromUtf8(c.texto)), QString::fromUtf8(c.guardado)) << c.texto;
}

} // namespace
