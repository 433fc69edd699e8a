/*
 * Reads, numbers, saves and deletes client rows. A save goes from the code field through
 * LeerCodigo to a check of the row's version, and the values come from FichaCliente::Columnas;
 * Grabar and Eliminar each work in one transaction that is committed only on success. Eliminar
 * asks TieneFacturas first, then empties the fixed tables of TablasDelCliente and the delivery
 * notes of recent years.
 */
#include "billing/clients/tablaclientes.h"

#include "billing/data/esquema.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <QRegularExpression>

#include <cmath>

namespace billing {

namespace {
QString entreComillas(const QString &nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }
} // namespace

std::optional<db::Row> TablaClientes::Fila(qint32 idCliente) const
{
    const db::RecordSet rs = bd_.query(QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente = ?"), {idCliente});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first();
}

qint32 TablaClientes::SiguienteCodigo() const
{
    const db::Value maximo = bd_.scalar(QStringLiteral("SELECT MAX(IdCliente) FROM CLIENTES"));
    const std::int64_t m = maximo.isNull() ? 0 : maximo.toInteger();
    // A highest code of 41 offers 42. At INT32_MAX adding one would overflow, so 1 is offered
    // instead; it may be taken, which Grabar finds out through Existe.
    return m > 0 && m < INT32_MAX ? qint32(m + 1) : 1;
}

VersionFila TablaClientes::Version(qint32 idCliente) const
{
    return VersionFila::Leer(bd_, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), idCliente);
}

VersionFila TablaClientes::Nueva() { return VersionFila::Nueva(QStringLiteral("CLIENTES"), QStringLiteral("IdCliente")); }

bool TablaClientes::Existe(qint64 idCliente) const
{
    return !bd_.scalar(QStringLiteral("SELECT 1 FROM CLIENTES WHERE IdCliente = ?"), {idCliente}).isNull();
}

TablaClientes::Codigo TablaClientes::LeerCodigo(const QString &texto)
{
    Codigo c;
    c.valor = text::val(texto);
    // The range is tested on the double before the cast, because converting a value that does not
    // fit is undefined. 12 becomes a code; 12.5 and 2147483648 leave id empty but keep valor, so
    // Grabar can still tell a negative number from no code.
    if (c.valor > 0 && c.valor == std::floor(c.valor) && c.valor <= INT32_MAX)
        c.id = qint32(c.valor);
    return c;
}

TablaClientes::Grabacion TablaClientes::Grabar(const FichaCliente &ficha, VersionFila &version)
{
    const bool nueva = version.EsNueva();
    // The cut comes before the trim, so leading blanks use up part of the 6 characters: three
    // blanks and "1234" give 123.
    const Codigo codigo = LeerCodigo(nueva ? text::trim(ficha.codigo.left(6)) : ficha.codigo);
    if (codigo.valor < 0)
        return {Resultado::CodigoNegativo};
    // Applies to a stored client too: its code field must hold a valid code, although the row is
    // then found by the version's key.
    if (!codigo.id)
        return {Resultado::SinCodigo};
    // A stored client keeps the code it was read under.
    const qint32 id = nueva ? *codigo.id : qint32(version.Clave().toInteger());
    const auto columnas = ficha.Columnas();
    db::Transaction t(bd_);
    // Asked inside the transaction, so that the check and the insert belong together.
    if (nueva && Existe(id))
        return {Resultado::CodigoExistente, id};
    db::Params valores;
    QStringList nombres;
    // Names and values are filled in the same pass because the placeholders are matched by
    // position alone.
    for (const auto &[columna, valor] : columnas) {
        nombres << entreComillas(columna);
        valores.push_back(valor);
    }
    // The id goes last to suit both statements: it is the final column of the INSERT and the WHERE
    // value of the UPDATE.
    valores.push_back(id);
    const EstadoGrabacion estado = GrabarSiSinCambios(bd_, version, [&] {
        // For columns a and b the INSERT gets three placeholders, one more than the names, and the
        // UPDATE reads a = ?, b = ? WHERE IdCliente = ?.
        if (nueva)
            bd_.execute(QStringLiteral("INSERT INTO CLIENTES (") + nombres.join(QStringLiteral(", "))
                            + QStringLiteral(", IdCliente) VALUES (")
                            + QStringList(nombres.size() + 1, QStringLiteral("?")).join(QStringLiteral(", "))
                            + QLatin1Char(')'),
                        valores);
        else
            bd_.execute(QStringLiteral("UPDATE CLIENTES SET ") + nombres.join(QStringLiteral(" = ?, "))
                            + QStringLiteral(" = ? WHERE IdCliente = ?"),
                        valores);
        return db::Value(id);
    });
    if (estado == EstadoGrabacion::Eliminada)
        throw db::Error(db::Error::NoCurrentRow, QStringLiteral("No hay ningún registro activo."));
    if (estado == EstadoGrabacion::Cambiada)
        return {Resultado::Cambiado, id};
    t.commit();
    return {Resultado::Grabado, id};
}

const std::vector<TablaClientes::TablaDelCliente> &TablaClientes::TablasDelCliente()
{
    // The column is kept beside each table because it is not the same everywhere: CLITELEFONOS
    // names the client IdEmpresa.
    static const std::vector<TablaDelCliente> tablas{
        {QStringLiteral("CLIENTES"), QStringLiteral("IdCliente")},
        {QStringLiteral("CLIOBLIGACIONES"), QStringLiteral("IdCliente")},
        {QStringLiteral("CLITELEFONOS"), QStringLiteral("IdEmpresa")},
        {QStringLiteral("EXPEDIENTES"), QStringLiteral("IdCliente")},
        {esquema::Facturacion, QStringLiteral("IdCliente")},
        {QStringLiteral("FACTURAS"), QStringLiteral("IdCliente")},
        {QStringLiteral("HONORARIOS"), QStringLiteral("IdCliente")},
        {QStringLiteral("NOTASFACTURA"), QStringLiteral("IdCliente")},
        {QStringLiteral("TAREAS"), QStringLiteral("IdCliente")},
        {QStringLiteral("CLIDOCUMENTOS"), QStringLiteral("IdCliente")},
        {QStringLiteral("ENTREGASACUENTA"), QStringLiteral("idCliente")},
        {QStringLiteral("DATOSADICIONALESCLIENTE"), QStringLiteral("idCliente")},
        {QStringLiteral("APORTACIONES"), QStringLiteral("idCliente")},
    };
    return tablas;
}

bool TablaClientes::TieneFacturas(qint32 idCliente) const
{
    // Four digits are required, so FACTURAS2025 counts but plain FACTURAS does not; the rows of
    // the latter never block a deletion and are deleted with the client.
    static const QRegularExpression anual(QStringLiteral("^FACTURAS\\d{4}$"), QRegularExpression::CaseInsensitiveOption);
    // Goes through the tables the database has, not a range of years, so an invoice older than the
    // delivery notes being deleted still keeps the client.
    for (const QString &tabla : bd_.tables()) {
        if (anual.match(tabla).hasMatch()
            && !bd_.scalar(QStringLiteral("SELECT 1 FROM ") + entreComillas(tabla) + QStringLiteral(" WHERE IdCliente = ? LIMIT 1"),
                           {idCliente})
                    .isNull())
            return true;
    }
    return false;
}

bool TablaClientes::Eliminar(qint32 idCliente, int ejercicio)
{
    const auto borrar = [&](const QString &tabla, const QString &columna) {
        bd_.execute(QStringLiteral("DELETE FROM ") + entreComillas(tabla) + QStringLiteral(" WHERE ")
                        + entreComillas(columna) + QStringLiteral(" = ?"),
                    {idCliente});
    };
    // Checked under the write lock, so that no run bills the client in between.
    db::Transaction t(bd_);
    if (TieneFacturas(idCliente))
        return false;
    for (const TablaDelCliente &d : TablasDelCliente())
        borrar(d.tabla, d.columna);
    // With ejercicio 2026 this runs from ALBARANES2026 down to ALBARANES2021. An error on one of
    // them leaves before the commit, so the earlier deletions do not stand either.
    for (int anio = ejercicio; anio > ejercicio - AniosBorrados; --anio)
        borrar(QStringLiteral("ALBARANES") + QString::number(anio), QStringLiteral("IdCliente"));
    t.commit();
    return true;
}

} // namespace billing
