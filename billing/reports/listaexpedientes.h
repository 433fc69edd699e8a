#pragma once
// The case-file report ("Lista de expedientes"): the case files opened within a date range by
// a range of clients, one row per task in the generic report table INFORMETMP of the main
// database, which "9Fac0011.rpt" reads.
//
//   ParametrosExpedientes p{FechaInicialExpedientes, FechaFinalExpedientes, 1, 999999, false};
//   if (LlenarListaExpedientes(BdPrincipal, p) > 0) { PedirListaExpedientes(); SolicitarInforme(...); }
#include "platform/db/database.h"

#include <QDate>

namespace billing {

// The dates that stand for an empty or invalid field.
inline const QDate FechaInicialExpedientes{1990, 1, 1};
inline const QDate FechaFinalExpedientes{2089, 12, 31};

struct ParametrosExpedientes {
    QDate fechaInicial = FechaInicialExpedientes;
    QDate fechaFinal = FechaFinalExpedientes;
    qint32 primerCliente = 1;
    qint32 ultimoCliente = 999999;
    // "Incluir expedientes cerrados"; without it finished case files are left out.
    bool incluirCerrados = false;
};

// Empties INFORMETMP and writes one row per task of each case file whose start date and
// client lie in the ranges (both bounds included), in the case files' and tasks' order:
// Texto1 the case file's code, Texto2 its description with "   [number/series]" when both
// are above 0, Texto3 the task's order ("00"), Texto4 the task's description, Texto5 the
// client's code ("00000"), a blank and name, cut to 50 characters, texto6 the person in
// charge and a blank, texto7 "X" for a finished task, Valor1 its expenses, Valor2 the case
// file's payments on account on its first row only, Valor3 the task's amount, Valor4 its
// time, Valor5 the case file's Id, Fecha1 and Fecha2 the case file's dates, Fecha3 to Fecha5
// the task's. Case files without tasks, or whose client does not exist, write nothing.
// Returns the rows written.
int LlenarListaExpedientes(db::Database &bd, const ParametrosExpedientes &p);

// Fills the report request of "9Fac0011.rpt" over INFORMETMP.
void PedirListaExpedientes();

} // namespace billing
