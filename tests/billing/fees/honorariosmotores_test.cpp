// A client's fees kept, read, changed and deleted by their row number, on a file and on a
// server.
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/fees/honorarioscliente.h"
#include "tests/support/motores.h"

#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::Honorario;
using billing::HonorariosCliente;

// Each TEST_P body runs once per engine given by GetParam(), and every run starts from a new empty
// database, so row numbers begin at 1 and can be compared with constants.
class HonorariosMotores : public ::testing::TestWithParam<test::Motor> {
protected:
    test::BaseVacia base{GetParam()};
    void SetUp() override
    {
        BdPrincipal = base.crear();
        for (const auto &t : billing::esquema::TablasPrincipales(2026))
            if (t.nombre == QLatin1String("HONORARIOS") || t.nombre == QLatin1String("CONCEPTOS"))
                BdPrincipal.createTable(t.nombre, t.campos);
        // The two rows share IdConcepto 5 and the first text is padded. A plain join would list
        // each fee of concept 5 twice, so the checks on Leer depend on one text being chosen and
        // trimmed.
        BdPrincipal.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (5, ' Asesoría '), (5, 'Otro')"));
    }
    void TearDown() override { BdPrincipal.close(); }
};

TEST_P(HonorariosMotores, FeesAreKeptByTheirRowNumber)
{
    // The number a new fee is stored under.
    const auto nuevo = [](const Honorario &h) {
        billing::VersionFila version = HonorariosCliente::Nuevo();
        // Grabar leaves the new row's number in version, so the key is read after the save. A
        // refused save gives -1, which cannot equal the expected 1 or 2.
        return HonorariosCliente::Grabar(h, version) == billing::EstadoGrabacion::Grabada ? version.Clave().toInteger()
                                                                                            : qint64(-1);
    };
    const qint64 a = nuevo({0, 12, 5, QStringLiteral("M"), db::Money::fromUnits(1234500), false, {}});
    const qint64 b = nuevo({0, 12, 7, QStringLiteral("T"), db::Money::fromUnits(-100), true, QStringLiteral("ACT")});
    // This fee belongs to client 13, so Leer(12) must still return two rows.
    nuevo({0, 13, 5, QStringLiteral("A"), db::Money(1), false, {}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    const auto lista = HonorariosCliente::Leer(12);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].honorario.id, a);
    EXPECT_EQ(lista[0].textoConcepto, QStringLiteral("Asesoría"));
    EXPECT_EQ(lista[1].honorario.importe, db::Money::fromUnits(-100));
    EXPECT_TRUE(lista[1].honorario.suplido);
    // Concept 7 has no row in CONCEPTOS: the fee is still listed, with an empty text.
    EXPECT_EQ(lista[1].textoConcepto, QString());

    billing::VersionFila version = HonorariosCliente::Version(b);
    Honorario h = *HonorariosCliente::LeerHonorario(b);
    EXPECT_EQ(h.clave, QStringLiteral("ACT"));
    h.importe = db::Money(50);
    EXPECT_EQ(HonorariosCliente::Grabar(h, version), billing::EstadoGrabacion::Grabada);
    EXPECT_EQ(HonorariosCliente::LeerHonorario(b)->importe, db::Money(50));
    // Changed by another seat since it was read: not written over.
    BdPrincipal.execute(QStringLiteral("UPDATE HONORARIOS SET Devengo = 'A' WHERE IdConcepto = 7"));
    h.importe = db::Money(60);
    EXPECT_EQ(HonorariosCliente::Grabar(h, version), billing::EstadoGrabacion::Cambiada);
    // The refused save has left the earlier 50 in place.
    EXPECT_EQ(HonorariosCliente::LeerHonorario(b)->importe, db::Money(50));
    HonorariosCliente::Eliminar(a);
    EXPECT_FALSE(HonorariosCliente::LeerHonorario(a));
    EXPECT_EQ(HonorariosCliente::Leer(12).size(), 1u);
}

// A TEST_P suite runs nothing until it is instantiated, so without this line the checks above
// would not be executed.
ZVK_EN_LOS_DOS_MOTORES(HonorariosMotores);

} // namespace
