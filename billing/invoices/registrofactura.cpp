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

void RegistroFactura::Grabar(db::Database &bd, int anio, const ClaveFactura &clave, bool nuevo,
                             const ValoresFactura &v)
{
    db::Value fila;
    QString serieGuardada;
    if (!nuevo) {
        const db::RecordSet filas = Filas(bd, anio, clave);
        if (!filas.isEmpty()) {
            fila = filas.last().value(0);
            serieGuardada = filas.last().text("Serie");
        }
    }
    const QString serie = text::trim(v.Serie);
    const bool escribirSerie = !serie.isEmpty()
        && (fila.isNull() || text::trimRight(serieGuardada).compare(serie, Qt::CaseInsensitive) != 0);

    QStringList columnas{QStringLiteral("Fecha"), QStringLiteral("IdCliente"), QStringLiteral("Base"),
                         QStringLiteral("Suplido"), QStringLiteral("TipoIVA"), QStringLiteral("IVA"),
                         QStringLiteral("TipoIRPF"), QStringLiteral("IRPF"), db::quoteName(esquema::Liquido),
                         QStringLiteral("ACuenta"), QStringLiteral("Remesa"), QStringLiteral("Devuelta"),
                         QStringLiteral("Cobrada")};
    db::Params valores{v.Fecha, v.IdCliente, v.Base, v.Suplido, v.TipoIVA, v.IVA, v.TipoIRPF, v.IRPF,
                       v.Liquido, v.ACuenta, v.Remesa, v.Devuelta, v.Cobrada};
    if (escribirSerie) {
        columnas << QStringLiteral("Serie");
        valores.push_back(serie);
    }
    if (!fila.isNull()) {
        QStringList asignaciones;
        for (const QString &c : columnas)
            asignaciones << c + QStringLiteral(" = ?");
        valores.push_back(fila);
        bd.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(tablaDe(anio), asignaciones.join(u", "), bd.rowid(TablaFacturasDe(anio))),
                   valores);
        return;
    }
    if (v.IdFactura < 1 || v.IdFactura > INT32_MAX)
        throw std::invalid_argument(kSinNumero);
    columnas.prepend(QStringLiteral("IdFactura"));
    valores.insert(valores.begin(), v.IdFactura);
    bd.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tablaDe(anio), columnas.join(u", "),
                        QStringList(columnas.size(), QStringLiteral("?")).join(u", ")),
               valores);
}

bool RegistroFactura::NumeroExiste(const db::Database &bd, const QString &tabla, qint64 numero)
{
    return !bd.query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE IdFactura = ? LIMIT 1").arg(tabla), {numero}).isEmpty();
}

} // namespace billing
