/*
 * Adds up the tasks and payments of a case file with SUM queries, Calcular filling the whole
 * struct and Aportado giving the payments alone. The amounts are computed anew at each call and
 * nothing is stored.
 */
#include "billing/cases/liquidacionexpediente.h"

#include "billing/data/programvalues.h"

namespace billing {

db::Money LiquidacionExpediente::Aportado(qint32 idExpediente, qint32 idCliente)
{
    return BdPrincipal
        .scalar(QStringLiteral("SELECT SUM(Importe) FROM APORTACIONES WHERE idCliente = ? AND idExpediente = ?"),
                {idCliente, idExpediente})
        .toMoney(); // no rows: NULL, read as 0
}

LiquidacionExpediente LiquidacionExpediente::Calcular(qint32 idExpediente, qint32 idCliente)
{
    LiquidacionExpediente l;
    // A SUM without GROUP BY yields one row even when no task matches, so first() has a row to
    // return.
    const db::Row sumas = BdPrincipal
                              .query(QStringLiteral("SELECT SUM(Importe), SUM(Gastos), SUM(Ingresos) FROM TAREAS "
                                                    "WHERE IdExpediente = ?"),
                                     {idExpediente})
                              .first();
    l.importe = sumas.money(0);
    l.gastos = sumas.money(1);
    l.ingresos = sumas.money(2);
    // For client 0 `aportado` keeps its initial value and `saldo` stays empty, which differs from
    // a balance of zero.
    if (idCliente != 0) {
        l.aportado = Aportado(idExpediente, idCliente);
        const db::Row cargos = BdPrincipal
                                   .query(QStringLiteral("SELECT SUM(Importe), SUM(Gastos) FROM TAREAS "
                                                         "WHERE IdCliente = ? AND IdExpediente = ?"),
                                          {idCliente, idExpediente})
                                   .first();
        // Payments of 500 against fees of 300 and expenses of 50 leave 150; a negative balance
        // means the client still owes.
        l.saldo = l.aportado - cargos.money(0) - cargos.money(1);
    }
    return l;
}

QString LiquidacionExpediente::Cantidad(db::Money m) { return m.format(u"#,#0.00"); }

} // namespace billing
