/*
 * Builds the lines that summarise a client's billing and marks one of its invoices as collected.
 * Filas first resolves the stored table name of each year, then walks the years twice, upwards for
 * uncollected invoices and downwards for yearly sums. A pending row carries its table, series and
 * number, and MarcarCobrada uses them to reach the same invoice again. Filas logs database errors
 * year by year and goes on, whereas MarcarCobrada lets them reach its caller.
 */
#include "billing/clients/infointeres.h"

#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <map>

Q_LOGGING_CATEGORY(lcClientesResumen, "zvk.clients.summary")

namespace billing {

namespace {

const QString kImporte = QStringLiteral("#,##0.00");

// Columns are named through the table's alias ("f."), so that a column the table lacks is an
// error rather than a text: SQLite reads an unknown name in double quotes alone as a string.
QString entreComillas(const QString &nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// The stored name of the year's invoice table; "" when the database has none. Asked for that
// one name (the load of every client runs it), without regard to case.
QString tablaDelAnio(const db::Database &bd, int anio)
{
    const QString buscada = QStringLiteral("FACTURAS%1").arg(anio);
    const db::Value nombre = bd.isServer() // the server's catalogue is no table of SQLite's
        ? db::Value(bd.tableName(buscada))
        : bd.scalar(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {buscada});
    // The name is later joined into SQL text, since a table cannot be a bound parameter, so one
    // that fails EsNombreSql counts as no table.
    return EsNombreSql(nombre.toText()) ? nombre.toText() : QString();
}

} // namespace

// "2023" gives 2023, while "23" or an empty text gives anioActual. A year later than the last one
// is not corrected: the loops of Filas then do not run and the summary is empty.
int InfoInteres::PrimerAnio(const QString &ejercicioInfo, int anioActual)
{
    static const QRegularExpression cuatroCifras(QStringLiteral("^[0-9]{4}$"));
    const QString t = text::trim(ejercicioInfo);
    return cuatroCifras.match(t).hasMatch() ? t.toInt() : anioActual;
}

std::vector<FilaInfoInteres> InfoInteres::Filas(const db::Database &bd, qint32 idCliente, int primero, int ultimo)
{
    std::vector<FilaInfoInteres> filas;
    // A year whose lookup throws gets no name; reading it later with [] yields an empty string, so
    // both loops below skip it like a year without a table.
    std::map<int, QString> tablas;
    for (int anio = primero; anio <= ultimo; ++anio) {
        try {
            tablas[anio] = tablaDelAnio(bd, anio);
        } catch (const db::Error &e) {
            qCWarning(lcClientesResumen) << "invoices of" << anio << "left out:" << e.message();
        }
    }
    for (int anio = primero; anio <= ultimo; ++anio) {
        const QString &tabla = tablas[anio];
        if (tabla.isEmpty())
            continue;
        try {
            const db::RecordSet rs = bd.query(
                QStringLiteral("SELECT f.IdFactura, f.Serie, f.Fecha, f.%1 FROM %2 f WHERE f.IdCliente = ? AND f.Cobrada = 0 "
                               "ORDER BY f.%3")
                    .arg(entreComillas(esquema::Liquido), entreComillas(tabla), bd.rowid(tabla)),
                {idCliente});
            for (const db::Row &r : rs) {
                FilaInfoInteres f;
                f.pendiente = true;
                f.anio = anio;
                f.tabla = tabla;
                f.serie = r.value("Serie");
                f.factura = qint32(r.integer("IdFactura"));
                f.fecha = r.date("Fecha");
                f.concepto = QStringLiteral("Factura ") + text::formatInteger(f.factura, u"000000")
                    + QStringLiteral(" de fecha ") + text::formatDate(f.fecha, text::kShortDate)
                    + QStringLiteral(" pendiente de cobro ");
                f.valor = r.money(esquema::Liquido).format(kImporte);
                filas.push_back(std::move(f));
            }
        } catch (const db::Error &e) {
            qCWarning(lcClientesResumen) << "pending invoices of" << tabla << "left out:" << e.message();
        }
    }
    for (int anio = ultimo; anio >= primero; --anio) {
        const QString &tabla = tablas[anio];
        if (tabla.isEmpty())
            continue;
        try {
            // Adds up collected and pending invoices alike. It has its own try, so a year whose
            // pending list failed can still show its total.
            const db::Value suma = bd.scalar(QStringLiteral("SELECT SUM(f.%1) FROM %2 f WHERE f.IdCliente = ?")
                                                 .arg(entreComillas(esquema::Liquido), entreComillas(tabla)),
                                             {idCliente});
            // SUM over no rows is null, not 0, so a year without invoices of the client adds no
            // line, while invoices that cancel out still show a zero.
            if (suma.isNull())
                continue;
            FilaInfoInteres f;
            f.anio = anio;
            f.tabla = tabla;
            f.concepto = QStringLiteral("Importe líquido facturado en ") + QString::number(anio);
            f.valor = suma.toMoney().format(kImporte);
            filas.push_back(std::move(f));
        } catch (const db::Error &e) {
            qCWarning(lcClientesResumen) << "year total of" << tabla << "left out:" << e.message();
        }
    }
    return filas;
}

QString InfoInteres::Pregunta(const FilaInfoInteres &fila)
{
    return QStringLiteral("Va a marcar la factura ") + QString::number(fila.factura) + QStringLiteral(" de fecha ")
        + text::formatDate(fila.fecha, text::kShortDate) + QStringLiteral(" como cobrada") + QChar(u'\r')
        + QStringLiteral("¿Conforme?");
}

std::int64_t InfoInteres::MarcarCobrada(db::Database &bd, qint32 idCliente, const FilaInfoInteres &fila)
{
    // Total rows carry a table name too but no invoice number, so pendiente is what keeps them out
    // of the UPDATE.
    if (!fila.pendiente || !EsNombreSql(fila.tabla))
        return 0;
    // A null series must match a null one, which = never does. With invoice 7 both in series A and
    // without a series, only the one shown is changed.
    return bd.execute(QStringLiteral("UPDATE %1 SET Cobrada = -1 WHERE IdFactura = ? AND IdCliente = ? AND Serie IS NOT DISTINCT FROM ?")
                          .arg(entreComillas(fila.tabla)),
                      {fila.factura, idCliente, fila.serie});
}

} // namespace billing
