/*
 * Table test for splitting the start-up line into a product code and a resident flag at the first
 * bar.
 */
#include "updater/lineacomandos.h"

#include <gtest/gtest.h>

namespace {

TEST(LineaComandos, ProductCodeAndResidentFlag)
{
    struct Caso {
        const char *linea;
        const char *codigo;
        bool residente;
    };
    // Without a bar the line is all code. With one, LIVE in any case sets the flag wherever it
    // stands, even inside the code as in "ZVKLIVE|x". The default code replaces an empty line, but
    // not an empty code before a bar.
    const Caso casos[] = {
        {"", "ZVKNOMINA", false},
        {"ZVKFACTURACION", "ZVKFACTURACION", false},
        {"ZVKFACTURACION|LIVE", "ZVKFACTURACION", true},
        {"ZVKFACTURACION|live", "ZVKFACTURACION", true},
        {"ZVKFACTURACION|", "ZVKFACTURACION", false},
        {"ABC LIVE", "ABC LIVE", false},
        {" ZVKFACTURACION ", " ZVKFACTURACION ", false},
        {"ZVK|a|LiVe", "ZVK", true},
        {"ZVKLIVE|x", "ZVKLIVE", true},
        {"|LIVE", "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linea);
        const updater::LineaComandos l = updater::LeerLineaComandos(QString::fromUtf8(c.linea));
        EXPECT_EQ(l.CodigoProducto, QString::fromUtf8(c.codigo));
        EXPECT_EQ(l.Residente, c.residente);
    }
}

} // namespace
