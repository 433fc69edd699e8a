// A client's contacts as the contacts page writes them: the stored type of the type box's
// text, the name shown for a stored type, the texts' size and a contact gone meanwhile.
#include "tests/billing/clients/baseclientes.h"

#include "billing/clients/tablatelefonos.h"

#include <gtest/gtest.h>

namespace {

using billing::DatosContacto;
using billing::TablaTelefonos;
using Resultado = TablaTelefonos::Resultado;

class Telefonos : public test::BaseClientes {
protected:
    TablaTelefonos tabla{billing::BdPrincipal};
    billing::VersionFila version_;

    // The version of a new contact, for one save.
    billing::VersionFila &nuevo()
    {
        // Each save needs a new one, since the version passed to the save before may by then stand
        // for a stored contact.
        version_ = TablaTelefonos::Nuevo();
        return version_;
    }
};

// The text is trimmed before its first letter is taken, so "  fax" gives F. An empty or blank text
// gives a single blank, not an empty string. In the other direction a letter with no name of its
// own, such as X, is shown as it is.
TEST(TiposDeContacto, TheFirstLetterInCapitalsIsTheStoredTypeAndOtherTypesShowTheirLetter)
{
    const struct {
        const char *texto, *tipo;
    } tipos[] = {{"Teléfono", "T"}, {"FAX", "F"}, {"Fax", "F"}, {"E-mail", "E"},
                 {"e-mail", "E"},   {"  fax", "F"}, {"", " "},   {"   ", " "}};
    for (const auto &t : tipos)
        EXPECT_EQ(TablaTelefonos::TipoDeTexto(QString::fromUtf8(t.texto)), QString::fromUtf8(t.tipo)) << t.texto;

    const struct {
        const char *tipo, *nombre;
    } nombres[] = {{"T", "Teléfono"}, {"F", "FAX"}, {"E", "E-mail"}, {"X", "X"}, {"", ""}};
    for (const auto &n : nombres)
        EXPECT_EQ(TablaTelefonos::NombreTipo(QString::fromUtf8(n.tipo)), QString::fromUtf8(n.nombre)) << n.tipo;
}

// The length is measured after trimming: the last number comes with 2 + 50 + 2 = 54 characters and
// is accepted, while 51 without blanks is too long. Number and description have a result each, so
// the page can name the field.
TEST_F(Telefonos, TextsOverFiftyCharactersAreRefusedAndNothingIsWritten)
{
    const QString cincuenta(50, u'9');
    const QString cincuentaYUno(51, u'9');
    const struct {
        QString numero, descripcion;
        Resultado resultado;
    } casos[] = {
        {cincuentaYUno, QStringLiteral("Oficina"), Resultado::NumeroLargo},
        {QStringLiteral("91"), cincuentaYUno, Resultado::DescripcionLarga},
        {QStringLiteral("  ") + cincuenta + QStringLiteral("  "), cincuenta, Resultado::Grabado}, // blanks around go
    };
    for (const auto &c : casos) {
        sqlite(QStringLiteral("DELETE FROM CLITELEFONOS"));
        EXPECT_EQ(tabla.Grabar(5, {QStringLiteral("Teléfono"), c.numero, c.descripcion, false}, nuevo()),
                  c.resultado);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLITELEFONOS")),
                  c.resultado == Resultado::Grabado ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The loop empties the table before each case, so this reads the row of the last one. Equal
    // texts of length 50 show that the blanks were not stored.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Numero = Descripcion, length(Numero) FROM CLITELEFONOS")),
              QStringLiteral("1|50"));
}

TEST_F(Telefonos, AnEditOfAContactDeletedMeanwhileWritesNothing)
{
    // The values are, in order, the type's text, the number, the description and the tick stored
    // as the priority.
    ASSERT_EQ(tabla.Grabar(5, {QStringLiteral("FAX"), QStringLiteral("915"), {}, true}, nuevo()), Resultado::Grabado);
    const qint64 id = tabla.Lista(5).at(0).idTelefono;
    // Taken before the deletion, so the save below still believes in a row that is gone. It gets
    // NoExiste and must not add the contact again.
    billing::VersionFila version = tabla.Version(id);
    EXPECT_TRUE(tabla.Eliminar(id));
    EXPECT_FALSE(tabla.Eliminar(id));
    EXPECT_EQ(tabla.Grabar(5, {QStringLiteral("FAX"), QStringLiteral("916"), {}, false}, version), Resultado::NoExiste);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLITELEFONOS")), QStringLiteral("0"));
    EXPECT_FALSE(tabla.Fila(id).has_value());
}

TEST_F(Telefonos, NullColumnsReadAsEmptyAndZero)
{
    // IdEmpresa is the column that holds the client's id; IdTelefono is the contact's own.
    sqlite(QStringLiteral("INSERT INTO CLITELEFONOS (IdTelefono, IdEmpresa) VALUES (40, 5)"));
    const auto c = tabla.Fila(40);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->tipo, QString());
    EXPECT_EQ(c->numero, QString());
    EXPECT_EQ(c->descripcion, QString());
    EXPECT_EQ(c->prioridad, 0);
    EXPECT_TRUE(tabla.Lista(6).empty());
}

} // namespace
