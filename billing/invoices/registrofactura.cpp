/*
 * Filas, Version and Grabar share Condicion, so reading and saving agree on which rows match. Call
 * Version before Filas: a change made between the two then shows up as a conflict when saving.
 * Grabar works in one transaction, choosing between update, refusal and insert, and leaves the
 * saved row in the caller's version for the next save.
 */
#include "billing/invoices/registrofactura.h"

#include "billing/data/esquema.h"
#include "billing/data/tablasejercicio.h"
#include "platform/text/strings.h"

#include <stdexcept>

namespace billing {

namespace {
QString tablaDe(int anio) { return QLatin1Char('"') + TablaFacturasDe(anio) + QLatin1Char('"'); }
} // namespace

QString RegistroFactura::Condicion(const ClaveFactura &clave, db::Params &parametros)
{
    // Parameters are appended in the order of the question marks, and an empty series adds none,
    // so both outputs must be used together.
    parametros.push_back(clave.numero);
    const QString serie = text::trim(clave.serie);
    if (serie.isEmpty())
        return QStringLiteral("IdFactura = ? AND (Serie IS NULL OR RTRIM(Serie) = '')");
    parametros.push_back(serie);
    return QStringLiteral("IdFactura = ? AND RTRIM(Serie) = RTRIM(?) COLLATE NOCASE");
}

db::RecordSet RegistroFactura::Filas(const db::Database &bd, int anio, const ClaveFactura &clave)
{
    db::Params p;
    const QString condicion = Condicion(clave, p);
    const QString fila = bd.rowid(TablaFacturasDe(anio));
    return bd.query(QStringLiteral("SELECT %3 AS Fila, * FROM %1 WHERE %2 ORDER BY %3").arg(tablaDe(anio), condicion, fila),
                    p);
}

VersionFila RegistroFactura::Version(const db::Database &bd, int anio, const ClaveFactura &clave)
{
    db::Params p;
    const QString condicion = Condicion(clave, p);
    // MAX without matches gives one null, not an empty result; with several matches it picks the
    // last row that Filas lists.
    const db::Value fila =
        bd.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(bd.rowid(TablaFacturasDe(anio)), tablaDe(anio), condicion),
                  p);
    // Row 0 is none: the version of no row.
    return VersionFila::Leer(bd, TablaFacturasDe(anio), QStringLiteral("rowid"), fila.isNull() ? db::Value(0) : fila);
}

EstadoGrabacion RegistroFactura::Grabar(db::Database &bd, int anio, const ClaveFactura &clave, bool nuevo,
                                        const ValoresFactura &v, VersionFila &version)
{
    const QString serie = text::trim(v.Serie);
    QStringList columnas{QStringLiteral("Fecha"), QStringLiteral("IdCliente"), QStringLiteral("Base"),
                         QStringLiteral("Suplido"), QStringLiteral("TipoIVA"), QStringLiteral("IVA"),
                         QStringLiteral("TipoIRPF"), QStringLiteral("IRPF"), db::quoteName(esquema::Liquido),
                         QStringLiteral("ACuenta"), QStringLiteral("Remesa"), QStringLiteral("Devuelta"),
                         QStringLiteral("Cobrada")};
    // Bound by position, so the order must follow columnas exactly; the insert below puts
    // IdFactura first in both and Serie last.
    const db::Params valores{v.Fecha, v.IdCliente, v.Base, v.Suplido, v.TipoIVA, v.IVA, v.TipoIRPF, v.IRPF,
                             v.Liquido, v.ACuenta, v.Remesa, v.Devuelta, v.Cobrada};

    // Any return or exception before a commit leaves the table as it was.
    db::Transaction t(bd);
    if (!nuevo && version.Existia()) {
        const QString serieGuardada = version.Fila()->text("Serie");
        const EstadoGrabacion estado = GrabarSiSinCambios(bd, version, [&] {
            QStringList asignaciones;
            for (const QString &c : columnas)
                asignaciones << c + QStringLiteral(" = ?");
            db::Params p = valores;
            // With "A " stored, "a" changes nothing and "B" is written; an empty series never
            // clears the stored one.
            if (!serie.isEmpty() && text::trimRight(serieGuardada).compare(serie, Qt::CaseInsensitive) != 0) {
                asignaciones << QStringLiteral("Serie = ?");
                p.push_back(serie);
            }
            p.push_back(version.Clave());
            // The row's own table: that of the year it was read from.
            bd.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                           .arg(db::quoteName(version.Tabla()), asignaciones.join(u", "), bd.rowid(version.Tabla())),
                       p);
            return version.Clave();
        });
        // Only a row deleted since it was read goes on to the insert; the other outcomes end here.
        if (estado != EstadoGrabacion::Eliminada) {
            t.commit();
            return estado;
        }
    }
    // A row stored meanwhile under the number and series is not doubled.
    if (!nuevo && !Filas(bd, anio, clave).isEmpty())
        return EstadoGrabacion::Cambiada;
    // Checked here because only an insert writes the number.
    if (v.IdFactura < 1 || v.IdFactura > INT32_MAX)
        throw std::invalid_argument(kSinNumero);
    columnas.prepend(QStringLiteral("IdFactura"));
    db::Params p = valores;
    p.insert(p.begin(), v.IdFactura);
    if (!serie.isEmpty()) {
        columnas << QStringLiteral("Serie");
        p.push_back(serie);
    }
    // A separate version, moved to the caller's only after the commit, so a failed insert leaves
    // the caller's as it was.
    VersionFila nueva = VersionFila::Nueva(TablaFacturasDe(anio), QStringLiteral("rowid"));
    GrabarSiSinCambios(bd, nueva, [&] {
        bd.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tablaDe(anio), columnas.join(u", "),
                            QStringList(columnas.size(), QStringLiteral("?")).join(u", ")),
                   p);
        return db::Value(bd.lastInsertId());
    });
    t.commit();
    version = std::move(nueva);
    return EstadoGrabacion::Grabada;
}

bool RegistroFactura::NumeroExiste(const db::Database &bd, const QString &tabla, qint64 numero)
{
    // The table name goes into the statement between quotes, so it must come without its own.
    return !bd.query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE IdFactura = ? LIMIT 1").arg(tabla), {numero}).isEmpty();
}

} // namespace billing
