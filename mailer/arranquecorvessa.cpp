/*
 * Fills the shared Valores from the settings at start: first the optional alternative address
 * source, then the mode, the folders and the source database. An alternative source that does not
 * fit is merely left unused, while a source database that cannot be used makes AbrirOrigen return
 * false. PrepararBaseTemporal stands apart and needs only the program folder.
 * ConsultaEmailAlternativo relies on the state AbrirOrigen left behind and builds its statement
 * from the names checked there.
 */
#include "mailer/arranquecorvessa.h"

#include "common/clavebasedatos.h"

#include "common/aviso.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCorreo)

namespace mailer {

namespace {

const QString kAlternativo = QStringLiteral("EMAIL_ALTERNATIVO");

// A path from the settings as it exists here; a name without a folder lies in the program
// folder.
QString rutaLocal(const QString &valor)
{
    // A blank value would come out as the program folder itself, so the callers test for blank
    // first. "datos.mdb" becomes that file in the program folder; an absolute path keeps its own
    // folder.
    QString ruta = fs::fromWindowsPath(text::trim(valor));
    if (QDir::isRelativePath(ruta))
        ruta = QDir(fs::programDir()).filePath(ruta);
    return fs::resolvePath(QDir::cleanPath(ruta));
}

// The stored spelling of `nombre` among `nombres`, "" when it is not there.
QString nombreGuardado(const QStringList &nombres, const QString &nombre)
{
    // Returns the list's spelling, not the one asked for, so that the quoted name matches the
    // database. An empty name finds nothing.
    for (const QString &n : nombres)
        if (!nombre.isEmpty() && db::sameName(n, nombre))
            return n;
    return {};
}

// Opens the alternative source when its file, table and columns are there.
void abrirAlternativa(const QString &ini)
{
    FuenteAlternativa &a = Valores.Alternativa;
    a.BASE_ORIGEN = LeerIniCorreo(ini, kAlternativo, QStringLiteral("BASE_ORIGEN"), QString());
    if (text::trim(a.BASE_ORIGEN).isEmpty()) {
        a = FuenteAlternativa();
        return;
    }
    const QString ruta = rutaLocal(a.BASE_ORIGEN);
    if (!QFileInfo(ruta).isFile())
        return;
    try {
        Valores.BDAlternativa = db::Database::open(ruta, db::OpenMode::ReadOnly);
    } catch (const db::Error &e) {
        qCWarning(lcCorreo).noquote() << "alternative address database not used:" << e.message();
        return;
    }
    const QString tabla = LeerIniCorreo(ini, kAlternativo, QStringLiteral("TABLA_ORIGEN"), QString());
    const QString nif = LeerIniCorreo(ini, kAlternativo, QStringLiteral("NIF_CAMPO"), QString());
    const QString email = LeerIniCorreo(ini, kAlternativo, QStringLiteral("EMAIL_CAMPO"), QString());
    // Kept as written in the settings, unlike the table and the other two columns;
    // CargarDestinatariosAlternativos looks it up when it needs it.
    a.NOMBRE_CAMPO = LeerIniCorreo(ini, kAlternativo, QStringLiteral("NOMBRE_CAMPO"), QString());
    a.TABLA_ORIGEN = Valores.BDAlternativa.tableName(tabla);
    QStringList columnas;
    for (const db::ColumnInfo &c : Valores.BDAlternativa.columns(a.TABLA_ORIGEN))
        columnas << c.name;
    a.NIF_CAMPO = nombreGuardado(columnas, nif);
    a.EMAIL_CAMPO = nombreGuardado(columnas, email);
    // All or nothing: the readers of this source test for an open database and a table name, so
    // closing the one and clearing the other turns it off for them.
    if (tabla.isEmpty() || a.TABLA_ORIGEN.isEmpty() || a.NIF_CAMPO.isEmpty() || a.EMAIL_CAMPO.isEmpty()) {
        qCWarning(lcCorreo) << "alternative address database not used: it has no table" << tabla
                            << "with the columns" << nif << email;
        Valores.BDAlternativa.close();
        a.TABLA_ORIGEN.clear();
        a.NIF_CAMPO.clear();
        a.EMAIL_CAMPO.clear();
    }
}

} // namespace

QStringList TiposNomina()
{
    return {QStringLiteral("NOMINAS"), QStringLiteral("CERTIFICADOS"), QStringLiteral("FINIQUITOS"),
            QStringLiteral("CONTRATOS"), QStringLiteral("COSTOS"), QStringLiteral("MODELO145")};
}

bool AbrirOrigen()
{
    const QString ini = ArchivoIniCorreo();
    abrirAlternativa(ini);

    const QString rutaFicheros = LeerIniCorreo(ini, QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"), QString());
    QString origen;
    // A filled RutaFicheros decides for payroll, even when a billing database is configured too.
    if (text::trim(rutaFicheros).isEmpty()) {
        Valores.modo = Modo::Facturacion;
        const QString baseDatos = LeerIniCorreo(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QString());
        if (text::trim(baseDatos).isEmpty()) {
            // RutaOrigen is not set here; while it is still empty, the check below adds its own
            // message and returns false.
            Aviso(QStringLiteral("No se ha podido localizar la aplicación de origen"));
        } else {
            origen = baseDatos;
            // A server database: its address, its password from the same section, and the
            // invoices of this workstation's program folder, where Brenovia keeps them then.
            const bool servidor = db::isServerAddress(baseDatos);
            // A server address must not pass through rutaLocal, which would make a file path of
            // it. Its password is set before the database is opened further down.
            Valores.RutaOrigen = servidor ? text::trim(baseDatos) : rutaLocal(baseDatos);
            if (servidor)
                UsarClaveBaseDatos(ini, QStringLiteral("Facturación"));
            const QString carpeta = servidor ? fs::programDir() : QFileInfo(Valores.RutaOrigen).absolutePath();
            Valores.CarpetaDocumentos = fs::resolvePath(QDir(carpeta).filePath(QStringLiteral("FacturasPorEmail")))
                + QLatin1Char('/');
            Valores.tiposDocumento = {kTipoFacturas};
        }
    } else {
        Valores.modo = Modo::Nomina;
        origen = rutaFicheros;
        const QString datos = rutaLocal(rutaFicheros);
        Valores.CarpetaDocumentos = fs::resolvePath(QDir(datos).filePath(QStringLiteral("publicar"))) + QLatin1Char('/');
        Valores.RutaOrigen = fs::resolvePath(QDir(datos).filePath(QStringLiteral("zvkmerl.mdb")));
        Valores.tiposDocumento = TiposNomina();
    }

    // The "?" is looked for in the setting as written, since RutaOrigen may already hold a full
    // path by then. A server address has no local file to test, so a wrong one shows up only on
    // opening.
    if (Valores.RutaOrigen.isEmpty() || text::trim(origen) == QLatin1String("?")
        || (!db::isServerAddress(Valores.RutaOrigen) && !QFileInfo(Valores.RutaOrigen).isFile())) {
        Aviso(QStringLiteral("Ruta de la BBDD no configurada"));
        return false;
    }
    try {
        Valores.BDOrigen = db::Database::open(Valores.RutaOrigen, db::OpenMode::ReadOnly);
    } catch (const db::Error &e) {
        qCWarning(lcCorreo).noquote() << "source database does not open:" << e.message();
        Aviso(QStringLiteral("Ruta de la BBDD no configurada"));
        return false;
    }
    return true;
}

QString RutaBaseTemporal() { return fs::programFile(QStringLiteral("TEMPORAL.MDB")); }

void PrepararBaseTemporal()
{
    const QString temporal = RutaBaseTemporal();
    const QString tabla = QStringLiteral("INFORMETMP2008");
    // The new database is closed at once because the steps below work from the path, not from this
    // handle.
    if (!QFileInfo::exists(temporal))
        db::Database::create(temporal).close();
    if (!ExisteTablaEnBase(temporal, tabla))
        CrearTablaInforme(temporal, tabla, tabla);
}

QString ConsultaEmailAlternativo()
{
    const FuenteAlternativa &a = Valores.Alternativa;
    if (!Valores.BDAlternativa.isOpen() || a.TABLA_ORIGEN.isEmpty())
        return {};
    // The names go in with a single arg() call, which does not search inserted text again, so a
    // name holding "%2" stays whole. The question mark is left for the tax identifier.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(db::quoteName(a.EMAIL_CAMPO), db::quoteName(a.TABLA_ORIGEN), db::quoteName(a.NIF_CAMPO));
}

} // namespace mailer
