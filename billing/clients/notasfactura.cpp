/*
 * Reads and saves a client's invoice note, using the row with the lowest Id as the client's note.
 * A caller takes Version before Leer and hands it to Grabar, which writes only if the client's
 * rows have not changed in the meantime. Grabar runs its checks and its write in one transaction.
 */
#include "billing/clients/notasfactura.h"

namespace billing {

std::optional<QString> NotasFactura::Leer(qint32 idCliente) const
{
    const db::RecordSet rs =
        bd_.query(QStringLiteral("SELECT Nota FROM NOTASFACTURA WHERE IdCliente = ? ORDER BY Id LIMIT 1"), {idCliente});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().text("Nota");
}

std::optional<qint64> NotasFactura::primeraFila(qint32 idCliente) const
{
    const db::Value id =
        bd_.scalar(QStringLiteral("SELECT Id FROM NOTASFACTURA WHERE IdCliente = ? ORDER BY Id LIMIT 1"), {idCliente});
    if (id.isNull())
        return std::nullopt;
    return id.toInteger();
}

VersionFila NotasFactura::Version(qint32 idCliente) const
{
    return VersionFila::Leer(bd_, QStringLiteral("NOTASFACTURA"), QStringLiteral("IdCliente"), idCliente);
}

EstadoGrabacion NotasFactura::Grabar(qint32 idCliente, const QString &nota, VersionFila &version)
{
    // Looks the first row up again at the moment of writing, so the same lambda serves an update
    // and, once the rows are gone, an insert. It returns the client number because the versions
    // here are keyed by IdCliente, not by Id.
    const auto escribir = [&] {
        if (const std::optional<qint64> id = primeraFila(idCliente))
            bd_.execute(QStringLiteral("UPDATE NOTASFACTURA SET IdCliente = ?, Nota = ? WHERE Id = ?"),
                        {idCliente, nota, *id});
        else
            bd_.execute(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (?, ?)"), {idCliente, nota});
        return db::Value(idCliente);
    };
    db::Transaction t(bd_);
    if (version.Existia()) {
        const EstadoGrabacion estado = GrabarSiSinCambios(bd_, version, escribir);
        if (estado != EstadoGrabacion::Eliminada) {
            t.commit();
            return estado;
        }
        // Its rows are gone: the note goes into a new row, as for a client that has none.
    } else if (primeraFila(idCliente)) {
        // The client had no note when it was read: a note stored since is not written over.
        return EstadoGrabacion::Cambiada;
    }
    VersionFila nueva = VersionFila::Nueva(QStringLiteral("NOTASFACTURA"), QStringLiteral("IdCliente"));
    const EstadoGrabacion estado = GrabarSiSinCambios(bd_, nueva, escribir);
    t.commit();
    // Replaced only after the commit, so if the insert or the commit throws, the caller keeps the
    // version it had.
    version = std::move(nueva);
    return estado;
}

// Only the blank character is cut: "Pago   " becomes "Pago ", an empty text becomes one blank, and
// a final line break stays, followed by a blank.
QString NotasFactura::TextoDeVentana(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == u' ')
        --fin;
    return texto.left(fin) + u' ';
}

} // namespace billing
