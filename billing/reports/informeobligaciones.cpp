/*
 * Prepares the obligations report by composing its SELECT, wording its subtitle and placing both
 * in the shared Informe variables. The same list of accrual type ids drives the filter and the
 * subtitle, and an empty list means no filter in one and the general wording in the other.
 */
#include "billing/reports/informeobligaciones.h"

#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "common/peticioninforme.h"

#include <QStringList>

namespace billing {

std::vector<std::pair<qint32, QString>> DevengosPosibles(const db::Database &bd)
{
    std::vector<std::pair<qint32, QString>> lista;
    for (const db::Row &f : bd.query(QStringLiteral("SELECT IdDevengo, Texto FROM DEVENGOS ORDER BY IdDevengo")))
        lista.emplace_back(qint32(f.integer("IdDevengo")), f.text("Texto"));
    return lista;
}

QString SeleccionObligaciones(const ParametrosObligaciones &p)
{
    // The inner joins leave out clients without obligations. The condition from
    // CondicionClienteActivo must refer to the table by its full name, as no alias is defined
    // here.
    QString sql = QStringLiteral(
        "SELECT CLIENTES.IdCliente, CLIENTES.Nombre, CLIOBLIGACIONES.Devengo, OBLIGACIONES.Descripcion, "
        "CLIOBLIGACIONES.Nota FROM (CLIENTES INNER JOIN CLIOBLIGACIONES ON CLIENTES.IdCliente = "
        "CLIOBLIGACIONES.IdCliente) INNER JOIN OBLIGACIONES ON CLIOBLIGACIONES.IdObligacion = "
        "OBLIGACIONES.IdObligacion WHERE CLIENTES.IdCliente BETWEEN %1 AND %2 AND %3")
                      .arg(p.primerCliente)
                      .arg(p.ultimoCliente)
                      .arg(CondicionClienteActivo(QStringLiteral("CLIENTES")));
    if (!p.devengos.empty()) {
        QStringList ids;
        for (qint32 id : p.devengos)
            ids << QString::number(id);
        // CLIOBLIGACIONES.Devengo is matched against Clave while the caller passes IdDevengo, so
        // the subquery translates. Ids 2 and 5 give IN (2,5); an id absent from DEVENGOS selects
        // nothing.
        sql += QStringLiteral(" AND CLIOBLIGACIONES.Devengo IN (SELECT Clave FROM DEVENGOS WHERE IdDevengo IN (%1))")
                   .arg(ids.join(QLatin1Char(',')));
    }
    // Both branches open the ORDER BY, which lets the final key be appended with a leading comma.
    // IdCliente after the name keeps the rows of two clients with the same name from mixing.
    sql += p.alfabetico ? QStringLiteral(" ORDER BY CLIENTES.Nombre COLLATE ES, CLIENTES.IdCliente")
                        : QStringLiteral(" ORDER BY CLIENTES.IdCliente");
    sql += QStringLiteral(", CLIOBLIGACIONES.IdCliObligacion");
    return sql;
}

QString SubtituloObligaciones(const db::Database &bd, const std::vector<qint32> &devengos)
{
    if (devengos.empty())
        return QStringLiteral("Detalle de obligaciones agrupadas y ordenadas por cliente para cualquier tipo de devengo ");
    QString claves;
    for (qint32 id : devengos) {
        const db::RecordSet r = bd.query(QStringLiteral("SELECT Clave FROM DEVENGOS WHERE IdDevengo = ?"), {id});
        // An id with no row adds nothing to the line, and a repeated id repeats its code.
        if (!r.isEmpty())
            claves += r.first().text("Clave") + QStringLiteral("  ");
    }
    return QStringLiteral("Detalle de obligaciones agrupadas y ordenadas por cliente para los devengos del tipo ")
        + claves;
}

void PedirInformeObligaciones(const db::Database &bd, const ParametrosObligaciones &p)
{
    InformeTitulo = QStringLiteral("Lista de obligaciones");
    InformeSubtitulo = SubtituloObligaciones(bd, p.devengos);
    InformeBaseDatos = RutaBaseDatos;
    InformeSQL = SeleccionObligaciones(p);
    InformeFichero = QStringLiteral("9Fac0010.rpt");
    InformeModo = ModoPantalla;
}

} // namespace billing
