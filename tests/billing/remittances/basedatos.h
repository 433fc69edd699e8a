#pragma once
// The main database of the remittance and journal tests: a new file in the test's program
// folder with the named tables of the real schema (year 2026), open as BdPrincipal, with
// the table names and the path of the working year set.
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "tests/support/tempdir.h"

#include <QStringList>

namespace remtest {

inline void crearBaseDatos(const test::TempProgramDir &dir, const QStringList &tablas)
{
    billing::RutaBaseDatos = dir.file(QStringLiteral("Tarvelo.mdb"));
    billing::BdPrincipal = db::Database::create(billing::RutaBaseDatos);
    for (const auto &t : billing::esquema::TablasPrincipales(2026))
        if (tablas.contains(t.nombre))
            billing::BdPrincipal.createTable(t.nombre, t.campos);
    billing::TablaFacturas = QStringLiteral("FACTURAS2026");
    billing::TablaAlbaranes = QStringLiteral("ALBARANES2026");
}

} // namespace remtest
