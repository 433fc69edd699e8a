/*
 * Agrupar turns the fetched rows into display cells in one pass and opens a group whenever the
 * name differs from the row before, so rows that are not sorted by name would give one client
 * several groups.
 */
#include "billing/invoices/facturasagrupadas.h"

#include "platform/text/format.h"

namespace billing {

db::RecordSet FacturasAgrupadas::Leer(const QString &rutaBd, const QString &select)
{
    db::Database bd = db::Database::open(rutaBd, db::OpenMode::ReadOnly);
    return bd.query(select);
}

std::vector<FilaAgrupada> FacturasAgrupadas::Agrupar(const db::RecordSet &filas)
{
    std::vector<FilaAgrupada> salida;
    if (filas.columnCount() < 5)
        throw db::Error(db::Error::ItemNotFound, QStringLiteral("La consulta no tiene las cinco columnas de la vista"));
    salida.reserve(size_t(filas.size()) * 2);
    size_t grupo = 0;
    db::Money total;
    // Writes the finished total back into the group row, which was stored before its details were
    // added up. The row is kept as an index, so appending cannot invalidate it, and the empty
    // check covers the first group and an input without rows.
    const auto cerrar = [&] {
        if (!salida.empty())
            salida[grupo].celdas[3] = total.format(u"#,##0.00");
    };
    for (int i = 0; i < filas.size(); ++i) {
        const db::Row &r = filas[i];
        const QString nombre = r.text(0);
        if (i == 0 || nombre != filas[i - 1].text(0)) {
            cerrar();
            grupo = salida.size();
            total = db::Money();
            FilaAgrupada g;
            g.grupo = true;
            g.celdas[0] = QStringLiteral("-");
            g.celdas[1] = nombre;
            salida.push_back(g);
        }
        FilaAgrupada d;
        d.celdas[1] = r.isNull(1) ? QString() : QString::number(r.integer(1));
        d.celdas[2] = text::formatDate(r.date(2), text::kShortDate);
        if (!r.isNull(3)) {
            d.celdas[3] = r.money(3).format(u"#,##0.00");
            total += r.money(3);
        }
        d.celdas[4] = r.isNull(4) ? QString() : QString::number(r.integer(4));
        salida.push_back(d);
    }
    cerrar();
    return salida;
}

} // namespace billing
