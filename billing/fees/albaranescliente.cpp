/*
 * Builds and runs the SQL for the typed delivery notes of one yearly table at a time. Each table
 * name passes a name check before it joins a statement, while a note's key and values are bound.
 * The list and the count share one WHERE builder, so both leave out rows of type H. For an edit,
 * the version is taken first and then the note is read; the save needs both and writes only while
 * the row still matches that version.
 */
#include "billing/fees/albaranescliente.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "platform/db/schema.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

// A table name of the program's, quoted for a statement.
const QString &nombreValido(const QString &tabla)
{
    // A table name cannot be bound as a parameter, so it is checked before it becomes SQL text; a
    // refused one throws error 3125.
    if (!EsNombreSql(tabla))
        throw db::Error(3125, QStringLiteral("'%1' no es un nombre válido.").arg(tabla));
    return tabla;
}

QString tablaSql(const QString &tabla) { return db::quoteName(nombreValido(tabla)); }

// The WHERE clause of a filter; the client's code is a number written by the program.
QString condicion(const FiltroAlbaranes &f, bool conPendientes)
{
    // The parentheses inside kTecleados keep its OR apart from the AND conditions added below. Its
    // NULL test is needed because Tipo <> 'H' alone is not true for a note without a type.
    QString c = QStringLiteral(" WHERE ") + AlbaranesCliente::kTecleados;
    if (!f.todosLosClientes)
        c += QStringLiteral(" AND IdCliente = ") + QString::number(f.idCliente);
    // SelectLista passes true and Contar false, so with soloPendientes set the count can exceed
    // the rows listed.
    if (conPendientes && f.soloPendientes)
        c += QStringLiteral(" AND Facturado = 0");
    return c;
}

} // namespace

QString AlbaranesCliente::NombreTabla(int anio)
{
    return anio >= 1000 && anio <= 9999 ? QStringLiteral("Albaranes") + QString::number(anio) : QString();
}

int AlbaranesCliente::AnioDeTabla(const QString &tabla)
{
    // right(4) returns the whole text when it is shorter, so "A26" fails the length test;
    // "Albaranes2026" gives 2026.
    const QString anio = tabla.right(4);
    if (anio.size() != 4)
        return 0;
    // QChar::isDigit also accepts digits of other scripts, so the second test keeps only ASCII
    // ones.
    for (QChar c : anio)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    return anio.toInt();
}

QString AlbaranesCliente::SelectLista(const QString &tabla, const FiltroAlbaranes &filtro)
{
    return QStringLiteral("SELECT IdAlbaran, IdAlbaran, Fecha, Texto, Importe, Facturado FROM ") + tablaSql(tabla)
        + condicion(filtro, true) + QStringLiteral(" ORDER BY IdAlbaran");
}

int AlbaranesCliente::Contar(const QString &tabla, const FiltroAlbaranes &filtro)
{
    return int(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tablaSql(tabla) + condicion(filtro, false))
                   .toInteger());
}

bool AlbaranesCliente::HayPendientesCliente(int anio, qint32 idCliente)
{
    try {
        const QString tabla = BdPrincipal.tableName(QStringLiteral("albaranes") + QString::number(anio));
        if (tabla.isEmpty())
            return false;
        return !BdPrincipal
                    .scalar(QStringLiteral("SELECT 1 FROM ") + tablaSql(tabla) + QStringLiteral(" WHERE IdCliente = ? AND ")
                                + kTecleados + QStringLiteral(" AND Facturado = 0 LIMIT 1"),
                            {idCliente})
                    .isNull();
    } catch (const db::Error &) {
        return false;
    }
}

qint64 AlbaranesCliente::NumeroPropuesto(const QString &tabla)
{
    const db::Value maximo = BdPrincipal.scalar(QStringLiteral("SELECT MAX(IdAlbaran) FROM ") + tablaSql(tabla));
    const qint64 n = maximo.isNull() ? 0 : maximo.toInteger();
    // A highest number of 41 proposes 42; an empty table or a highest number below 1 proposes 1.
    return n > 0 ? n + 1 : 1;
}

std::optional<Albaran> AlbaranesCliente::Leer(const QString &tabla, qint64 id)
{
    const db::RecordSet rs = BdPrincipal.query(
        QStringLiteral("SELECT IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Facturado, IdFactura FROM ")
            + tablaSql(tabla) + QStringLiteral(" WHERE IdAlbaran = ?"),
        {id});
    if (rs.isEmpty())
        return std::nullopt;
    const db::Row &f = rs.first();
    // Fields are taken by position, so this order must follow the SELECT list above; idFactura
    // stays empty when the column is NULL.
    Albaran a{f.integer(0), qint32(f.integer(1)), f.date(2), f.text(3), f.money(4), f.logical(5), f.logical(6), {}};
    if (!f.isNull(7))
        a.idFactura = f.integer(7);
    return a;
}

VersionFila AlbaranesCliente::Version(const QString &tabla, qint64 id)
{
    return VersionFila::Leer(BdPrincipal, nombreValido(tabla), QStringLiteral("IdAlbaran"), id);
}

VersionFila AlbaranesCliente::Nuevo(const QString &tabla)
{
    return VersionFila::Nueva(nombreValido(tabla), QStringLiteral("IdAlbaran"));
}

EstadoGrabacion AlbaranesCliente::Grabar(const QString &tabla, const Albaran &a, VersionFila &version)
{
    // A new version is rebuilt for tabla, so the insert and the version name the same table even
    // if it was made for another year.
    if (version.EsNueva())
        version = Nuevo(tabla);
    return GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO ") + tablaSql(tabla)
                                    + QStringLiteral(" (IdCliente, Fecha, Texto, Importe, Suplido, Facturado) "
                                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                                {a.idCliente, a.fecha, a.texto, a.importe, a.suplido, a.facturado});
            return BdPrincipal.lastInsertId();
        }
        // The update goes to the version's own table, not to tabla, which may have changed since
        // the note was read. IdFactura is not in the list and keeps its stored value.
        BdPrincipal.execute(
            QStringLiteral("UPDATE ") + tablaSql(version.Tabla())
                + QStringLiteral(" SET IdCliente = ?, Fecha = ?, Texto = ?, Importe = ?, Suplido = ?, Facturado = ? "
                                 "WHERE IdAlbaran = ?"),
            {a.idCliente, a.fecha, a.texto, a.importe, a.suplido, a.facturado, version.Clave()});
        return version.Clave();
    });
}

void AlbaranesCliente::Eliminar(const QString &tabla, qint64 id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM ") + tablaSql(tabla) + QStringLiteral(" WHERE IdAlbaran = ?"), {id});
}

QString AlbaranesCliente::NombreCliente(qint32 idCliente)
{
    return text::trim(
        BdPrincipal.scalar(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = ?"), {idCliente}).toText());
}

} // namespace billing
