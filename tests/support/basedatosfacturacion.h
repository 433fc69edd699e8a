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
// The same on the engine of the tests' run (tests/support/motores.h): a file in the test's
// folder, or a database on the program's cluster, dropped when the object goes:
//
//   test::BaseComprobada base{dir.path(), 2026};      // base.ruta(): a path or an address
//   test::crearBaseDatosFacturacion(base.ruta(), {"CLIENTES"});   // with BaseVacia
//
// Header-only: link zvk_billing_data.
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "platform/db/lockfile.h"
#include "tests/support/motores.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace test {

// `ruta`: a path or a server address (of an empty database).
inline void crearBaseDatosFacturacion(const QString &ruta, const QStringList &tablas)
{
    billing::RutaBaseDatos = ruta;
    billing::BdPrincipal = db::Database::create(billing::RutaBaseDatos);
    for (const auto &t : billing::esquema::TablasPrincipales(2026))
        if (tablas.contains(t.nombre))
            billing::BdPrincipal.createTable(t.nombre, t.campos);
    billing::TablaFacturas = QStringLiteral("FACTURAS2026");
    billing::TablaAlbaranes = QStringLiteral("ALBARANES2026");
}

// "Tarvelo.mdb" in `dir`, or a new database on the program's cluster when the run's engine is
// the server (dropped at the next call or when the program ends).
inline void crearBaseDatosFacturacion(const test::TempProgramDir &dir, const QStringList &tablas)
{
    static std::unique_ptr<BasePostgres> enServidor;
    enServidor.reset();
    if (pruebasEnServidor()) {
        enServidor = std::make_unique<BasePostgres>();
        crearBaseDatosFacturacion(enServidor->direccion(), tablas);
    } else {
        crearBaseDatosFacturacion(dir.file(QStringLiteral("Tarvelo.mdb")), tablas);
    }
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

// The checked database of `ejercicio` for one test, on the engine of the run: a copy of the
// checked file as `fichero` in `carpeta`, or a copy on the program's cluster of a database the
// check filled once for the whole program (dropped when the object goes). Closed, no lock
// file.
class BaseComprobada {
public:
    BaseComprobada(const QString &carpeta, int ejercicio, const QString &fichero = QStringLiteral("Tarvelo.mdb"),
                   Motor motor = motorDeLasPruebas())
    {
        if (motor == Motor::PostgreSQL) {
            ServidorPostgres &servidor = ServidorPostgres::delPrograma();
            const QString plantilla = servidor.plantilla(QStringLiteral("zvk_comprobada_%1").arg(ejercicio),
                                                         [&](const QString &d) { comprobarBaseNueva(d, ejercicio); });
            servidor_ = std::make_unique<BasePostgres>(plantilla);
            ruta_ = servidor_->direccion();
        } else {
            ruta_ = QDir(carpeta).filePath(fichero);
            copiado_ = copiarBaseComprobada(ruta_, ejercicio);
        }
    }
    // The file path or the server address: what "BaseDatos" holds.
    const QString &ruta() const { return ruta_; }
    bool enServidor() const { return servidor_ != nullptr; }
    // The database's name on the cluster; "" for a file.
    QString nombreEnServidor() const { return servidor_ ? servidor_->nombre() : QString(); }
    // Whether the file was copied (false when `fichero` existed already).
    bool copiado() const { return servidor_ != nullptr || copiado_; }

private:
    std::unique_ptr<BasePostgres> servidor_;
    QString ruta_;
    bool copiado_ = false;
};

} // namespace test
