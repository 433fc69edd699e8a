/*
 * Copies the chosen invoices of one year, and their state rows, from that year's tables into fixed
 * work tables, then sets the shared Informe variables for the chosen template.
 * PrepararListaFacturas first checks the input and builds a condition text with its parameters in
 * step, then replaces the work rows in one transaction, and fills the request only after the
 * commit. For the threshold report, Opcion_mayor3005 extends that condition with a list of row
 * numbers worked out in memory. CargarDefectosListaFacturas is separate and only supplies the
 * window's starting values.
 */
#include "billing/reports/listafacturas.h"

#include "billing/data/conversiones.h"
#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "common/peticioninforme.h"
#include "platform/db/money.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"

#include <QHash>
#include <algorithm>
#include <QStringList>

namespace billing {

namespace {

const QString kFacturas = QStringLiteral("FACTURAS");
const QString kEstados = QStringLiteral("ESTADOFACTURAS");
// The limit itself counts as reached: both comparisons use >=.
const db::Money kUmbral = db::Money(3005);

// The highest IdFactura of `tabla`, 0 when it has none.
qint32 UltimoNumero(const db::Database &bd, const QString &tabla)
{
    // MAX over an empty table gives one NULL, not zero rows, hence the test before the conversion.
    const db::Value v = bd.scalar(QStringLiteral("SELECT MAX(IdFactura) FROM ") + db::quoteName(tabla));
    return v.isNull() ? 0 : NumeroEntero(v.toReal());
}

// The date and number conditions of the threshold queries, on the invoice table "F".
const QString kIntervalo = QStringLiteral(
    "date(F.Fecha) BETWEEN ? AND ? AND F.IdFactura BETWEEN ? AND ?");

void Pedir(TipoListaFacturas tipo, const QString &anio, bool otroAnio)
{
    // Only the threshold and per-client subtitles use this suffix; the detailed list names its
    // year in each case and the unpaid list shows none.
    const QString sufijo = otroAnio ? QStringLiteral(" . Año ") + anio : QString();
    InformeTitulo = QStringLiteral("Facturas emitidas");
    switch (tipo) {
    case TipoListaFacturas::Detallado:
        InformeFichero = QStringLiteral("9Fac0006.rpt");
        InformeSubtitulo = QStringLiteral("Relación de facturas emitidas. Ejercicio ") + anio;
        break;
    case TipoListaFacturas::PendientesCobro:
        InformeFichero = QStringLiteral("9Fac0008.rpt");
        InformeSubtitulo = QStringLiteral("Relación de facturas emitidas pendientes de cobro agrupadas por cliente");
        break;
    case TipoListaFacturas::Mayor3005:
        InformeFichero = QStringLiteral("9Fac0022.rpt");
        InformeSubtitulo = QStringLiteral("Relación de facturas emitidas agrupadas por cliente. ")
            + QStringLiteral("Incluye solamente facturaciones superiores a 3005 euros") + sufijo;
        break;
    case TipoListaFacturas::AcumuladoCliente:
        InformeFichero = QStringLiteral("9Fac0007.rpt");
        InformeSubtitulo = QStringLiteral("Relación de facturas emitidas agrupadas por cliente. ") + sufijo;
        break;
    }
    InformeBaseDatos = RutaBaseDatos;
    InformeSQL.clear();
    InformeModo = ModoPantalla;
    // Assigned for every kind, so a true left by an earlier detailed list does not carry over to
    // the next report.
    InformeMantenerArea4 = tipo == TipoListaFacturas::Detallado;
}

// "ddmmyy" of a date given as dd/mm/yyyy.
QString FechaCorta(const QString &fecha)
{
    const auto d = text::toDate(fecha);
    return d ? text::formatDate(*d, u"ddmmyy") : QString();
}

} // namespace

DefectosListaFacturas CargarDefectosListaFacturas(const db::Database &bd, const QString &tablaFacturas)
{
    DefectosListaFacturas d;
    // An empty name means that the table does not exist; it is tested before UltimoNumero, whose
    // query needs a real table.
    const QString tabla = bd.tableName(tablaFacturas);
    d.ultimaFactura = QString::number(tabla.isEmpty() ? 0 : UltimoNumero(bd, tabla));
    bool valida = false;
    // The year comes from the end of the table name: "FACTURAS2024" gives "24", and the first day
    // is built from "1/1/24". `valida` is only there to receive the outcome, which is not used
    // here.
    const QString anio = tablaFacturas.right(2);
    d.fechaInicial = FechaCorta(ValidarFecha(QStringLiteral("1/1/") + anio, false, valida));
    d.fechaFinal = FechaCorta(ValidarFecha(QStringLiteral("31/12/") + anio, false, valida));
    d.hoy = ValidarFecha(text::formatDate(ui::today(), text::kShortDate), false, valida);
    return d;
}

std::int64_t CopiarFilas(db::Database &bd, const QString &destino, const QString &origen,
                         const QString &condicion, const db::Params &parametros)
{
    // Matching by name lets the two tables differ in column order and in extra columns. Source
    // columns unknown to the destination are not copied, and destination columns unknown to the
    // source get their default.
    const std::vector<db::ColumnInfo> columnasDestino = bd.columns(destino);
    QStringList comunes;
    for (const db::ColumnInfo &c : bd.columns(origen))
        for (const db::ColumnInfo &d : columnasDestino)
            if (db::sameName(c.name, d.name)) {
                comunes << db::quoteName(d.name);
                break;
            }
    if (comunes.isEmpty())
        return 0;
    const QString lista = comunes.join(QStringLiteral(", "));
    // The same list serves INSERT and SELECT, which keeps each value in its own column whatever
    // the order in either table.
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                      .arg(db::quoteName(destino), lista, db::quoteName(origen));
    // The condition goes into the statement as it stands, so values belong in `parametros`, in the
    // order of its question marks.
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return bd.execute(sql, parametros);
}

QString Opcion_mayor3005(const db::Database &bd, const QString &seleccion, const QString &tabla,
                         const QDate &fechaInicial, const QDate &fechaFinal, qint32 desde,
                         qint32 hasta)
{
    const QString fila = bd.rowid(tabla);
    const db::RecordSet filas = bd.query(
        QStringLiteral("SELECT F.%2 AS Fila, C.CIF AS CIF, F.Base AS Base, F.IVA AS IVA FROM %1 AS F "
                       "INNER JOIN CLIENTES AS C ON F.IdCliente = C.IdCliente WHERE ")
                .arg(db::quoteName(tabla), fila)
            + kIntervalo + QStringLiteral(" ORDER BY F.") + fila,
        {fechaInicial, fechaFinal, desde, hasta});

    // Totals per tax identifier (compared without regard to case, as the database groups
    // them); invoices of clients without one are judged one by one.
    struct Grupo {
        db::Money total;
        std::vector<std::int64_t> filas;
    };
    QHash<QString, Grupo> grupos;
    QStringList orden;
    std::vector<std::int64_t> elegidas;
    for (const db::Row &f : filas) {
        // Amounts are judged with VAT, and a negative invoice lowers its group's total.
        const db::Money importe = f.money("Base") + f.money("IVA");
        const QString cif = f.text("CIF").trimmed().toUpper();
        if (cif.isEmpty()) {
            if (importe >= kUmbral)
                elegidas.push_back(f.integer("Fila"));
            continue;
        }
        // Clients that share a tax identifier fall into one group: invoices of 2000 and 1005 under
        // two client codes total 3005 and both are chosen, while 2000 and 1004.99 choose neither.
        auto it = grupos.find(cif);
        if (it == grupos.end()) {
            it = grupos.insert(cif, {});
            orden << cif;
        }
        it->total += importe;
        it->filas.push_back(f.integer("Fila"));
    }
    for (const QString &cif : orden) {
        const Grupo &g = grupos[cif];
        // A group is taken whole or not at all, so small invoices are listed too once the total
        // reaches the limit.
        if (g.total >= kUmbral)
            elegidas.insert(elegidas.end(), g.filas.begin(), g.filas.end());
    }
    std::sort(elegidas.begin(), elegidas.end());

    QString lista = QStringLiteral("0");
    for (std::int64_t fila : elegidas)
        lista += QLatin1Char(',') + QString::number(fila);
    // `fila` is again the row number column here; the loop variable of that name has ended. The
    // added part holds no question marks, so the parameters prepared for `seleccion` still fit.
    return seleccion + QStringLiteral(" AND (") + fila + QStringLiteral(" IN (") + lista + QStringLiteral("))");
}

ResultadoListaFacturas PrepararListaFacturas(db::Database &bd, const ParametrosListaFacturas &p)
{
    const auto inicial = text::toDate(p.fechaInicial);
    const auto final_ = text::toDate(p.fechaFinal);
    if (!inicial || !final_)
        return {QStringLiteral("Debe de acotar en el tiempo las facturas a listar")};
    // Each year has its own tables and only one pair is read, so a period cannot cross into
    // another year.
    if (inicial->year() != final_->year())
        return {QStringLiteral("El periódo comprendido debe de estar en un mismo año")};

    // The year's tables: their names are made of the four digits of the year alone.
    const QString anio = QStringLiteral("%1").arg(inicial->year(), 4, 10, QLatin1Char('0'));
    const QString origen = bd.tableName(kFacturas + anio);
    const QString estados = bd.tableName(kEstados + anio);
    if (origen.isEmpty() || estados.isEmpty())
        return {QStringLiteral("No existen facturas del año ") + anio};

    // Numbers below 1 become 1, so 0 or a negative value starts at the first invoice.
    const qint32 desde = std::max(NumeroEntero(p.desde), 1);
    qint32 hasta = NumeroEntero(p.hasta);
    // For an empty table this gives 0, and the range from 1 to 0 then selects nothing.
    if (hasta < 1)
        hasta = UltimoNumero(bd, origen);

    // Comes after the date and table checks, so their messages are shown even when no client was
    // chosen.
    if (p.unCliente && !p.cliente)
        return {};

    QString seleccion;
    db::Params parametros;
    // For one client the number range does not limit the invoices, but it still limits the state
    // rows copied below and the totals of the threshold report.
    if (p.unCliente) {
        seleccion = QStringLiteral("IdCliente = ?");
        parametros.push_back(*p.cliente);
    } else {
        seleccion = QStringLiteral("IdFactura BETWEEN ? AND ?");
        parametros.push_back(desde);
        parametros.push_back(hasta);
    }
    // The dates are added last in both branches, so the text and the parameters must keep this
    // order. date() drops any time of day, which keeps invoices of the final day in.
    seleccion += QStringLiteral(" AND date(Fecha) BETWEEN ? AND ?");
    parametros.push_back(*inicial);
    parametros.push_back(*final_);
    if (p.tipo == TipoListaFacturas::Mayor3005)
        seleccion = Opcion_mayor3005(bd, seleccion, origen, *inicial, *final_, desde, hasta);

    // Everything before this point only reads, which is why a refusal leaves the work tables
    // untouched.
    db::Transaction t(bd);
    if (bd.hasTable(kFacturas)) {
        bd.execute(QStringLiteral("DELETE FROM FACTURAS"));
        bd.execute(QStringLiteral("DELETE FROM ESTADOFACTURAS"));
    }
    CopiarFilas(bd, kFacturas, origen, seleccion, parametros);
    CopiarFilas(bd, kEstados, estados, QStringLiteral("IdFactura BETWEEN ? AND ?"), {desde, hasta});
    t.commit();

    // The year is flagged when the source is not the working table: with FACTURAS2024 in use, a
    // list from FACTURAS2023 gets " . Año 2023". Upper case on both sides keeps a difference in
    // letter case from counting as another year.
    Pedir(p.tipo, anio, TablaFacturas.toUpper() != origen.toUpper());
    return {{}, true};
}

} // namespace billing
