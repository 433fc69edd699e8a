/*
 * Builds the sales chart grids by running one SUM per cell against the tables of each year. Both
 * calculations walk the years from desde_ to hasta_ inclusive, look up that year's table, add its
 * row label and push one row of values, so filas and valores keep the same length. suma composes
 * and runs the statement, while its callers supply the condition text and the parameters in
 * matching order. A db::Error is caught per year, so one unreadable table does not stop the rest.
 */
#include "billing/reports/calculoventas.h"

#include "billing/data/tablasejercicio.h"

#include <QDate>

namespace billing {

namespace {

// The yearly view leaves both numbers at 0; they must not reach QDate, because month 0 makes no
// valid date.
struct Periodo {
    QString etiqueta;
    int mesInicial, meses;
};

} // namespace

// Keeps a reference to bd, so the database must outlive this object. With desde above hasta the
// grids have columns but no rows.
CalculoVentas::CalculoVentas(const db::Database &bd, int desde, int hasta) : bd_(bd), desde_(desde), hasta_(hasta) {}

db::Money CalculoVentas::suma(const QString &tabla, const QString &campo, const QString &condicion,
                              const db::Params &parametros) const
{
    QString sql = QStringLiteral("SELECT SUM(%1) FROM %2").arg(campo, db::quoteName(tabla));
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return bd_.scalar(sql, parametros).toMoney();
}

RejillaVentas CalculoVentas::CalcularVentasFacturas(QString &periodo, qint32 idCliente) const
{
    periodo = periodo.toUpper();
    RejillaVentas r;
    std::vector<Periodo> periodos;
    if (periodo == QLatin1String("ANUAL")) {
        r.titulo = QStringLiteral("Evolución de ventas por años");
        periodos.push_back({QStringLiteral("Base"), 0, 0});
    } else if (periodo == QLatin1String("TRIMESTRAL")) {
        r.titulo = QStringLiteral("Evolución de ventas por trimestres");
        // The first month is 3 * t - 2: quarter 3 starts at 7, July, and spans three months.
        for (int t = 1; t <= 4; ++t)
            periodos.push_back({QStringLiteral("%1 trimestre").arg(t), 3 * t - 2, 3});
    } else {
        periodo = QStringLiteral("MENSUAL");
        r.titulo = QStringLiteral("Evolución de ventas por meses");
        for (int m = 1; m <= 12; ++m)
            periodos.push_back({QString::number(m), m, 1});
    }
    const bool anual = periodo == QLatin1String("ANUAL");
    if (!anual)
        r.tituloVentana = idCliente > 0 ? QStringLiteral("Gráfico de evolución del cliente ")
                                        : QStringLiteral("Gráfico de evolución de ventas");
    for (const Periodo &p : periodos)
        r.columnas << p.etiqueta;

    for (int anio = desde_; anio <= hasta_; ++anio) {
        r.filas << QStringLiteral("%1").arg(anio, 4, 10, QLatin1Char('0'));
        std::vector<db::Money> fila(periodos.size());
        const QString tabla = bd_.tableName(TablaFacturasDe(anio));
        try {
            for (size_t i = 0; i < periodos.size() && !tabla.isEmpty(); ++i) {
                QString condicion;
                db::Params parametros;
                if (!anual) {
                    const QDate primero(anio, periodos[i].mesInicial, 1);
                    condicion = QStringLiteral("date(Fecha) BETWEEN ? AND ?");
                    // The last day is the one before the next period begins: the second quarter
                    // starts on 1 April, three months later is 1 July, less one day is 30 June.
                    // Month lengths and leap years need no table this way.
                    parametros = {primero, primero.addMonths(periodos[i].meses).addDays(-1)};
                }
                if (idCliente > 0) {
                    // The joining AND is wanted only after a date range. The client goes last in
                    // both the text and parametros, since the placeholders are filled by position.
                    condicion += condicion.isEmpty() ? QString() : QStringLiteral(" AND ");
                    condicion += QStringLiteral("IdCliente = ?");
                    parametros.push_back(idCliente);
                }
                db::Money valor = suma(tabla, QStringLiteral("Base"), condicion, parametros);
                if (!anual && idCliente > 0 && valor.isNegative())
                    valor = db::Money();
                fila[i] = valor;
            }
        } catch (const db::Error &) {
            // Also wipes the cells summed before the failure, so a year never shows a partial row.
            fila.assign(periodos.size(), db::Money());
        }
        r.valores.push_back(std::move(fila));
    }
    return r;
}

RejillaVentas CalculoVentas::CalcularVentasAlbaranes(qint32 idCliente) const
{
    RejillaVentas r;
    r.titulo = QStringLiteral("Evolución de ventas anual");
    r.columnas = QStringList{QStringLiteral("Albaranes"), QStringLiteral("Honorarios")};
    const QString cliente = idCliente >= 1 ? QStringLiteral("IdCliente = ?") : QString();
    const db::Params parametros = idCliente >= 1 ? db::Params{idCliente} : db::Params{};
    for (int anio = desde_; anio <= hasta_; ++anio) {
        r.filas << QStringLiteral("%1").arg(anio, 4, 10, QLatin1Char('0'));
        std::vector<db::Money> fila(2);
        const QString tabla = bd_.tableName(TablaAlbaranesDe(anio));
        try {
            if (!tabla.isEmpty()) {
                // COALESCE turns a NULL Tipo into '', which makes the NOT below true; a bare NULL
                // would satisfy neither condition and the note would drop out of both columns.
                const QString honorario = QStringLiteral("UPPER(COALESCE(Tipo, '')) = 'H'");
                const auto y = [&](const QString &c) { return cliente.isEmpty() ? c : cliente + QStringLiteral(" AND ") + c; };
                // Every note that is no fee line (empty, NULL or any other type) adds to "Albaranes".
                fila[0] = suma(tabla, QStringLiteral("Importe"), y(QStringLiteral("NOT ") + honorario), parametros);
                fila[1] = suma(tabla, QStringLiteral("Importe"), y(honorario), parametros);
            }
        } catch (const db::Error &) {
            fila.assign(2, db::Money());
        }
        r.valores.push_back(std::move(fila));
    }
    return r;
}

} // namespace billing
