/*
 * Changes the stored fee amounts of a client range by one arithmetic operation, and supplies the
 * texts and range corrections needed beforehand. Rechazo has to be asked before Aplicar, because
 * the conversion itself does not test for a zero divisor. Aplicar computes all the new amounts
 * first and then writes them, inside one transaction.
 */
#include "billing/fees/conversorhonorarios.h"

#include "billing/data/programvalues.h"
#include "platform/text/parse.h"

#include <utility>
#include <vector>

namespace billing {

QString ConversorHonorarios::Descripcion(OperacionConversion operacion, const QString &factor)
{
    switch (operacion) {
    case OperacionConversion::Multiplicar: return QStringLiteral("multiplicará los honorarios actuales por ") + factor;
    case OperacionConversion::Dividir: return QStringLiteral("dividirá los honorarios actuales por ") + factor;
    case OperacionConversion::Sumar: return QStringLiteral("sumará ") + factor + QStringLiteral(" a los honorarios actuales");
    case OperacionConversion::Restar:
        return QStringLiteral("restará ") + factor + QStringLiteral(" a los honorarios actuales");
    }
    return {};
}

QString ConversorHonorarios::Rechazo(OperacionConversion operacion, bool factorVacio, db::Money factor)
{
    // Tested first, so an empty field asks for a factor even when the operation is a division.
    if (factorVacio)
        return QStringLiteral("Indique el factor de conversión.");
    if (operacion == OperacionConversion::Dividir && factor == db::Money())
        return QStringLiteral("No se puede dividir por cero.");
    return {};
}

QString ConversorHonorarios::CorregirDesde(const QString &desde)
{
    return text::val(desde) < 1 ? QStringLiteral("1") : desde;
}

QString ConversorHonorarios::CorregirHasta(const QString &desde, const QString &hasta)
{
    // With desde "50", a hasta of "0" becomes "999999" and one of "20" becomes "50", so the range
    // does not end up reversed.
    const QString h = text::val(hasta) < 1 ? QStringLiteral("999999") : hasta;
    return text::val(desde) > text::val(h) ? desde : h;
}

db::Money ConversorHonorarios::Convertir(db::Money importe, OperacionConversion operacion, db::Money factor)
{
    switch (operacion) {
    case OperacionConversion::Multiplicar: return importe * factor;
    case OperacionConversion::Dividir:
        // Both amounts count ten-thousandths, so the dividend is scaled once more: 100 / 3 is
        // 1000000 * 10000 / 30000, rounded to 333333, which is 33.3333. The 128-bit type keeps
        // that product from overflowing.
        return db::Money::fromUnits(db::divideRounded(__int128(importe.units()) * db::Money::Scale, factor.units(),
                                                      db::Rounding::HalfAwayFromZero));
    case OperacionConversion::Sumar: return importe + factor;
    case OperacionConversion::Restar: return importe - factor;
    }
    return importe;
}

int ConversorHonorarios::Aplicar(const ConversionHonorarios &c)
{
    const QString fila = BdPrincipal.rowid(QStringLiteral("HONORARIOS"));
    QString sql = QStringLiteral("SELECT %1, Importe FROM HONORARIOS WHERE IdCliente BETWEEN ? AND ? "
                                 "AND Importe IS NOT NULL").arg(fila);
    // This also leaves out fees whose client has no row in CLIENTES.
    if (c.soloActivos)
        sql += QStringLiteral(" AND IdCliente IN (SELECT IdCliente FROM CLIENTES WHERE Cese IS NULL)");
    db::Transaction t(BdPrincipal);
    const db::RecordSet rs = BdPrincipal.query(sql, {c.desde, c.hasta});
    // Every amount first: one that overflows leaves all as they were.
    std::vector<std::pair<qint64, db::Money>> nuevos;
    nuevos.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        nuevos.emplace_back(f.integer(0), Convertir(f.money(1), c.operacion, c.factor));
    for (const auto &[id, importe] : nuevos)
        BdPrincipal.execute(QStringLiteral("UPDATE HONORARIOS SET Importe = ? WHERE %1 = ?").arg(fila), {importe, id});
    t.commit();
    // Counts the fees rewritten, including those whose amount came out the same.
    return int(nuevos.size());
}

} // namespace billing
