/*
 * Lists the clients, and writes or removes one concept's fee for a chosen set of them. Crear and
 * Eliminar each hold a single transaction around their loop and commit after the last client, so a
 * db::Error thrown midway leaves before the commit and the clients already done are undone with
 * it.
 */
#include "billing/fees/honorariosmasivos.h"

#include "billing/data/programvalues.h"

namespace billing {

std::vector<ClienteMasivo> HonorariosMasivos::Clientes()
{
    const db::RecordSet rs = BdPrincipal.query(QStringLiteral("SELECT IdCliente, nombre FROM CLIENTES ORDER BY IdCliente"));
    std::vector<ClienteMasivo> clientes;
    clientes.reserve(size_t(rs.size()));
    // A null name becomes an empty text, so the client still appears in the list.
    for (const db::Row &f : rs)
        clientes.push_back({qint32(f.integer(0)), f.isNull(1) ? QString() : f.text(1)});
    return clientes;
}

void HonorariosMasivos::Crear(const Honorario &h, const std::vector<qint32> &clientes)
{
    db::Transaction t(BdPrincipal);
    const QString fila = BdPrincipal.rowid(QStringLiteral("HONORARIOS"));
    for (const qint32 cliente : clientes) {
        // The lowest row number picks the fee to overwrite when a client has several of the
        // concept; the others stay as they are. A client listed twice still gets one fee, because
        // the second pass finds the row the first one inserted and updates it.
        const db::RecordSet primero = BdPrincipal.query(
            QStringLiteral("SELECT %1 FROM HONORARIOS WHERE IdCliente = ? AND IdConcepto = ? ORDER BY %1 LIMIT 1").arg(fila),
            {cliente, h.idConcepto});
        if (primero.isEmpty())
            BdPrincipal.execute(QStringLiteral("INSERT INTO HONORARIOS (IdConcepto, IdCliente, Importe, Suplido, Devengo) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {h.idConcepto, cliente, h.importe, h.suplido, h.devengo});
        else
            BdPrincipal.execute(QStringLiteral("UPDATE HONORARIOS SET IdConcepto = ?, IdCliente = ?, Importe = ?, "
                                               "Suplido = ?, Devengo = ? WHERE %1 = ?").arg(fila),
                                {h.idConcepto, cliente, h.importe, h.suplido, h.devengo, primero.first().integer(0)});
    }
    t.commit();
}

void HonorariosMasivos::Eliminar(qint16 concepto, const std::vector<qint32> &clientes)
{
    db::Transaction t(BdPrincipal);
    // A client without a fee of the concept matches no row, and the loop goes on.
    for (const qint32 cliente : clientes)
        BdPrincipal.execute(QStringLiteral("DELETE FROM HONORARIOS WHERE IdCliente = ? AND IdConcepto = ?"),
                            {cliente, concepto});
    t.commit();
}

} // namespace billing
