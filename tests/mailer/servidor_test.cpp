// Corvessa reads the clients of a billing database on a server, as Brenovia does, and finds
// the invoices in the program folder, where Brenovia keeps them then.
#include "mailer/arranquecorvessa.h"
#include "mailer/avisosmasivos.h"
#include "mailer/filadocumento.h"
#include "mailer/valorescorvessa.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorpostgres.h"

#include <gtest/gtest.h>

using namespace mailer;

namespace {

// Checks that the invoice list and the mass notice list work when the billing clients live on a
// database server while the documents stay as files in the installation folder. Each test creates
// the database, inserts clients and contacts, and calls AbrirOrigen, which leaves the open source
// in the global Valores for the reading functions. Because Valores outlives a test, each one
// closes BDOrigen itself at the end.
TEST(CorvessaServidor, TheClientsOfAServerDatabaseGetTheirInvoices)
{
    test::InstalacionCorreo inst;
    test::BasePostgres base;
    db::Database bd = inst.baseFacturacion(base.direccion());
    inst.cliente(bd, 123, QStringLiteral("Gestoría Norte"),
                 {{QStringLiteral("uno@norte.es"), 0}, {QStringLiteral("dos@norte.es"), 1}, {QStringLiteral("tres@norte.es"), 1}});
    // The leading 000123 ties the file to client 123, and 20240131 puts it in the year 2024 and
    // month 1 asked for below.
    inst.documento(QStringLiteral("FacturasPorEmail/2024/000123_20240131_000045_P.PDF"), 3000);
    ASSERT_TRUE(AbrirOrigen());
    EXPECT_EQ(Valores.RutaOrigen, base.direccion());
    EXPECT_TRUE(Valores.BDOrigen.isServer());
    const std::vector<FilaDocumento> filas = LeerDocumentos({2024, 1, {}, Valores.tiposDocumento.value(0)});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].destinatario, QStringLiteral("00123 GESTORÍA NORTE"));
    EXPECT_EQ(filas[0].email, QStringLiteral("dos@norte.es")); // the first preferred contact
    // The locals are destroyed on return, base among them, so the global connection has to be
    // closed while its database still exists.
    Valores.BDOrigen.close();
}

TEST(CorvessaServidor, TheNoticesGoToTheActiveClientsOfAServerDatabase)
{
    test::InstalacionCorreo inst;
    test::BasePostgres base;
    db::Database bd = inst.baseFacturacion(base.direccion());
    inst.cliente(bd, 7, QStringLiteral("Zapata SL"), {{QStringLiteral("a@zapata.es"), 0}, {QStringLiteral("b@zapata.es"), 0}},
                 QStringLiteral("Norte"));
    inst.cliente(bd, 3, QStringLiteral("Alba CB"), {{QStringLiteral("uno@alba.es"), 0}, {QStringLiteral("dos@alba.es"), 1},
                                                   {QStringLiteral("tres@alba.es"), 1}});
    // Client 5 has a leaving date and client 9 only a contact of kind T, so neither is among the
    // two expected recipients.
    inst.cliente(bd, 5, QStringLiteral("Cesada SA"), {{QStringLiteral("c@cesada.es"), 1}}, {}, QStringLiteral("2024-06-30"));
    inst.cliente(bd, 9, QStringLiteral("Sin correo"), {{QStringLiteral("976000000"), 1, QStringLiteral("T")}});
    ASSERT_TRUE(AbrirOrigen());
    // The spaces are trimmed before matching: "Nor" is found in the group "Norte" of client 7,
    // while client 3 has no group and stays unticked.
    const std::vector<Destinatario> d = CargarClientesConEmail(QStringLiteral(" Nor "));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].texto, QStringLiteral("00003 Alba CB"));
    EXPECT_EQ(d[0].email, QStringLiteral("dos@alba.es")); // the first preferred, in stored order
    EXPECT_FALSE(d[0].marcado);
    EXPECT_EQ(d[1].email, QStringLiteral("b@zapata.es")); // none preferred: the last
    EXPECT_TRUE(d[1].marcado);
    Valores.BDOrigen.close();
}

} // namespace
