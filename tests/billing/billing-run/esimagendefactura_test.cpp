// Which archive names are the image of one invoice: read from the name, the series without
// regard to case, the date and the tax identifier compared literally when given.
#include "billing/billing-run/nombresfactura.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(EsImagenDeFactura, ReadsTheNameAndComparesItsPartsLiterally)
{
    const QDate marzo(2024, 3, 3);
    const std::optional<QString> cualquiera;
    const struct {
        const char *fichero;
        const char *serie;
        qint64 numero;
        QDate fecha;
        std::optional<QString> cif;
        bool es;
    } casos[] = {
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("B12345678"), true},
        {"a_000007_20240303_b12345678 nombre.pdf", "A ", 7, marzo, QStringLiteral(" B12345678 "), true},
        {"000007_20240303_B12345678 NOMBRE.PDF", "", 7, marzo, QStringLiteral("B12345678"), true},
        {"000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("B12345678"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "", 7, marzo, QStringLiteral("B12345678"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 70, marzo, QStringLiteral("B12345678"), false},
        {"A_000007_20240304_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("B12345678"), false},
        {"A_000007_20240304_B12345678 NOMBRE.PDF", "A", 7, QDate(), QStringLiteral("B12345678"), true},
        {"A_000007_20240303_X9999999 OTRO.PDF", "A", 7, marzo, QStringLiteral("B12345678"), false},
        {"A_000007_20240303_X9999999 OTRO.PDF", "A", 7, marzo, cualquiera, true},
        // Control characters of the identifier are blanks, as the name was written.
        {"A_000007_20240303_B1 2 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("B1\t2"), true},
        // The identifier ends at its blank: a shorter one is another client's.
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("B1234567"), false},
        // Nothing of the identifier acts as a pattern or reaches a path.
        {"A_000007_20240303_* NOMBRE.PDF", "A", 7, marzo, QStringLiteral("*"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("*"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("?12345678"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QStringLiteral("../x"), false},
        {"A_000007_20240303_B12345678 NOMBRE.PDF", "A", 7, marzo, QString(), false},
        {"A_000007_20240303_B12345678 NOMBRE.txt", "A", 7, marzo, QStringLiteral("B12345678"), false},
        {"Fac000007.PDF", "", 7, QDate(), cualquiera, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(billing::EsImagenDeFactura(QString::fromUtf8(c.fichero), QString::fromUtf8(c.serie), c.numero,
                                             c.fecha, c.cif),
                  c.es);
    }
}

TEST(EsImagenDeFactura, AClientWithoutIdentifierIsFoundByTheBlankTheRunWrites)
{
    const QString nombre = billing::NombreImagenFactura(QString(), 12, QDate(2024, 1, 31), QString(), QStringLiteral("SIN CIF"));
    EXPECT_TRUE(billing::EsImagenDeFactura(nombre, QString(), 12, QDate(2024, 1, 31), QString()));
    EXPECT_FALSE(billing::EsImagenDeFactura(nombre, QString(), 12, QDate(2024, 1, 31), QStringLiteral("B1")));
}

} // namespace
