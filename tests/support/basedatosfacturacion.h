#pragma once
// A main database for tests of the billing windows and runs: a new file "Tarvelo.mdb" in the
// test's program folder with the named tables of the real schema (working year 2026), open
// as BdPrincipal, with RutaBaseDatos, TablaFacturas and TablaAlbaranes set:
//
//   test::crearBaseDatosFacturacion(dir, {"CLIENTES", "FACTURAS2026"});
//
// Header-only: link zvk_billing_data.
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "tests/support/tempdir.h"

#include <QStringList>

namespace test {

inline void crearBaseDatosFacturacion(const test::TempProgramDir &dir, const QStringList &tablas)
{
    billing::RutaBaseDatos = dir.file(QStringLiteral("Tarvelo.mdb"));
    billing::BdPrincipal = db::Database::create(billing::RutaBaseDatos);
    for (const auto &t : billing::esquema::TablasPrincipales(2026))
        if (tablas.contains(t.nombre))
            billing::BdPrincipal.createTable(t.nombre, t.campos);
    billing::TablaFacturas = QStringLiteral("FACTURAS2026");
    billing::TablaAlbaranes = QStringLiteral("ALBARANES2026");
}

} // namespace test
