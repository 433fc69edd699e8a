#pragma once
// The summary "Información de interés" of the client record: the client's invoices still
// pending collection and the net amount invoiced to the client per year, read from the
// per-year invoice tables ("FACTURAS" and the four-digit year, found without regard to
// case), and the mark of one pending invoice as collected.
//
//   const int primero = InfoInteres::PrimerAnio(LeerIni(..., "EjercicioInfo", ...), hoy.year());
//   for (const FilaInfoInteres &f : InfoInteres::Filas(BdPrincipal, 12, primero, hoy.year())) ...
//   if (f.pendiente && ui::MsgBox(InfoInteres::Pregunta(f), ...) == ui::vbYes)
//       InfoInteres::MarcarCobrada(BdPrincipal, 12, f);
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace billing {

// One row of the summary: its two texts and, for a pending invoice, the invoice it names
// (its table's year and name, its series as stored and its number), so that marking it
// collected reaches that one invoice.
struct FilaInfoInteres {
    QString concepto;
    QString valor;
    bool pendiente = false;
    int anio = 0;
    QString tabla;
    db::Value serie;
    qint32 factura = 0;
    QDate fecha;
};

class InfoInteres {
public:
    // The first year of the summary from the setting's text: four digits, otherwise the
    // current year.
    static int PrimerAnio(const QString &ejercicioInfo, int anioActual);
    // The client's pending invoices from year `primero` up to `ultimo` (oldest year first, in
    // the order each table returns them: "Factura 000007 de fecha 15/03/2025 pendiente de
    // cobro " and the net amount "#,##0.00"), then one total per year that has invoices of
    // the client, newest first ("Importe líquido facturado en 2025"). A year whose table is
    // missing or cannot be read is left out.
    static std::vector<FilaInfoInteres> Filas(const db::Database &bd, qint32 idCliente, int primero, int ultimo);
    // "Va a marcar la factura 7 de fecha 15/03/2025 como cobrada", a carriage return and
    // "¿Conforme?".
    static QString Pregunta(const FilaInfoInteres &fila);
    // Marks the pending invoice of the row collected: the one row of its year's table with
    // its number, its series and the client. Returns the rows changed (0 when it is gone).
    static std::int64_t MarcarCobrada(db::Database &bd, qint32 idCliente, const FilaInfoInteres &fila);
};

} // namespace billing
