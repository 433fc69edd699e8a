/*
 * Fills the report table with one row per task by walking the selected case files and, for each,
 * looking up its client, the sum of its payments and its tasks. Case file data is repeated on
 * every task row, except the payments, which go on the first one only. The emptying and all
 * inserts share one transaction. PedirListaExpedientes only sets the shared request variables and
 * reads no rows, so the table has to be filled before the report is shown.
 */
#include "billing/reports/listaexpedientes.h"

#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "common/peticioninforme.h"
#include "platform/text/format.h"

namespace billing {

namespace {

// The case file's description with its number and series, when both are above 0.
QString Descripcion(const db::Row &e)
{
    QString texto = e.text("Descripcion").trimmed();
    const double numero = ValorNumerico(e.text("Numero"));
    const double serie = ValorNumerico(e.text("Serie"));
    if (numero > 0 && serie > 0)
        texto += QStringLiteral("   [%1/%2]").arg(text::numberText(numero), text::numberText(serie));
    return texto;
}

} // namespace

int LlenarListaExpedientes(db::Database &bd, const ParametrosExpedientes &p)
{
    db::Transaction t(bd);
    bd.execute(QStringLiteral("DELETE FROM INFORMETMP"));

    // date() drops a time of day, so a case file started during the last day of the range still
    // counts. One without a start date meets no range and is left out.
    QString sql = QStringLiteral(
        "SELECT Id, IdCliente, Codigo, Descripcion, FechaInicio, FechaFin, Numero, Serie FROM EXPEDIENTES "
        "WHERE date(FechaInicio) BETWEEN ? AND ? AND IdCliente BETWEEN ? AND ?");
    if (!p.incluirCerrados)
        sql += QStringLiteral(" AND SwAcabado = 0");
    sql += QStringLiteral(" ORDER BY Id");
    const db::RecordSet expedientes =
        bd.query(sql, {p.fechaInicial, p.fechaFinal, p.primerCliente, p.ultimoCliente});

    // The 17 columns and the values given in the task loop are matched by position alone: seven
    // texts, five values, five dates. A change to one list needs the same change in the other.
    const QString alta = QStringLiteral(
        "INSERT INTO INFORMETMP (Texto1, Texto2, Texto3, Texto4, Texto5, Texto6, Texto7, Valor1, Valor2, "
        "Valor3, Valor4, Valor5, Fecha1, Fecha2, Fecha3, Fecha4, Fecha5) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int escritas = 0;
    for (const db::Row &e : expedientes) {
        const qint64 id = e.integer("Id");
        const db::RecordSet cliente = bd.query(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE IdCliente = ?"),
                                               {e.value("IdCliente")});
        if (cliente.isEmpty())
            continue;
        // The cut applies to code and name together: a five-digit code and its blank leave 44
        // characters for the name.
        const QString nombreCliente =
            (text::formatInteger(e.integer("IdCliente"), u"00000") + QLatin1Char(' ') + cliente.first().text("Nombre"))
                .left(50);
        db::Money aportado =
            bd.scalar(QStringLiteral("SELECT SUM(Importe) FROM APORTACIONES WHERE idExpediente = ?"), {id}).toMoney();
        const QString descripcion = Descripcion(e);
        const db::RecordSet tareas = bd.query(
            QStringLiteral("SELECT IdTarea, Descripcion, FechaInicio, FechaFinPrevista, FechaFin, SwAcabado, Importe, "
                           "Gastos, Tiempo, Encargado FROM TAREAS WHERE IdExpediente = ? ORDER BY Id"),
            {id});
        for (const db::Row &tarea : tareas) {
            bd.execute(alta, {e.text("Codigo"), descripcion, text::formatInteger(tarea.integer("IdTarea"), u"00"),
                              tarea.text("Descripcion"), nombreCliente,
                              tarea.text("Encargado").trimmed() + QLatin1Char(' '),
                              tarea.logical("SwAcabado") ? QStringLiteral("X") : QStringLiteral(" "),
                              tarea.money("Gastos"), aportado, tarea.money("Importe"), tarea.money("Tiempo"), id,
                              e.date("FechaInicio"), e.date("FechaFin"), tarea.date("FechaInicio"),
                              tarea.date("FechaFinPrevista"), tarea.date("FechaFin")});
            // Cleared after the first task so that adding up Valor2 counts the payments once: with
            // 100 paid and three tasks the rows hold 100, 0 and 0.
            aportado = db::Money();
            ++escritas;
        }
    }
    t.commit();
    return escritas;
}

void PedirListaExpedientes()
{
    InformeTitulo = QStringLiteral("Expedientes");
    InformeSubtitulo = QStringLiteral("Expedientes agrupados por cliente");
    InformeBaseDatos = RutaBaseDatos;
    // Cleared so that the statement of an earlier list does not stay in the request.
    InformeSQL.clear();
    InformeFichero = QStringLiteral("9Fac0011.rpt");
    InformeModo = ModoPantalla;
}

} // namespace billing
