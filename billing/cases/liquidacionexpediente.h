#pragma once
// The account summary of a case file: the fees, expenses and recommended provision of funds
// of its tasks (every task of the case file, whichever client it names) and, for a case file
// of a client, the balance of that client's payments on account for it against the fees and
// expenses of that client's tasks of it.
//
//   const LiquidacionExpediente l = LiquidacionExpediente::Calcular(id, cliente);
//   l.Linea(LiquidacionExpediente::Importe)   // "Importe de expediente: 450,00"
#include "platform/db/money.h"

#include <QString>

#include <optional>

namespace billing {

struct LiquidacionExpediente {
    db::Money importe;    // sum of TAREAS.Importe
    db::Money gastos;     // sum of TAREAS.Gastos
    db::Money ingresos;   // sum of TAREAS.Ingresos: the recommended provision of funds
    db::Money aportado;   // the client's payments on account for the case file
    std::optional<db::Money> saldo; // payments less the client's fees and expenses; none without a client

    // The task sums, and the balance when `idCliente` is not 0.
    static LiquidacionExpediente Calcular(qint32 idExpediente, qint32 idCliente);
    // The payments on account of the client for the case file (0 when there are none).
    static db::Money Aportado(qint32 idExpediente, qint32 idCliente);

    // An amount as the summary writes it ("#,#0.00").
    static QString Cantidad(db::Money m);
};

} // namespace billing
