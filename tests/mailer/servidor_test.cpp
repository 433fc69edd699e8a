// Corvessa reads the clients of a billing database on a server, as Brenovia does, and finds
// the invoices in the program folder, where Brenovia keeps them then.
#include "mailer/arranquecorvessa.h"
#include "mailer/filadocumento.h"
#include "mailer/valorescorvessa.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorpostgres.h"

#include <gtest/gtest.h>

using namespace mailer;

namespace {

TEST(CorvessaServidor, TheClientsOfAServerDatabaseGetTheirInvoices)
{
    test::InstalacionCorreo inst;
    test::BasePostgres base;
    db::Database bd = inst.baseFacturacion(base.direccion());
    inst.cliente(bd, 123, QStringLiteral("Gestoría Norte"),
                 {{QStringLiteral("uno@norte.es"), 0}, {QStringLiteral("dos@norte.es"), 1}, {QStringLiteral("tres@norte.es"), 1}});
    inst.documento(QStringLiteral("FacturasPorEmail/2024/000123_20240131_000045_P.PDF"), 3000);
    ASSERT_TRUE(AbrirOrigen());
    EXPECT_EQ(Valores.RutaOrigen, base.direccion());
    EXPECT_TRUE(Valores.BDOrigen.isServer());
    const std::vector<FilaDocumento> filas = LeerDocumentos({2024, 1, {}, Valores.tiposDocumento.value(0)});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].destinatario, QStringLiteral("00123 GESTORÍA NORTE"));
    EXPECT_EQ(filas[0].email, QStringLiteral("dos@norte.es")); // the first preferred contact
    Valores.BDOrigen.close();
}

} // namespace
