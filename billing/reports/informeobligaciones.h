#pragma once
// The obligations report ("Informe de obligaciones"): each active client's obligations in a
// range of client codes, optionally of chosen accrual types only, for "9Fac0010.rpt".
//
//   ParametrosObligaciones p{1, 999999, {idMensual, idTrimestral}, true};
//   PedirInformeObligaciones(BdPrincipal, p);       // fills the report request
//   SolicitarInforme(NombreDespacho, this);
#include "platform/db/database.h"

#include <QString>

#include <utility>
#include <vector>

namespace billing {

struct ParametrosObligaciones {
    qint32 primerCliente = 1;
    qint32 ultimoCliente = 999999;
    // The IdDevengo of the chosen accrual types, in the order of the chosen list; none
    // means every accrual type.
    std::vector<qint32> devengos;
    // "Alfabéticamente" orders by client name, else by client code.
    bool alfabetico = true;
};

// The accrual types of DEVENGOS in the table's order: IdDevengo and Texto.
std::vector<std::pair<qint32, QString>> DevengosPosibles(const db::Database &bd);

// The record selection: client code and name, accrual code, obligation description and
// note, one row per client obligation. The accrual types go in by their IdDevengo, so the
// statement holds numbers only.
QString SeleccionObligaciones(const ParametrosObligaciones &p);

// The detail line: the codes (Clave) of the chosen types found in DEVENGOS, in the given
// order, each followed by two blanks; or the text for any accrual type.
QString SubtituloObligaciones(const db::Database &bd, const std::vector<qint32> &devengos);

// Fills the report request of the obligations report.
void PedirInformeObligaciones(const db::Database &bd, const ParametrosObligaciones &p);

} // namespace billing
