/*
 * Builds the databases, settings and document files that a mail test needs inside a temporary
 * program folder. Each base...() method creates a database with its tables and writes its place
 * into the ini file, then returns it open for cliente() or empleado() to fill. The object keeps no
 * record of what was made: the folder and the ini file are the only state, so the methods can be
 * const. A test needs to call just those whose data it uses.
 */
#include "tests/support/instalacioncorreo.h"

#include "common/credentials.h"
#include "common/settingsfile.h"
#include "tests/support/dbtables.h"

#include <QDir>
#include <QFileInfo>

namespace test {

void InstalacionCorreo::grabar(const QString &section, const QString &key, const QString &value) const
{
    GrabarIni(ini(), section, key, value);
}

db::Database InstalacionCorreo::baseFacturacion(const QString &nombre) const
{
    // A server address is used as it stands; any other name is taken relative to the program
    // folder, whose subfolders (Datos for the default name) are made before the file.
    const bool servidor = db::isServerAddress(nombre);
    const QString ruta = servidor ? nombre : dir.file(nombre);
    if (!servidor)
        QDir().mkpath(QFileInfo(ruta).absolutePath());
    db::Database bd = db::Database::create(ruta);
    createTable(bd, QStringLiteral("CLIENTES"),
                QStringLiteral("IdCliente COUNTER, nombre TEXT(50), CIF TEXT(15), Cese DATE, Grupo TEXT(255), "
                               "chkFacturaPorEmail LOGICAL"));
    createTable(bd, QStringLiteral("CLITELEFONOS"),
                QStringLiteral("IdTelefono COUNTER, IdEmpresa LONG, Tipo TEXT(1), Numero TEXT(50), Prioridad INTEGER"));
    // The setting gets the full path or the address, not the name as passed.
    grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), ruta);
    return bd;
}

void InstalacionCorreo::cliente(db::Database &bd, qint64 id, const QString &nombre,
                                const std::vector<Contacto> &contactos, const QString &grupo,
                                const QString &cese) const
{
    // The id is given in spite of the COUNTER column, so that the contacts below and the document
    // names can refer to a known number. An empty `cese` is stored as NULL rather than as an empty
    // text, and -1 is the Jet value for true.
    bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Grupo, Cese, chkFacturaPorEmail) "
                              "VALUES (?, ?, ?, ?, -1)"),
               {id, nombre, grupo, cese.isEmpty() ? db::Value() : db::Value(cese)});
    // IdEmpresa holds the client's id and is what ties a contact to its client; IdTelefono is left
    // to the counter.
    for (const Contacto &c : contactos)
        bd.execute(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Numero, Prioridad) VALUES (?, ?, ?, ?)"),
                   {id, c.tipo, c.numero, c.prioridad});
}

db::Database InstalacionCorreo::baseNomina() const
{
    QDir(dir.path()).mkpath(QStringLiteral("Nomina"));
    db::Database bd = db::Database::create(dir.file(QStringLiteral("Nomina/zvkmerl.mdb")));
    createTable(bd, QStringLiteral("campos_ex_tra"), QStringLiteral("codigo LONG, nombre TEXT(100)"));
    // This setting names the folder, not the database file in it, unlike BaseDatos.
    grabar(QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"), dir.file(QStringLiteral("Nomina")));
    return bd;
}

void InstalacionCorreo::empleado(db::Database &bd, qint64 codigo, const QString &nombre) const
{
    bd.execute(QStringLiteral("INSERT INTO campos_ex_tra (codigo, nombre) VALUES (?, ?)"), {codigo, nombre});
}

db::Database InstalacionCorreo::baseAlternativa() const
{
    QDir(dir.path()).mkpath(QStringLiteral("Otros"));
    const QString ruta = dir.file(QStringLiteral("Otros/direcciones.mdb"));
    db::Database bd = db::Database::create(ruta);
    createTable(bd, QStringLiteral("DIRECCIONES"), QStringLiteral("NIF TEXT(9), CORREO TEXT(100), NOMBRE TEXT(100)"));
    // Table and column names are settings too, so they have to match the table created above; a
    // column renamed there must be renamed here.
    const QString s = QStringLiteral("EMAIL_ALTERNATIVO");
    grabar(s, QStringLiteral("BASE_ORIGEN"), ruta);
    grabar(s, QStringLiteral("TABLA_ORIGEN"), QStringLiteral("DIRECCIONES"));
    grabar(s, QStringLiteral("NIF_CAMPO"), QStringLiteral("NIF"));
    grabar(s, QStringLiteral("EMAIL_CAMPO"), QStringLiteral("CORREO"));
    grabar(s, QStringLiteral("NOMBRE_CAMPO"), QStringLiteral("NOMBRE"));
    return bd;
}

void InstalacionCorreo::servidorCorreo(quint16 puerto, const QString &clave, const QString &ca) const
{
    const QString s = QStringLiteral("servidor");
    grabar(s, QStringLiteral("Servidor"), QStringLiteral("127.0.0.1"));
    grabar(s, QStringLiteral("Puerto"), QString::number(puerto));
    grabar(s, QStringLiteral("cuenta"), QStringLiteral("envios@despacho.es"));
    grabar(s, QStringLiteral("Usuario"), QStringLiteral("envios@despacho.es"));
    // If the password cannot be stored, an empty one is written and no error shows here.
    grabar(s, QStringLiteral("Password"), credentials::storeServicePassword(clave).value_or(QString()));
    grabar(s, QStringLiteral("SSL"), QStringLiteral("0"));
    grabar(s, QStringLiteral("CertificadoCA"), ca);
}

void InstalacionCorreo::unDocumento() const
{
    db::Database bd = baseFacturacion();
    cliente(bd, 123, QStringLiteral("Norte"), {{QStringLiteral("n@norte.es"), 1}});
    // The file name starts with the client's id padded to six digits, 123 as 000123, so both have
    // to change together.
    documento(QStringLiteral("Datos/FacturasPorEmail/2024/000123_20240110_000001_P.PDF"));
}

QString InstalacionCorreo::documento(const QString &relativa, int bytes) const
{
    // The content is only the letter x repeated, enough for tests that look at name and size but
    // not a readable PDF.
    return dir.write(relativa, QByteArray(bytes, 'x'));
}

} // namespace test
