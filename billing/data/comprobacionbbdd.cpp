#include "billing/data/comprobacionbbdd.h"

#include "billing/data/esquema.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/ui/messagebox.h"

#include <QFileInfo>

namespace billing {

namespace {

// The schema-check connection and the column names of the last table read (upper case, in
// column order), so that the many checks of one table read its columns once.
db::Database conexion;
QString tablaCache;
QStringList camposCache;
// The check writes inside one transaction, which is far quicker than a file sync per
// statement; it is committed before any question to the user, so no lock is held then.
bool enTransaccion = false;

void vaciarCache()
{
    tablaCache.clear();
    camposCache.clear();
}

void empezarTransaccion()
{
    try {
        conexion.begin();
        enTransaccion = true;
    } catch (const db::Error &) {
        enTransaccion = false; // busy: the statements then run one by one
    }
}

void terminarTransaccion()
{
    if (!enTransaccion)
        return;
    enTransaccion = false;
    conexion.commit();
}

// Ends the transaction of a pass when the pass leaves by an error: the error goes on to the
// caller, the connection is closed.
struct Pasada {
    Pasada() { empezarTransaccion(); }
    ~Pasada()
    {
        if (enTransaccion) {
            enTransaccion = false;
            try {
                conexion.rollback();
            } catch (const db::Error &) {
            }
        }
        ModuloComprobacionBBDD::CerrarBaseDatos();
    }
    void terminar() { terminarTransaccion(); }
};

// Reads the column names of a table into the cache; false when the table cannot be read.
bool leerCampos(const QString &tabla)
{
    vaciarCache();
    try {
        const std::vector<db::ColumnInfo> campos = conexion.columns(tabla);
        if (campos.empty())
            return false;
        for (const db::ColumnInfo &c : campos)
            camposCache.append(c.name.toUpper());
    } catch (const db::Error &) {
        return false;
    }
    tablaCache = tabla;
    return true;
}

void insertarFilasIniciales(const QString &tabla)
{
    if (conexion.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteName(tabla))).toInteger() > 0)
        return;
    QString passAdministrador, passUsuario;
    if (tabla == QLatin1String("USUARIOS")) {
        const ClavesIniciales claves = LeerClavesIniciales();
        passAdministrador = credentials::hashPassword(claves.administrador);
        passUsuario = credentials::hashPassword(claves.usuario);
    }
    const esquema::FilasPorDefecto f = esquema::FilasIniciales(tabla, passAdministrador, passUsuario);
    QStringList campos, marcas;
    for (const QString &c : f.campos) {
        campos.append(db::quoteName(c));
        marcas.append(QStringLiteral("?"));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(db::quoteName(tabla), campos.join(QStringLiteral(", ")),
                                 marcas.join(QStringLiteral(", ")));
    for (const QStringList &fila : f.filas) {
        db::Params valores;
        for (const QString &v : fila)
            valores.emplace_back(v);
        conexion.execute(sql, valores);
    }
}

// Widens a text column defined shorter than `ancho` characters.
void ensanchar(const QString &tabla, const QString &campo, int ancho)
{
    const auto c = conexion.column(tabla, campo);
    if (c && c->type.kind == db::ColumnKind::Text && c->type.length < ancho)
        conexion.changeColumnType(tabla, campo, QStringLiteral("TEXT(%1)").arg(ancho));
}

void asegurarTablas(const std::vector<esquema::Tabla> &tablas)
{
    for (const esquema::Tabla &t : tablas) {
        for (const db::ColumnDef &c : t.campos)
            ModuloComprobacionBBDD::AsegurarCampo(t.nombre, c.name, c.typeWord);
        if (esquema::TieneFilasPorDefecto(t.nombre))
            insertarFilasIniciales(t.nombre);
    }
}

} // namespace

ClavesIniciales LeerClavesIniciales()
{
    const QString ini = fs::programFile(QStringLiteral("ZVK.INI"));
    const QString seccion = QStringLiteral("ModuloComprobacionBBDD");
    return {LeerIni(ini, seccion, QStringLiteral("PassAdministrador"), QStringLiteral("lobo8un")),
            LeerIni(ini, seccion, QStringLiteral("PassUsuario"), QStringLiteral("usuario"))};
}

namespace ModuloComprobacionBBDD {

void AbrirOCrearBaseDatos(const QString &ruta)
{
    CerrarBaseDatos();
    try {
        const QString r = fs::resolvePath(ruta);
        conexion = QFileInfo::exists(r) ? db::Database::open(r) : db::Database::create(r);
    } catch (const db::Error &) {
        conexion = db::Database();
    }
}

void CerrarBaseDatos()
{
    vaciarCache();
    enTransaccion = false;
    conexion.close();
    conexion = db::Database();
}

bool ConexionAbierta()
{
    return conexion.isOpen();
}

bool ExisteCampo(const QString &tabla, const QString &campo, const QString &tipo)
{
    const QString buscado = campo.toUpper();
    if (tablaCache.isEmpty() || !db::sameName(tabla, tablaCache)) {
        if (!leerCampos(tabla)) {
            // A missing table: created with its counter, or with a counter ID before the
            // column asked, which the caller then adds. Failures here are ignored.
            if (tipo == QLatin1String("COUNTER")) {
                try {
                    conexion.createTable(tabla, {{buscado, tipo}});
                } catch (const db::Error &) {
                }
                vaciarCache();
                tablaCache = tabla;
                camposCache.append(buscado);
                return true;
            }
            try {
                conexion.createTable(tabla, {{QStringLiteral("ID"), QStringLiteral("COUNTER")}});
            } catch (const db::Error &) {
            }
            leerCampos(tabla);
            tablaCache = tabla;
        }
    }
    return camposCache.contains(buscado);
}

void AnadirCampo(const QString &tabla, const QString &campo, const QString &tipo)
{
    for (;;) {
        try {
            conexion.addColumn(tabla, {campo, tipo});
            break;
        } catch (const db::Error &e) {
            // The work so far is kept, and no lock is held while the user decides.
            const bool seguia = enTransaccion;
            terminarTransaccion();
            const QString texto = QString::number(e.number()) + QLatin1Char(' ') + e.description()
                                  + QStringLiteral("\r\n[") + e.sql() + QLatin1Char(']');
            const ui::MsgBoxResult r =
                ui::MsgBox(texto, ui::vbAbortRetryIgnore + ui::vbInformation, QStringLiteral("Aviso"));
            if (seguia)
                empezarTransaccion();
            if (r == ui::vbAbort)
                return;
            if (r != ui::vbRetry)
                break; // Ignore: on as if it had been added
        }
    }
    camposCache.append(campo.toUpper());
}

void AsegurarCampo(const QString &tabla, const QString &campo, const QString &tipo)
{
    if (!ExisteCampo(tabla, campo, tipo)) {
        AnadirCampo(tabla, campo, tipo);
        return;
    }
    if (tipo.trimmed().toUpper() != QLatin1String("CURRENCY"))
        return;
    const auto actual = conexion.column(tabla, campo);
    if (actual && actual->type.kind != db::ColumnKind::Currency) {
        try {
            conexion.changeColumnType(tabla, campo, tipo);
        } catch (const db::Error &) {
            // The column keeps its type.
        }
    }
}

void EliminarIndices(const QString &tabla)
{
    for (const db::IndexInfo &i : conexion.indexes(tabla))
        if (!i.automatic) // those of a constraint go only with the table
            conexion.dropIndex(i.name);
}

void ComprobarBaseDatos(const QString &rutaBaseDatos, std::int16_t ejercicio)
{
    AbrirOCrearBaseDatos(rutaBaseDatos);
    if (!ConexionAbierta())
        return;
    {
        Pasada pasada;
        asegurarTablas(esquema::TablasPrincipales(ejercicio));
        ensanchar(QStringLiteral("CLIENTES"), QStringLiteral("Grupo"), 255);
        ensanchar(QStringLiteral("USUARIOS"), QStringLiteral("Pass"), 255);
        pasada.terminar();
    }

    // The indexes are rebuilt only while no one, this program included, has the file open.
    if (db::isInUse(rutaBaseDatos))
        return;
    AbrirOCrearBaseDatos(rutaBaseDatos);
    if (!ConexionAbierta())
        return;
    Pasada pasada;
    for (const QString &t : esquema::TablasConIndicesRehechos(ejercicio)) {
        try {
            EliminarIndices(t);
        } catch (const db::Error &) {
        }
    }
    for (const esquema::Indice &i : esquema::IndicesPrincipales(ejercicio)) {
        try {
            conexion.createIndex(i.nombre(), i.tabla, {i.campo});
        } catch (const db::Error &) {
            // Most often the index exists already.
        }
    }
    try {
        pasada.terminar();
    } catch (const db::Error &) {
    }
}

void ComprobarBaseTemporal(const QString &ruta)
{
    AbrirOCrearBaseDatos(ruta);
    if (!ConexionAbierta())
        return;
    Pasada pasada;
    asegurarTablas(esquema::TablasTemporales());
    pasada.terminar();
}

} // namespace ModuloComprobacionBBDD

void ReconstruirBaseTemporal(const QString &ruta)
{
    db::removeDatabaseIfUnused(ruta);
    ModuloComprobacionBBDD::ComprobarBaseTemporal(ruta);
}

void ComprobarBasesDeDatos(const QString &rutaBaseDatos, std::int16_t ejercicio)
{
    ModuloComprobacionBBDD::ComprobarBaseDatos(rutaBaseDatos, ejercicio);
    ReconstruirBaseTemporal(fs::programFile(QStringLiteral("TEMPORAL.MDB")));
}

} // namespace billing
