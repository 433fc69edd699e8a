/*
 * Reads, stores and deletes payments on account in BdPrincipal. An edit takes its Version before
 * Leer, so that a change made in between is noticed, and ends with Guardar, which writes through
 * GrabarSiSinCambios and falls back to an insert when the row has gone. A new payment starts from
 * Nueva instead. Eliminar goes by the key alone, with no version check.
 */
#include "billing/cases/aportaciones.h"

#include "billing/data/programvalues.h"
#include "platform/text/strings.h"

namespace billing {

namespace {
// Columns are read by name, so the SELECT * queries don't depend on the table's column order.
Aportacion deFila(const db::Row &f)
{
    return {f.integer("Idaportacion"), f.date("Fecha"), f.text("Motivo"), f.money("Importe"),
            qint32(f.integer("idCliente")), qint32(f.integer("idExpediente"))};
}
} // namespace

std::vector<Aportacion> Aportaciones::DeExpediente(qint32 idCliente, qint32 idExpediente)
{
    std::vector<Aportacion> r;
    for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT * FROM APORTACIONES WHERE idCliente = ? AND "
                                                             "idExpediente = ? ORDER BY Fecha"),
                                              {idCliente, idExpediente}))
        r.push_back(deFila(f));
    return r;
}

std::optional<Aportacion> Aportaciones::Leer(qint64 id)
{
    const db::RecordSet filas =
        BdPrincipal.query(QStringLiteral("SELECT * FROM APORTACIONES WHERE Idaportacion = ?"), {id});
    if (filas.isEmpty())
        return std::nullopt;
    return deFila(filas.first());
}

VersionFila Aportaciones::Version(qint64 id)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("APORTACIONES"), QStringLiteral("Idaportacion"), id);
}

VersionFila Aportaciones::Nueva() { return VersionFila::Nueva(QStringLiteral("APORTACIONES"), QStringLiteral("Idaportacion")); }

EstadoGrabacion Aportaciones::Guardar(const Aportacion &a, VersionFila &version)
{
    // The values follow the placeholders of both statements, so the UPDATE only has to append the
    // key. An invalid date goes in as an empty value.
    const db::Params p{a.fecha.isValid() ? db::Value(a.fecha) : db::Value(), MotivoGuardado(a.motivo), a.importe,
                       a.idCliente, a.idExpediente};
    // Takes the version as a parameter because the second attempt below writes with `nueva`, not
    // `version`. It returns the key of the row written.
    const auto escribir = [&](const VersionFila &v) -> db::Value {
        if (v.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO APORTACIONES (Fecha, Motivo, Importe, idCliente, "
                                               "idExpediente) VALUES (?, ?, ?, ?, ?)"),
                                p);
            return BdPrincipal.lastInsertId();
        }
        db::Params conId = p;
        conId.push_back(v.Clave());
        BdPrincipal.execute(QStringLiteral("UPDATE APORTACIONES SET Fecha = ?, Motivo = ?, Importe = ?, "
                                           "idCliente = ?, idExpediente = ? WHERE Idaportacion = ?"),
                            conId);
        return v.Clave();
    };
    db::Transaction t(BdPrincipal);
    EstadoGrabacion estado = GrabarSiSinCambios(BdPrincipal, version, [&] { return escribir(version); });
    // The row was deleted meanwhile: a fresh version makes escribir insert the payment, and the
    // caller gets the new key through `version`.
    if (estado == EstadoGrabacion::Eliminada) {
        VersionFila nueva = Nueva();
        estado = GrabarSiSinCambios(BdPrincipal, nueva, [&] { return escribir(nueva); });
        version = std::move(nueva);
    }
    // Any other state, such as Cambiada, leaves without a commit.
    if (estado == EstadoGrabacion::Grabada)
        t.commit();
    return estado;
}

void Aportaciones::Eliminar(qint64 id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM APORTACIONES WHERE Idaportacion = ?"), {id});
}

// "Pago" is stored as "Pago ", an empty reason as one blank.
QString Aportaciones::MotivoGuardado(const QString &motivo) { return (text::trim(motivo) + u' ').left(20); }

QString Aportaciones::ImporteEdicion(db::Money importe)
{
    // A negative amount keeps its sign first: "0-150.5" would read back as 0.
    const QString s = importe.toString();
    return s.startsWith(u'-') || s.startsWith(u'0') ? s : u'0' + s;
}

} // namespace billing
