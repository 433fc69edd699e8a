/*
 * Deletes one invoice of a year's table, frees its delivery notes and removes its PDF files.
 * Eliminar first looks for another invoice of the same client and number, then makes the table
 * changes in one transaction, and touches files only after the commit, so an error in the database
 * leaves them in place. What could not be done comes back in Informe: the twin that stopped the
 * deletion, or the files that would not go.
 */
#include "billing/invoices/eliminacionfacturas.h"

#include "billing/billing-run/ficherospendientes.h"
#include "billing/billing-run/nombresfactura.h"
#include "billing/data/tablasejercicio.h"
#include "billing/invoices/copiasfactura.h"
#include "billing/invoices/registrofactura.h"
#include "platform/fs/paths.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace billing {

EliminacionFacturas::EliminacionFacturas(db::Database &bd, int anio, QString carpetaDatos,
                                         const NombresPdfFacturas &nombres)
    : bd_(bd), anio_(anio), carpetaDatos_(std::move(carpetaDatos)), nombres_(nombres)
{
}

QString EliminacionFacturas::Descripcion(const ClaveFactura &clave)
{
    // Key {57, "A"} gives "000057 de la serie A", and number 312 without series gives "000312 sin
    // serie".
    const QString numero = text::formatInteger(clave.numero, u"000000");
    const QString serie = text::trim(clave.serie);
    return serie.isEmpty() ? numero + QStringLiteral(" sin serie") : numero + QStringLiteral(" de la serie ") + serie;
}

EliminacionFacturas::Informe EliminacionFacturas::Eliminar(const FacturaSeleccionada &f)
{
    const QString facturas = QLatin1Char('"') + TablaFacturasDe(anio_) + QLatin1Char('"');
    const QString albaranes = QLatin1Char('"') + TablaAlbaranesDe(anio_) + QLatin1Char('"');
    Informe informe;

    // Delivery notes are matched below by number and client, without the series, so with a second
    // series of the same number they could belong to either invoice; a twin therefore stops
    // everything before the first write.
    const db::RecordSet mismas = bd_.query(
        QStringLiteral("SELECT Serie FROM %1 WHERE IdFactura = ? AND IdCliente = ? ORDER BY Serie").arg(facturas),
        {f.clave.numero, f.cliente});
    for (const db::Row &r : mismas) {
        if (!CopiasFactura::MismaSerie(r.text(0), f.clave.serie)) {
            informe.gemela = Descripcion({f.clave.numero, r.text(0)});
            return informe;
        }
    }

    QStringList temporales;
    bool otraDelNumero = false;
    {
        db::Transaction t(bd_);
        db::Params clave;
        const QString condicion = RegistroFactura::Condicion(f.clave, clave);
        // Summed before the DELETE, while the row is still there; Condicion has filled clave,
        // which both statements share.
        informe.aCuenta =
            bd_.scalar(QStringLiteral("SELECT SUM(ACuenta) FROM %1 WHERE %2").arg(facturas, condicion), clave).toMoney();
        // Type H lines are deleted before the UPDATE, which clears IdFactura and would leave them
        // impossible to match.
        bd_.execute(QStringLiteral("DELETE FROM %1 WHERE IdFactura = ? AND IdCliente = ? AND Tipo = 'H'").arg(albaranes),
                    {f.clave.numero, f.cliente});
        bd_.execute(QStringLiteral("UPDATE %1 SET Facturado = 0, IdFactura = NULL WHERE IdFactura = ? AND IdCliente = ?")
                        .arg(albaranes),
                    {f.clave.numero, f.cliente});
        bd_.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(facturas, condicion), clave);
        // Nothing is written for it any more, should a run still owe its files.
        temporales = FicherosPendientes(bd_, carpetaDatos_).OlvidarFactura(TablaFacturasDe(anio_), f.clave.numero,
                                                                            f.clave.serie);
        // Asked after the DELETE, so the invoice itself does not count; one of any client or
        // series with that number does.
        otraDelNumero = !bd_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IdFactura = ? LIMIT 1").arg(facturas),
                                    {f.clave.numero})
                             .isNull();
        t.commit();
    }
    informe.eliminada = true;

    QStringList ficheros =
        CopiasFactura::Imagenes(nombres_, CopiasFactura::CarpetaArchivo(carpetaDatos_, anio_), f.clave.serie, f.clave.numero);
    if (f.fecha.isValid()) {
        ficheros += CopiasFactura::CopiasCorreo(nombres_, CopiasFactura::CarpetaCorreo(carpetaDatos_, f.fecha.year()),
                                                f.cliente, f.fecha, f.clave.numero);
        // The PDF copy of a printed invoice, in the folder of its date's year, names the number
        // only: it goes with the year's last invoice of that number.
        if (!otraDelNumero) {
            const QString copia = fs::resolvePath(QDir(CopiasFactura::CarpetaArchivo(carpetaDatos_, f.fecha.year()))
                                                      .filePath(NombreCopiaFactura(f.clave.numero)));
            if (QFileInfo(copia).isFile())
                ficheros << copia;
        }
    }
    // A temporary may not exist on disk; the test keeps absent ones out of ficherosNoBorrados.
    for (const QString &temporal : temporales)
        if (QFileInfo::exists(temporal))
            ficheros << temporal;
    // A file that cannot be removed is reported and the rest are still tried; the deletion of the
    // record stands.
    for (const QString &fichero : ficheros) {
        if (!QFile::remove(fichero))
            informe.ficherosNoBorrados << fichero;
    }
    return informe;
}

} // namespace billing
