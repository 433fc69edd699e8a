#pragma once
// The rows of the grouped-by-client view of a year's invoices: one group row per client
// name, with the exact sum of its invoices' bases, followed by one detail row per invoice.
// The statement's columns are taken by position: client name, invoice number, date, base and
// the invoice's client code, sorted by name and date; clients are told apart by name only.
//
//   const auto filas = FacturasAgrupadas::Agrupar(FacturasAgrupadas::Leer(ruta, select));
#include "platform/db/database.h"

#include <QString>

#include <vector>

namespace billing {

struct FilaAgrupada {
    bool grupo = false;
    // The five cells: the marker ("-" for a group, "" for a detail row), the client name or
    // the invoice number, the date ("dd/mm/yyyy"), the total or the base ("#,##0.00") and
    // the client code; a missing value is empty.
    QString celdas[5];
};

class FacturasAgrupadas {
public:
    // Runs the statement on a read-only connection of its own to the database file. Throws
    // db::Error when it cannot be run.
    static db::RecordSet Leer(const QString &rutaBd, const QString &select);
    static std::vector<FilaAgrupada> Agrupar(const db::RecordSet &filas);
};

} // namespace billing
