/*
 * Turns a typed fee detail into a checked Honorario, and reads, stores and deletes fees as rows of
 * HONORARIOS. LeerDetalleHonorario only validates and runs no statement; its result goes to Grabar
 * together with a VersionFila, taken from Version for a stored fee or from Nuevo for a new one.
 * Version has to be called before the fee is read for editing, so that a change made by someone
 * else in between is noticed when saving.
 */
#include "billing/fees/honorarioscliente.h"

#include "billing/data/programvalues.h"
#include "billing/fees/importetecleado.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

// The refusal text in LeerDetalleHonorario spells this number out, so both have to change
// together.
constexpr int kLargoClave = 10;

// The row number of HONORARIOS ("rowid" in a file), and the columns of one fee.
QString fila() { return BdPrincipal.rowid(QStringLiteral("HONORARIOS")); }
// honorarioDe reads these columns by index, 0 to 6. Leer repeats the same order with its own
// prefix and adds the concept's text as column 7, so a change here has to be made in all three
// places.
QString columnas() { return fila() + QStringLiteral(", IdCliente, IdConcepto, Devengo, Importe, Suplido, CLAVE"); }

Honorario honorarioDe(const db::Row &f)
{
    return {f.integer(0), qint32(f.integer(1)), qint32(f.integer(2)), f.text(3), f.money(4), f.logical(5), f.text(6)};
}

} // namespace

// text::val takes the leading number and toInt16 tests the range: "12 abc" gives 12, "40000" gives
// nullopt.
std::optional<qint16> LeerCodigoConcepto(const QString &texto) { return text::toInt16(text::val(texto)); }

QString MensajeConcepto() { return QStringLiteral("El código de concepto debe estar entre -32768 y 32767."); }

DetalleLeido LeerDetalleHonorario(const EntradaHonorario &e)
{
    // The checks run in the order concept, amount, key, accrual period and stop at the first
    // failure, so the user gets one message at a time.
    const auto concepto = LeerCodigoConcepto(e.concepto);
    if (!concepto)
        return {std::nullopt, MensajeConcepto()};
    const ImporteLeido importe = LeerImporte(e.importe);
    if (importe.estado != LecturaImporte::Valido)
        return {std::nullopt, MensajeImporte(importe.estado)};
    // The key is dropped before its length is tested, so a long text left in the box refuses
    // nothing when the fee is not per unit.
    const QString clave = e.unitario ? e.clave : QString();
    if (clave.size() > kLargoClave)
        return {std::nullopt, QStringLiteral("La clave de unidades no puede tener más de 10 caracteres.")};
    if (e.devengo.isEmpty())
        return {std::nullopt, QStringLiteral("Seleccione el mes en que se devenga el honorario.")};
    return {Honorario{e.id, e.idCliente, *concepto, e.devengo, importe.importe, e.suplido, clave}, {}};
}

std::vector<HonorarioEnLista> HonorariosCliente::Leer(qint32 idCliente)
{
    // The concept's text comes from a subquery limited to one row instead of a join: two concepts
    // with the same code do not list the fee twice, and a fee whose code has no concept is still
    // listed.
    const db::RecordSet rs = BdPrincipal.query(
        QStringLiteral("SELECT h.%1, h.IdCliente, h.IdConcepto, h.Devengo, h.Importe, h.Suplido, h.CLAVE, "
                       "(SELECT c.Texto FROM CONCEPTOS c WHERE c.IdConcepto = h.IdConcepto ORDER BY c.%2 LIMIT 1) "
                       "FROM HONORARIOS h WHERE h.IdCliente = ? ORDER BY h.%1")
            .arg(fila(), BdPrincipal.rowid(QStringLiteral("CONCEPTOS"))),
        {idCliente});
    std::vector<HonorarioEnLista> lista;
    lista.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        lista.push_back({honorarioDe(f), text::trim(f.text(7))});
    return lista;
}

std::optional<Honorario> HonorariosCliente::LeerHonorario(qint64 id)
{
    const db::RecordSet rs =
        BdPrincipal.query(QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM HONORARIOS WHERE ") + fila()
                              + QStringLiteral(" = ?"),
                          {id});
    if (rs.isEmpty())
        return std::nullopt;
    return honorarioDe(rs.first());
}

VersionFila HonorariosCliente::Version(qint64 id)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("HONORARIOS"), QStringLiteral("rowid"), id);
}

VersionFila HonorariosCliente::Nuevo() { return VersionFila::Nueva(QStringLiteral("HONORARIOS"), QStringLiteral("rowid")); }

EstadoGrabacion HonorariosCliente::Grabar(const Honorario &h, VersionFila &version)
{
    // The function passed in does the writing and returns the key of the row written;
    // GrabarSiSinCambios checks the version around it.
    return GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, "
                                               "Suplido, CLAVE) VALUES (?, ?, ?, ?, ?, ?)"),
                                {h.idCliente, h.idConcepto, h.devengo, h.importe, h.suplido, h.clave});
            // Has to be read straight after the insert, before another insert on the connection
            // replaces it.
            return BdPrincipal.lastInsertId();
        }
        // The row is chosen by the version's key and not by h.id, so the row overwritten is the
        // one whose state was checked.
        BdPrincipal.execute(QStringLiteral("UPDATE HONORARIOS SET IdCliente = ?, IdConcepto = ?, Devengo = ?, "
                                           "Importe = ?, Suplido = ?, CLAVE = ? WHERE ")
                                + fila() + QStringLiteral(" = ?"),
                            {h.idCliente, h.idConcepto, h.devengo, h.importe, h.suplido, h.clave, version.Clave()});
        return version.Clave();
    });
}

void HonorariosCliente::Eliminar(qint64 id)
{
    // Deletes by counter alone, with no version check; a counter that is already gone matches no
    // row.
    BdPrincipal.execute(QStringLiteral("DELETE FROM HONORARIOS WHERE ") + fila() + QStringLiteral(" = ?"), {id});
}

} // namespace billing
