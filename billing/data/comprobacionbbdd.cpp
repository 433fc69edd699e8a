#include "billing/data/comprobacionbbdd.h"

#include "billing/data/esquema.h"
#include "billing/data/ficheroini.h"
#include "common/credentials.h"
#include "common/reinicioprograma.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>

namespace billing {

namespace {

Q_LOGGING_CATEGORY(lcComprobacion, "zvk.data.schemacheck")

// Logs what the check leaves undone and goes on without: a file another connection holds
// busy as information, any other failure as a warning.
void registrarOmitido(const char *que, const db::Error &e)
{
    const int primario = e.number() & 0xff; // SQLite's primary result code
    if (primario == 5 || primario == 6)     // SQLITE_BUSY, SQLITE_LOCKED
        qCInfo(lcComprobacion).noquote() << que << "left while the file is busy:" << e.message();
    else
        qCWarning(lcComprobacion).noquote() << que << "failed:" << e.message();
}

// The schema-check connection and what it knows of the file's tables: read in one statement
// when first needed after each opening, kept current by the tables and columns the check
// itself creates and adds, and read again after a table is rebuilt.
db::Database conexion;
struct Campo {
    QString nombre; // upper case
    db::ColumnType tipo;
};
struct TablaConocida {
    QString nombre; // as stored
    std::vector<Campo> campos;
};
std::optional<std::vector<TablaConocida>> tablasCache;
// The check writes inside one transaction, which is far quicker than a file sync per
// statement; it is committed before any question to the user, so no lock is held then.
bool enTransaccion = false;
const bool reiniciable = (AlReiniciarPrograma([] {
                              conexion.close();
                              tablasCache.reset();
                              enTransaccion = false;
                          }),
                          true);

void vaciarCache()
{
    tablasCache.reset();
}

// The table of that name (without regard to case) as the file holds it; nullptr when the file
// has none.
TablaConocida *tablaConocida(const QString &tabla)
{
    if (!tablasCache) {
        std::vector<TablaConocida> tablas;
        for (const db::TableOutline &t : db::tableOutlines(conexion)) {
            TablaConocida conocida{t.name, {}};
            for (const db::ColumnOutline &c : t.columns)
                conocida.campos.push_back({c.name.toUpper(), db::typeFromDeclared(c.declaredType)});
            tablas.push_back(std::move(conocida));
        }
        tablasCache = std::move(tablas);
    }
    for (TablaConocida &t : *tablasCache)
        if (db::sameName(t.nombre, tabla))
            return &t;
    return nullptr;
}

const Campo *campoConocido(const QString &tabla, const QString &campo)
{
    const TablaConocida *t = tablaConocida(tabla);
    if (!t)
        return nullptr;
    const QString buscado = campo.toUpper();
    for (const Campo &c : t->campos)
        if (c.nombre == buscado)
            return &c;
    return nullptr;
}

// A table the check has just created, with the columns it was created with.
void tablaCreada(const QString &tabla, const std::vector<db::ColumnDef> &campos)
{
    if (!tablasCache)
        return; // read when next needed, the new table with it
    TablaConocida nueva{tabla, {}};
    for (const db::ColumnDef &c : campos)
        nueva.campos.push_back({c.name.toUpper(), db::typeFromWord(c.typeWord)});
    tablasCache->push_back(std::move(nueva));
}

// Gives an existing column a new type word; the rebuilt table is read again when next needed.
void cambiarTipo(const QString &tabla, const QString &campo, const QString &tipo)
{
    vaciarCache();
    conexion.changeColumnType(tabla, campo, tipo);
}

void empezarTransaccion()
{
    try {
        conexion.begin();
        enTransaccion = true;
    } catch (const db::Error &e) {
        enTransaccion = false; // the statements then run one by one
        registrarOmitido("transaction of the check", e);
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
            } catch (const db::Error &e) {
                registrarOmitido("rollback of the check", e); // closing the connection ends it
            }
        }
        ModuloComprobacionBBDD::CerrarBaseDatos();
    }
    void terminar() { terminarTransaccion(); }
};

void insertarFilasIniciales(const QString &tabla)
{
    if (!conexion.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(db::quoteName(tabla))).isEmpty())
        return;
    QString passAdministrador, passUsuario;
    if (tabla == QLatin1String("USUARIOS")) {
        std::optional<ClavesIniciales> claves = LeerClavesIniciales();
        if (claves->administrador.isEmpty() || claves->usuario.isEmpty()) {
            // No lock is held while the user types.
            const bool seguia = enTransaccion;
            terminarTransaccion();
            claves = PedirClavesIniciales(*claves);
            if (seguia)
                empezarTransaccion();
        }
        if (claves) {
            passAdministrador = credentials::hashPassword(claves->administrador);
            passUsuario = credentials::hashPassword(claves->usuario);
        }
        if (!claves || passAdministrador.isEmpty() || passUsuario.isEmpty()) {
            // The table stays empty, and the next start asks again.
            ui::MsgBox(QStringLiteral("La base de datos queda sin usuarios: las contraseñas iniciales se pedirán la próxima "
                                      "vez que se abra el programa."),
                       ui::vbExclamation, QStringLiteral("Aviso"));
            return;
        }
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
    const Campo *c = campoConocido(tabla, campo);
    if (c && c->tipo.kind == db::ColumnKind::Text && c->tipo.length < ancho)
        cambiarTipo(tabla, campo, QStringLiteral("TEXT(%1)").arg(ancho));
}

// A table the file lacks is made in one statement with the columns the column checks would
// otherwise add one by one: its counter first, named in capitals, or a counter ID before a
// first column that is none. What cannot go into it (a further counter), and the whole table
// when the statement fails, is left to the column checks.
void crearTabla(const esquema::Tabla &t)
{
    if (t.campos.empty() || tablaConocida(t.nombre))
        return;
    std::vector<db::ColumnDef> campos;
    if (t.campos.front().typeWord == QLatin1String("COUNTER"))
        campos.push_back({t.campos.front().name.toUpper(), t.campos.front().typeWord});
    else
        campos.push_back({QStringLiteral("ID"), QStringLiteral("COUNTER")});
    for (const db::ColumnDef &c : t.campos) {
        const bool repetido = std::any_of(campos.begin(), campos.end(), [&](const db::ColumnDef &d) {
            return d.name.toUpper() == c.name.toUpper();
        });
        if (!repetido && db::typeFromWord(c.typeWord).kind != db::ColumnKind::Counter)
            campos.push_back(c);
    }
    try {
        conexion.createTable(t.nombre, campos);
    } catch (const db::Error &e) {
        registrarOmitido(qPrintable(QStringLiteral("table %1, made whole,").arg(t.nombre)), e);
        return;
    }
    tablaCreada(t.nombre, campos);
}

void asegurarTablas(const std::vector<esquema::Tabla> &tablas)
{
    for (const esquema::Tabla &t : tablas) {
        crearTabla(t);
        for (const db::ColumnDef &c : t.campos)
            ModuloComprobacionBBDD::AsegurarCampo(t.nombre, c.name, c.typeWord);
        if (esquema::TieneFilasPorDefecto(t.nombre))
            insertarFilasIniciales(t.nombre);
    }
}

// Brings the indexes to their definitions, dropping and creating only those that differ: the
// invoice tables keep no index but their own, an index that is missing or defined otherwise
// is made anew, one as defined is left alone. Failures are ignored, statement by statement.
void rehacerIndices(int ejercicio)
{
    const std::vector<esquema::Indice> definidos = esquema::IndicesPrincipales(ejercicio);
    const auto definido = [&](const db::IndexDefinition &existente) {
        for (const esquema::Indice &i : definidos)
            if (db::sameName(existente.name, i.nombre()))
                return existente.isPlainIndex(i.tabla, {i.campo});
        return false;
    };
    std::vector<db::IndexDefinition> existentes = db::indexDefinitions(conexion);
    const auto eliminar = [&](QString nombre) { // by value: the entry it names goes
        try {
            conexion.dropIndex(nombre);
        } catch (const db::Error &e) {
            registrarOmitido(qPrintable(QStringLiteral("dropping index %1").arg(nombre)), e);
            return;
        }
        std::erase_if(existentes, [&](const db::IndexDefinition &e) { return db::sameName(e.name, nombre); });
    };

    const QStringList propias = esquema::TablasConIndicesRehechos(ejercicio);
    for (const db::IndexDefinition &e : std::vector<db::IndexDefinition>(existentes))
        if (!e.automatic && propias.contains(e.table, Qt::CaseInsensitive) && !definido(e))
            eliminar(e.name);
    for (const esquema::Indice &i : definidos) {
        const auto e = std::find_if(existentes.begin(), existentes.end(), [&](const db::IndexDefinition &x) {
            return db::sameName(x.name, i.nombre());
        });
        if (e != existentes.end()) {
            if (definido(*e))
                continue;
            eliminar(e->name);
        }
        try {
            conexion.createIndex(i.nombre(), i.tabla, {i.campo});
        } catch (const db::Error &e) {
            // A table the file lacks, or an index of that name that could not be dropped.
            registrarOmitido(qPrintable(QStringLiteral("index %1").arg(i.nombre())), e);
        }
    }
}

} // namespace

ClavesIniciales LeerClavesIniciales()
{
    const QString ini = ArchivoIni();
    const QString seccion = QStringLiteral("ModuloComprobacionBBDD");
    const auto leer = [&](const char *clave) {
        const QString valor = LeerIni(ini, seccion, QString::fromLatin1(clave), QString());
        return valor.size() > kLargoMaximoClave ? QString() : valor;
    };
    return {leer("PassAdministrador"), leer("PassUsuario")};
}

std::optional<ClavesIniciales> PedirClavesIniciales(ClavesIniciales claves)
{
    const QString titulo = QStringLiteral("Contraseñas iniciales");
    const auto pedir = [&](const QString &usuario) -> std::optional<QString> {
        for (;;) {
            const std::optional<QString> primera = ui::dialogs().passwordBox(
                QStringLiteral("La base de datos no tiene usuarios.\nEscriba la contraseña inicial del usuario %1 (de 1 a "
                               "%2 caracteres):")
                    .arg(usuario)
                    .arg(kLargoMaximoClave),
                titulo, nullptr);
            if (!primera)
                return std::nullopt;
            if (primera->isEmpty() || primera->size() > kLargoMaximoClave) {
                ui::MsgBox(QStringLiteral("La contraseña debe tener de 1 a %1 caracteres").arg(kLargoMaximoClave),
                           ui::vbExclamation, titulo);
                continue;
            }
            const std::optional<QString> segunda = ui::dialogs().passwordBox(
                QStringLiteral("Repita la contraseña del usuario %1:").arg(usuario), titulo, nullptr);
            if (!segunda)
                return std::nullopt;
            if (*segunda == *primera)
                return primera;
            ui::MsgBox(QStringLiteral("Las contraseñas no coinciden"), ui::vbExclamation, titulo);
        }
    };
    for (auto [clave, usuario] : {std::pair{&claves.administrador, "Administrador"}, std::pair{&claves.usuario, "USUARIO"}}) {
        if (!clave->isEmpty())
            continue;
        const std::optional<QString> escrita = pedir(QString::fromLatin1(usuario));
        if (!escrita)
            return std::nullopt;
        *clave = *escrita;
    }
    return claves;
}

namespace ModuloComprobacionBBDD {

void AbrirOCrearBaseDatos(const QString &ruta)
{
    CerrarBaseDatos();
    try {
        const QString r = db::isServerAddress(ruta) ? ruta : fs::resolvePath(ruta);
        // A server database exists already: its administrator made it.
        conexion = db::isServerAddress(r) || QFileInfo::exists(r) ? db::Database::open(r) : db::Database::create(r);
    } catch (const db::Error &e) {
        registrarOmitido("opening the file to check", e);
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
    if (tablaConocida(tabla))
        return campoConocido(tabla, campo) != nullptr;
    // A missing table: created with its counter, or with a counter ID before the column
    // asked, which the caller then adds. Failures here are ignored; the check then goes on
    // as if the table had been made.
    const bool contador = tipo == QLatin1String("COUNTER");
    const std::vector<db::ColumnDef> campos{
        contador ? db::ColumnDef{campo.toUpper(), tipo} : db::ColumnDef{QStringLiteral("ID"), QStringLiteral("COUNTER")}};
    bool creada = true;
    try {
        conexion.createTable(tabla, campos);
    } catch (const db::Error &e) {
        registrarOmitido(qPrintable(QStringLiteral("table %1").arg(tabla)), e);
        creada = false;
    }
    tablaCreada(tabla, creada || contador ? campos : std::vector<db::ColumnDef>{});
    return campoConocido(tabla, campo) != nullptr;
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
    if (TablaConocida *t = tablaConocida(tabla))
        t->campos.push_back({campo.toUpper(), db::typeFromWord(tipo)});
}

void AsegurarCampo(const QString &tabla, const QString &campo, const QString &tipo)
{
    if (!ExisteCampo(tabla, campo, tipo)) {
        AnadirCampo(tabla, campo, tipo);
        return;
    }
    if (tipo.trimmed().toUpper() != QLatin1String("CURRENCY"))
        return;
    const Campo *actual = campoConocido(tabla, campo);
    if (actual && actual->tipo.kind != db::ColumnKind::Currency) {
        try {
            cambiarTipo(tabla, campo, tipo);
        } catch (const db::Error &e) {
            // The column keeps its type.
            registrarOmitido(qPrintable(QStringLiteral("type of %1.%2").arg(tabla, campo)), e);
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
    try {
        rehacerIndices(ejercicio);
        pasada.terminar();
    } catch (const db::Error &e) {
        registrarOmitido("rebuilding the indexes", e);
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
