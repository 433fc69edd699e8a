/*
 * Keeps the shared connection BdPrincipal and answers the small lookups made on it or on another
 * database. AbrirBaseDatos has to run before MaximoCampo and SiguienteNumeroFactura, which query
 * that connection; BuscarValor and ExisteTabla open and close one of their own for each call.
 * Names spliced into a SELECT pass through q, which refuses or quotes them. Results leave through
 * entero32 as checked 32-bit numbers, or through TextoDeCampo as display text.
 */
#include "billing/data/dbaccess.h"

#include "billing/data/programlog.h"
#include "billing/data/programvalues.h"
#include "common/reinicioprograma.h"
#include "platform/db/networkfs.h"
#include "platform/fs/paths.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"

#include <QFileInfo>
#include <cmath>

namespace billing {

namespace {
constexpr int kNombreNoValido = 3125;

// Hands back the very reference it was given, so the result lives only as long as the argument
// does.
const QString &nombre(const QString &n)
{
    if (!EsNombreSql(n))
        throw db::Error(kNombreNoValido,
                        QStringLiteral("'%1' no es un nombre válido.").arg(n));
    return n;
}

QString q(const QString &n) { return db::quoteName(nombre(n)); }

// A table name, or a SELECT taken as a sub-query (one statement: its own ";" is dropped).
QString fuenteSql(const QString &origen)
{
    QString o = origen.trimmed();
    // The seventh character must be a space, so a table named "SELECTOS" or the bare word "select"
    // is still quoted as a name. The size test comes first because at(6) needs seven characters.
    if (!o.startsWith(QLatin1String("select"), Qt::CaseInsensitive) || o.size() < 7
        || !o.at(6).isSpace())
        return q(o);
    // Trims again after each cut, so "...; ;" loses both semicolons; one left inside the
    // parentheses would break the statement.
    while (o.endsWith(QLatin1Char(';')))
        o = o.chopped(1).trimmed();
    return QLatin1Char('(') + o + QLatin1Char(')');
}

// Narrows by the stored type: integers are compared exactly, reals and numeric texts go through a
// double. Callers test for null first.
qint32 entero32(const db::Value &v)
{
    double d = 0;
    switch (v.type()) {
    case db::Value::Type::Integer: {
        const std::int64_t n = v.toInteger();
        // Checked before the cast, which would otherwise turn 2147483648 into -2147483648.
        if (n < INT32_MIN || n > INT32_MAX)
            throw db::Error(db::Error::Overflow, QStringLiteral("Desbordamiento"));
        return qint32(n);
    }
    case db::Value::Type::Real:
        d = v.toReal();
        break;
    default: {
        const auto n = text::toDouble(v.toText());
        if (!n)
            throw db::Error(13, QStringLiteral("No coinciden los tipos"));
        d = *n;
    }
    }
    const auto r = text::toInt32(d);
    if (!r)
        throw db::Error(db::Error::Overflow, QStringLiteral("Desbordamiento"));
    return *r;
}

// Id of the registered exit cleanup, 0 while there is none; AbrirBaseDatos needs it to replace the
// old registration.
int gLimpiezaSalida = 0;

// SQLite's locks, on which every save of several seats rests, are unreliable on such shares.
void avisarSiEnRed(const QString &ruta)
{
    if (ruta == BaseEnRedAvisada)
        return;
    const QString tipo = db::networkFileSystem(ruta);
    if (tipo.isEmpty())
        return;
    // Set before the log and the box, so the path counts as warned even if the log cannot be
    // written.
    BaseEnRedAvisada = ruta;
    try {
        EscribirLog(QStringLiteral("Aviso: la base de datos %1 está en una carpeta de red (%2)").arg(ruta, tipo));
    } catch (const LogError &) {
        // The box below still tells the user.
    }
    ui::MsgBox(AvisoBaseEnRed(ruta, tipo), ui::vbExclamation, QStringLiteral("Aviso"));
}

// The comma operator lets the registration run as the initialiser of a constant whose value is
// simply true. The handler leaves the id at 0, so a later AbrirBaseDatos has nothing to withdraw.
const bool reiniciable = (AlReiniciarPrograma([] {
                              if (gLimpiezaSalida)
                                  ui::removeExitCleanup(gLimpiezaSalida);
                              gLimpiezaSalida = 0;
                          }),
                          true);
} // namespace

QString AvisoBaseEnRed(const QString &ruta, const QString &tipo)
{
    // Both values go in one arg call: with two chained calls, a "%2" inside the path would be
    // replaced as well.
    return QStringLiteral("La base de datos %1 está en una carpeta de red (%2).\n\n"
                          "En una carpeta de red los bloqueos del fichero no son fiables: si trabajan con "
                          "esta base de datos varios puestos a la vez, se pueden perder o dañar datos. "
                          "Trabaje con ella desde un solo puesto o, para trabajar desde varios, use una base "
                          "de datos en un servidor PostgreSQL.")
        .arg(ruta, tipo);
}

// Letters are Unicode letters, so "FACTURACIÓN" passes. "FACTURAS2024" passes too, "2024FACTURAS"
// does not. The empty test must precede at(0).
bool EsNombreSql(const QString &n)
{
    if (n.isEmpty() || n.size() > 64 || n.at(0).isDigit())
        return false;
    for (QChar c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

QString TextoDeCampo(const db::Row &fila, int columna)
{
    // Texts and whole numbers, most of what lists show, without the detour through QVariant.
    const db::Value &valor = fila.value(columna);
    const db::ColumnKind tipo = fila.header().at(columna).type.kind;
    // A date stored as text is held back here, because it must go through typed() to be formatted
    // as a date.
    if (valor.type() == db::Value::Type::Text && tipo != db::ColumnKind::Date)
        return valor.toText();
    // Other kinds fall through: a yes/no column holding 1 must give "Verdadero", not "1".
    if (valor.type() == db::Value::Type::Integer
        && (tipo == db::ColumnKind::Counter || tipo == db::ColumnKind::Long
            || tipo == db::ColumnKind::Integer || tipo == db::ColumnKind::Other))
        return QString::number(valor.toInteger());
    if (tipo == db::ColumnKind::Single && valor.type() == db::Value::Type::Real) {
        // A single-precision value shows the digits of its own precision.
        const float simple = float(valor.toReal());
        // A value beyond float range, such as 1e39, turns infinite here and is left to the general
        // path.
        if (std::isfinite(simple))
            return text::numberText(simple);
    }
    const QVariant v = fila.typed(columna);
    if (!v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<db::Money>())
        return text::numberText(v.value<db::Money>().toDouble());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return text::format(v);
}

void AbrirBaseDatos(const QString &ruta)
{
    const bool servidor = db::isServerAddress(ruta); // a server database: its address opens it
    // A server address gets an empty QFileInfo, so it is never resolved as a path.
    const QFileInfo fichero(servidor ? QString() : fs::resolvePath(ruta));
    if (!servidor && (ruta.trimmed().isEmpty() || !fichero.isFile() || fichero.isHidden())) {
        ui::MsgBox(QStringLiteral("No se localizó la base de datos ") + ruta + QLatin1Char('.'),
                   ui::vbInformation, QStringLiteral("Aviso"));
        ui::exitProcess(0);
        return;
    }
    // Closed only after the file checks. If the open below throws, BdPrincipal stays closed, which
    // the exit cleanup allows for with isOpen.
    if (BdPrincipal.isOpen())
        BdPrincipal.close();
    BdPrincipal = db::Database::open(servidor ? ruta.trimmed() : fichero.absoluteFilePath(), db::OpenMode::ReadWrite);
    if (!servidor)
        avisarSiEnRed(fichero.absoluteFilePath());
    // The old cleanup goes before the new one is added, so repeated opens leave a single
    // registration.
    if (gLimpiezaSalida)
        ui::removeExitCleanup(gLimpiezaSalida);
    gLimpiezaSalida = ui::addExitCleanup([] {
        gLimpiezaSalida = 0;
        if (BdPrincipal.isOpen())
            BdPrincipal.close();
    });
}

QString BuscarValor(const QString &campoDevuelto, const QString &campoClave,
                    const QString &valorClave, const QString &origen, bool claveEsTexto,
                    const QString &rutaBd)
{
    const QString sql = QStringLiteral("SELECT ") + q(campoDevuelto) + QStringLiteral(" FROM ")
        + fuenteSql(origen) + QStringLiteral(" WHERE ") + q(campoClave)
        + QStringLiteral(" = ? LIMIT 1");
    db::Value clave;
    if (claveEsTexto) {
        clave = valorClave;
    } else {
        const auto n = text::toDouble(valorClave);
        if (!n)
            return {}; // no row has a key that is no number
        // "12" is bound as the integer 12, a fraction as a double. Whole doubles below 9e15 are
        // exact (2^53 is about 9.007e15) and fit the cast.
        if (std::floor(*n) == *n && std::fabs(*n) < 9e15)
            clave = std::int64_t(*n);
        else
            clave = *n;
    }
    db::Database bd = db::Database::open(db::isServerAddress(rutaBd) ? rutaBd : fs::resolvePath(rutaBd),
                                         db::OpenMode::ReadWrite);
    const db::RecordSet filas = bd.query(sql, {clave});
    // The rows are read after this close, so the RecordSet must hold its data without the
    // connection.
    bd.close();
    return filas.isEmpty() ? QString() : TextoDeCampo(filas.first(), 0).trimmed();
}

bool ExisteTabla(const QString &rutaBd, const QString &tabla)
{
    db::Database bd = db::Database::open(db::isServerAddress(rutaBd) ? rutaBd : fs::resolvePath(rutaBd),
                                         db::OpenMode::ReadWrite);
    const bool existe = bd.hasTable(tabla);
    bd.close();
    return existe;
}

qint32 MaximoCampo(const QString &tabla, const QString &campo, const QString &condicion,
                   const db::Params &parametros)
{
    QString sql = QStringLiteral("SELECT MAX(") + q(campo) + QStringLiteral(") AS puntero FROM ")
        + q(tabla);
    if (!condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    const db::Value maximo = BdPrincipal.scalar(sql, parametros);
    // MAX over no rows still returns one row, holding null; that is the case turned into 0.
    return maximo.isNull() ? 0 : entero32(maximo);
}

// Only computes the number and reserves nothing: until an invoice is stored with it, another call
// returns the same one. A highest number of 41 gives 42.
qint32 SiguienteNumeroFactura(QString &serie)
{
    serie = serie.trimmed();
    QString sql = QStringLiteral("SELECT MAX(IdFactura) FROM ") + q(TablaFacturas);
    db::Params parametros;
    if (!serie.isEmpty()) {
        sql += QStringLiteral(" WHERE RTRIM(Serie) = ? COLLATE NOCASE");
        parametros.push_back(serie);
    }
    const db::Value ultimo = BdPrincipal.scalar(sql, parametros);
    const qint32 numero = ultimo.isNull() ? 0 : entero32(ultimo);
    // Tested before adding, since INT32_MAX + 1 is undefined for a signed integer.
    if (numero == INT32_MAX)
        throw db::Error(db::Error::Overflow, QStringLiteral("Desbordamiento"));
    return numero + 1;
}

qint32 SiguienteNumeroFactura(const QString &serie)
{
    QString s = serie;
    // The copy is a non-const lvalue, so this picks the overload above instead of calling itself.
    return SiguienteNumeroFactura(s);
}

} // namespace billing
