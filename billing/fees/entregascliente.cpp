/*
 * Lists, reads, saves and deletes the payments on account in ENTREGASACUENTA. The list statement
 * and the reader of a client's payments share one filter, so for the same arguments they cover the
 * same rows, in date order. For an edit, the version is taken before the payment is read, and the
 * save compares against it so that a change made meanwhile is not overwritten.
 */
#include "billing/fees/entregascliente.h"

#include "billing/data/programvalues.h"

namespace billing {

namespace {

QString donde(bool todas)
{
    return todas ? QStringLiteral(" WHERE idcliente = ?") : QStringLiteral(" WHERE idcliente = ? AND facturado = 0");
}

// The positions follow the column order of kColumnas, so the two must change together.
Entrega entregaDe(const db::Row &f)
{
    return {f.integer(0), qint32(f.integer(1)), f.text(2), f.date(3), f.money(4), f.logical(5)};
}

const QString kColumnas = QStringLiteral("SELECT IdEntrega, idCliente, Descripcion, Fecha, Importe, Facturado FROM "
                                         "ENTREGASACUENTA");

} // namespace

QString EntregasCliente::SelectLista(qint32 idCliente, bool todas)
{
    // The statement is handed out as plain text with no values to bind, so the filter's only
    // placeholder is replaced by the number: client 42 without todas gives idcliente = 42 AND
    // facturado = 0.
    return QStringLiteral("SELECT identrega, fecha, descripcion, importe FROM entregasacuenta")
        + donde(todas).replace(u'?', QString::number(idCliente)) + QStringLiteral(" ORDER BY fecha");
}

std::vector<Entrega> EntregasCliente::Leer(qint32 idCliente, bool todas)
{
    const db::RecordSet rs = BdPrincipal.query(kColumnas + donde(todas) + QStringLiteral(" ORDER BY Fecha"), {idCliente});
    std::vector<Entrega> e;
    e.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        e.push_back(entregaDe(f));
    return e;
}

std::optional<Entrega> EntregasCliente::LeerEntrega(qint64 id)
{
    const db::RecordSet rs = BdPrincipal.query(kColumnas + QStringLiteral(" WHERE IdEntrega = ?"), {id});
    if (rs.isEmpty())
        return std::nullopt;
    return entregaDe(rs.first());
}

VersionFila EntregasCliente::Version(qint64 id)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("ENTREGASACUENTA"), QStringLiteral("IdEntrega"), id);
}

VersionFila EntregasCliente::Nueva()
{
    return VersionFila::Nueva(QStringLiteral("ENTREGASACUENTA"), QStringLiteral("IdEntrega"));
}

EstadoGrabacion EntregasCliente::Grabar(const Entrega &e, VersionFila &version)
{
    // Returns the key of the row written: the number the table gave on an insert, the version's
    // own key on an update.
    const auto escribir = [&]() -> db::Value {
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO ENTREGASACUENTA (idCliente, Descripcion, Fecha, Importe, "
                                               "Facturado) VALUES (?, ?, ?, ?, ?)"),
                                {e.idCliente, e.descripcion, e.fecha, e.importe, e.facturado});
            return BdPrincipal.lastInsertId();
        }
        BdPrincipal.execute(QStringLiteral("UPDATE ENTREGASACUENTA SET idCliente = ?, Descripcion = ?, Fecha = ?, "
                                           "Importe = ?, Facturado = ? WHERE IdEntrega = ?"),
                            {e.idCliente, e.descripcion, e.fecha, e.importe, e.facturado, version.Clave()});
        return version.Clave();
    };
    // The comparison with the stored row and the write share this transaction.
    db::Transaction t(BdPrincipal);
    EstadoGrabacion estado = GrabarSiSinCambios(BdPrincipal, version, escribir);
    if (estado == EstadoGrabacion::Eliminada) {
        VersionFila nueva = Nueva();
        estado = GrabarSiSinCambios(BdPrincipal, nueva, escribir);
        t.commit();
        version = std::move(nueva);
        return estado;
    }
    // Cambiada comes through here too, with no payment written.
    t.commit();
    return estado;
}

void EntregasCliente::Eliminar(qint64 id)
{
    // No version is checked, so the payment goes whatever it now holds.
    BdPrincipal.execute(QStringLiteral("DELETE FROM ENTREGASACUENTA WHERE IdEntrega = ?"), {id});
}

} // namespace billing
