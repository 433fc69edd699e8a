#pragma once
// Main databases for tests of the billing windows and runs.
//
// A new file "Tarvelo.mdb" in the test's program folder with the named tables of the real
// schema (working year 2026), open as BdPrincipal, with RutaBaseDatos, TablaFacturas and
// TablaAlbaranes set:
//
//   test::crearBaseDatosFacturacion(dir, {"CLIENTES", "FACTURAS2026"});
//
// A copy of the file that the schema check makes for a working year, every table and default
// row in it, its users' initial passwords kClaveAdministrador and kClaveUsuario; the check
// runs once per test program and year (it takes a while), later calls copy its file:
//
//   ASSERT_TRUE(test::copiarBaseComprobada(dir.file("Tarvelo.mdb"), 2026));
//
// The schema check of a new file as an installation whose settings give those passwords:
//
//   test::comprobarBaseNueva(ruta, 2026);
//
// Header-only: link zvk_billing_data.
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "platform/db/lockfile.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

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

// The initial passwords of "Administrador" and "USUARIO" in the databases the tests make.
inline const QString kClaveAdministrador = QStringLiteral("Adm-5t7");
inline const QString kClaveUsuario = QStringLiteral("Usu-3k9");

// The schema check of `ruta` in a program folder of its own whose settings give the initial
// passwords above, so that nothing is asked and the test's own settings stay as they are.
inline void comprobarBaseNueva(const QString &ruta, int ejercicio)
{
    const TempProgramDir instalacion;
    const QString ini = instalacion.file(QStringLiteral("ZVK.INI"));
    GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"), kClaveAdministrador);
    GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassUsuario"), kClaveUsuario);
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(ruta, std::int16_t(ejercicio));
}

// Copies the checked file of `ejercicio` to `destino`; false when the copy fails (as when
// `destino` exists already). The file is closed and carries no lock file.
inline bool copiarBaseComprobada(const QString &destino, int ejercicio)
{
    static QTemporaryDir plantillas;
    const QString plantilla = plantillas.filePath(QStringLiteral("Tarvelo%1.mdb").arg(ejercicio));
    if (!QFile::exists(plantilla)) {
        comprobarBaseNueva(plantilla, ejercicio);
        QFile::remove(db::lockFilePath(plantilla));
    }
    return QFile::copy(plantilla, destino);
}

} // namespace test
