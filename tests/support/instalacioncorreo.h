#pragma once
// The e-mail sender's installation for a test, in a temporary program folder: "ZVK.INI", a
// billing database with clients and their contacts, a payroll database, an alternative
// address database and document files.
//
//   test::InstalacionCorreo inst;
//   db::Database bd = inst.baseFacturacion();              // Datos/Tarvelo.mdb, set as BaseDatos
//   inst.cliente(bd, 123, "Gestoría Norte", {{"a@b.es", 0}, {"c@d.es", 1}});
//   inst.documento("Datos/FacturasPorEmail/2024/000123_20240131_000045_P.PDF", 3000);
//   ASSERT_TRUE(mailer::AbrirOrigen());
#include "platform/db/database.h"
#include "platform/net/connectioncheck.h"
#include "tests/support/tempdir.h"

#include <QString>
#include <vector>

namespace test {

struct Contacto {
    QString numero;
    int prioridad = 0;
    QString tipo = QStringLiteral("E");
};

class InstalacionCorreo {
public:
    TempProgramDir dir;

    QString ini() const { return dir.file(QStringLiteral("ZVK.INI")); }
    void grabar(const QString &section, const QString &key, const QString &value) const;

    // A billing database with CLIENTES and CLITELEFONOS as the billing program keeps them,
    // named as BaseDatos ("" leaves the setting alone); `nombre` a file of the program folder or
    // the address of an empty server database.
    db::Database baseFacturacion(const QString &nombre = QStringLiteral("Datos/Tarvelo.mdb")) const;
    void cliente(db::Database &bd, qint64 id, const QString &nombre, const std::vector<Contacto> &contactos = {},
                 const QString &grupo = {}, const QString &cese = {}) const;
    // A payroll data folder "Nomina" (set as RutaFicheros) with "zvkmerl.mdb" and its employees.
    db::Database baseNomina() const;
    void empleado(db::Database &bd, qint64 codigo, const QString &nombre) const;
    // An alternative address database "Otros/direcciones.mdb" with a table DIRECCIONES(NIF,
    // CORREO, NOMBRE), set in [EMAIL_ALTERNATIVO].
    db::Database baseAlternativa() const;

    // The [servidor] keys of an SMTP server on 127.0.0.1:`puerto` with the account
    // "envios@despacho.es" as sender and user, its password stored as a service password,
    // trusting `ca` beside the system's store.
    void servidorCorreo(quint16 puerto, const QString &clave, const QString &ca = {}) const;

    // One client, 123 "Norte" with the address n@norte.es, and its pending invoice
    // Datos/FacturasPorEmail/2024/000123_20240110_000001_P.PDF.
    void unDocumento() const;

    // A document file of `bytes` bytes, path relative to the program folder; returns its path.
    QString documento(const QString &relativa, int bytes = 2048) const;
};

// No network connection, for the mail object's check.
class SinConexion final : public net::ConnectionCheck {
public:
    bool connected(const QString &) override { return false; }
};

} // namespace test
