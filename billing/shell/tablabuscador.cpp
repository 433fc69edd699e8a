/*
 * Runs a SELECT, describes its columns as form fields and turns edited values into bound INSERT,
 * UPDATE and DELETE statements. Cargar has to come first, because the column list it fills drives
 * the conversions, the choice of key and the check that the result can be edited. Writing goes
 * through tablaEditable and ValorColumna before a statement is executed, so a refused value leaves
 * the table untouched. Modificar also uses the rows kept from the last load to notice records
 * changed since then. The loaded rows are not refreshed by a write; Cargar must run again to show
 * it.
 */
#include "billing/shell/tablabuscador.h"

#include "billing/data/dbaccess.h"
#include "billing/data/versionfila.h"
#include "control/types.h"
#include "platform/db/money.h"
#include "platform/text/parse.h"

#include <cmath>

namespace billing {

namespace {

// Being noreturn, these helpers let callers dereference an optional straight after the check that
// calls them.
[[noreturn]] void sinConversion()
{
    throw db::Error(3421, QStringLiteral("Error de conversión de tipo de datos."));
}

[[noreturn]] void desbordamiento()
{
    throw db::Error(db::Error::Overflow, QStringLiteral("Desbordamiento"));
}

[[noreturn]] void noActualizable()
{
    throw db::Error(3027, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
}

// Infinities and NaN are refused as conversion errors here, before the callers test the range of
// the integer kinds.
double numero(const QString &texto)
{
    const std::optional<double> v = text::toDouble(texto);
    if (!v || !std::isfinite(*v))
        sinConversion();
    return *v;
}

// Words are tried first, then numbers, where anything but zero is true ("-1" is true). An empty
// result means the text is neither, and ValorColumna turns that into error 3421.
std::optional<bool> logico(const QString &texto)
{
    const QString t = texto.toLower();
    if (t == QLatin1String("verdadero") || t == QLatin1String("sí") || t == QLatin1String("si")
        || t == QLatin1String("true") || t == QLatin1String("x"))
        return true;
    if (t == QLatin1String("falso") || t == QLatin1String("no") || t == QLatin1String("false"))
        return false;
    if (const std::optional<double> v = text::toDouble(texto))
        return *v != 0;
    return std::nullopt;
}

} // namespace

bool CampoBuscador::esColor() const
{
    return nombre.compare(QLatin1String("COLOR"), Qt::CaseInsensitive) == 0;
}

int CampoBuscador::anchoLista() const
{
    switch (tipo.kind) {
    case db::ColumnKind::Integer: return 300;
    case db::ColumnKind::Long:
    case db::ColumnKind::Counter: return 500;
    default: return 1100;
    }
}

short CampoBuscador::tipoDato() const
{
    switch (tipo.kind) {
    case db::ColumnKind::Logical: return velnod::dtBoolean;
    case db::ColumnKind::Date: return velnod::dtDate;
    default: return velnod::dtChar;
    }
}

short CampoBuscador::longitud() const
{
    // Must precede the COLOR test: a yes/no or date column keeps length 0 even when it carries
    // that name.
    if (tipo.kind == db::ColumnKind::Logical || tipo.kind == db::ColumnKind::Date)
        return 0;
    if (esColor())
        return 10;
    switch (tipo.kind) {
    case db::ColumnKind::Text:
        // A declared size of 30 gives 30 and one of 100 gives 64. A column without a declared size
        // counts as 255 and so also gets 64. The clamp comes before the cast, which keeps a large
        // size from wrapping in a short.
        return short(std::clamp(tipo.length > 0 ? tipo.length : 255, 1, int(kLongitudMaximaCampo)));
    case db::ColumnKind::Integer: return 6;  // -32768
    case db::ColumnKind::Long:
    case db::ColumnKind::Counter: return 11; // -2147483648
    default: return kLongitudMaximaCampo;
    }
}

TablaBuscador::TablaBuscador(db::Database bd, QString select)
    : bd_(std::move(bd)), select_(std::move(select))
{
}

void TablaBuscador::Cargar()
{
    // If the query throws, neither the rows nor the columns have been touched, so they still
    // belong together.
    filas_ = bd_.query(select_);
    campos_.clear();
    for (int c = 0; c < filas_.columnCount(); ++c) {
        const db::Column &col = filas_.column(c);
        CampoBuscador campo;
        campo.nombre = col.name;
        campo.tipo = col.type;
        campo.contador = col.type.kind == db::ColumnKind::Counter;
        campo.tabla = col.table;
        campo.origen = col.origin;
        campos_.push_back(std::move(campo));
    }
}

int TablaBuscador::columnaClave() const
{
    for (size_t c = 0; c < campos_.size(); ++c)
        if (campos_[c].contador)
            return int(c);
    return -1;
}

QString TablaBuscador::TextoCelda(const db::Row &fila, int columna)
{
    return TextoDeCampo(fila, columna);
}

// Each column is checked, so a single calculated column, or one from a joined table, makes the
// whole result read-only. The same refusal covers a call before Cargar, when there are no columns.
QString TablaBuscador::tablaEditable() const
{
    if (campos_.empty())
        noActualizable();
    const QString tabla = campos_.front().tabla;
    for (const CampoBuscador &c : campos_)
        if (c.origen.isEmpty() || c.tabla != tabla)
            noActualizable();
    return tabla;
}

db::Value TablaBuscador::ValorColumna(int columna, const QVariant &valor) const
{
    const CampoBuscador &campo = campos_.at(size_t(columna));
    const db::ColumnKind tipo = campo.tipo.kind;
    // Native Booleans and dates skip the text conversion only when the column is of the matching
    // kind; other values are converted through their text.
    if (tipo == db::ColumnKind::Logical && valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    if (tipo == db::ColumnKind::Date && valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (tipo == db::ColumnKind::Date && valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString texto = valor.isValid() ? valor.toString().trimmed() : QString();

    // The conversion takes two passes because of empty input. The kinds handled here have a value
    // for it: an empty text stays an empty text, and an empty yes/no is false.
    switch (tipo) {
    case db::ColumnKind::Text:
        if (campo.tipo.length > 0 && texto.size() > campo.tipo.length)
            throw db::Error(3163, QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de datos que "
                                                 "intenta agregar. Intente insertar o pegar menos datos."));
        return texto;
    case db::ColumnKind::Memo:
    case db::ColumnKind::Other:
        return texto;
    case db::ColumnKind::Logical: {
        if (texto.isEmpty())
            return false;
        const std::optional<bool> v = logico(texto);
        if (!v)
            sinConversion();
        return *v;
    }
    default:
        break;
    }
    // For numbers, dates and amounts, an empty field is stored as null rather than as zero.
    if (texto.isEmpty())
        return nullptr;
    switch (tipo) {
    case db::ColumnKind::Date: {
        const std::optional<QDate> fecha = text::toDate(texto);
        if (!fecha)
            sinConversion();
        return *fecha;
    }
    case db::ColumnKind::Integer: {
        // The text is parsed before the range is tested, so "abc" ends in error 3421 while
        // "40000", a good number too large for 16 bits, ends in error 6.
        const std::optional<std::int16_t> n = text::toInt16(numero(texto));
        if (!n)
            desbordamiento();
        return *n;
    }
    case db::ColumnKind::Long:
    case db::ColumnKind::Counter: {
        const std::optional<std::int32_t> n = text::toInt32(numero(texto));
        if (!n)
            desbordamiento();
        return *n;
    }
    case db::ColumnKind::Single:
        return numero(texto);
    case db::ColumnKind::Currency: {
        std::optional<db::Money> importe;
        // Two failures are kept apart: an exception while parsing is reported as overflow, an
        // empty result as a conversion error.
        try {
            importe = db::Money::fromSpanish(texto);
        } catch (const std::exception &) {
            desbordamiento();
        }
        if (!importe)
            sinConversion();
        return *importe;
    }
    default:
        return texto;
    }
}

// Columns, marks and parameters grow together in one loop, which keeps each value beside its
// column. `valores` still has a place for the auto-numbers although they are skipped. Places
// missing at its end are converted as empty fields.
std::int64_t TablaBuscador::Anadir(const std::vector<QVariant> &valores)
{
    const QString tabla = tablaEditable();
    QStringList columnas, marcas;
    db::Params parametros;
    for (size_t c = 0; c < campos_.size(); ++c) {
        if (campos_[c].contador)
            continue;
        columnas << db::quoteName(campos_[c].origen);
        marcas << QStringLiteral("?");
        parametros.push_back(ValorColumna(int(c), c < valores.size() ? valores[c] : QVariant()));
    }
    // With nothing but auto-numbers there is no column to list, hence the DEFAULT VALUES form. The
    // texts go to one arg call, which does not replace again inside inserted names, so a name
    // containing "%2" stays intact.
    const QString sql = columnas.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteName(tabla))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(db::quoteName(tabla), columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    bd_.execute(sql, parametros);
    return bd_.lastInsertId();
}

TablaBuscador::Modificacion TablaBuscador::Modificar(const QVariant &clave, const std::vector<QVariant> &valores)
{
    const int columna = columnaClave();
    if (columna < 0)
        noActualizable();
    const QString tabla = tablaEditable();
    const QString textoClave = clave.toString().trimmed();
    bool esNumero = false;
    const qint64 numeroClave = textoClave.toLongLong(&esNumero);
    // A key that is not a whole number cannot match an auto-number, so the answer comes without a
    // query.
    if (!esNumero)
        return Modificacion::NoEncontrado;

    QStringList asignaciones, columnas;
    db::Params parametros;
    for (size_t c = 0; c < campos_.size(); ++c) {
        // The comparison list takes in the key column as well; only the assignments leave out the
        // auto-numbers.
        columnas << campos_[c].origen;
        if (campos_[c].contador)
            continue;
        asignaciones << db::quoteName(campos_[c].origen) + QStringLiteral(" = ?");
        parametros.push_back(ValorColumna(int(c), c < valores.size() ? valores[c] : QVariant()));
    }
    const QString columnaSql = db::quoteName(campos_[size_t(columna)].origen);
    // The record as the list read it; one the list does not hold is taken as it is now.
    VersionFila version;
    for (const db::Row &fila : filas_)
        if (fila.value(columna) == db::Value(numeroClave))
            version = VersionFila::DeFila(tabla, campos_[size_t(columna)].origen, numeroClave, fila, columnas);
    // An empty table name shows that the loop found no loaded row with this key.
    if (version.Tabla().isEmpty())
        version = VersionFila::Leer(bd_, tabla, campos_[size_t(columna)].origen, numeroClave, columnas);
    switch (GrabarSiSinCambios(bd_, version, [&] {
        if (!asignaciones.isEmpty()) {
            // The key is added last because the mark in WHERE follows those of SET. When only
            // auto-numbers exist, no UPDATE runs and the key is simply returned.
            parametros.push_back(numeroClave);
            bd_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(db::quoteName(tabla), asignaciones.join(QStringLiteral(", ")), columnaSql),
                        parametros);
        }
        return db::Value(numeroClave);
    })) {
    case EstadoGrabacion::Grabada: return Modificacion::Modificado;
    case EstadoGrabacion::Cambiada: return Modificacion::Cambiado;
    case EstadoGrabacion::Eliminada: break;
    }
    return Modificacion::NoEncontrado;
}

// The key here is the first column, not the auto-number Modificar uses, and it may hold
// duplicates. The inner SELECT picks one row id, so one record goes at most. Without a match it
// yields null, which equals nothing, and the result is false.
bool TablaBuscador::Eliminar(const db::Value &clave)
{
    const QString tabla = tablaEditable();
    const QString columna = db::quoteName(campos_.front().origen);
    return bd_.execute(QStringLiteral("DELETE FROM %1 WHERE %3 = (SELECT %3 FROM %1 WHERE %2 = ? LIMIT 1)")
                           .arg(db::quoteName(tabla), columna, bd_.rowid(tabla)), {clave}) > 0;
}

} // namespace billing
