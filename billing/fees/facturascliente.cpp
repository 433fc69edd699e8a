/*
 * Reads one client's invoices from the table of a given year, pairs them with the PDF files in
 * that year's folder and turns them into display texts. The database read and the folder listing
 * know nothing of each other; they meet in Imagen, which takes a listing made beforehand, so one
 * listing serves many invoices. Absent amounts stay nullopt from the read to the formatting, and
 * no state is kept between calls.
 */
#include "billing/fees/facturascliente.h"

#include "billing/billing-run/nombresfactura.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/data/tablasejercicio.h"
#include "platform/fs/paths.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QDir>
#include <QFileInfo>

namespace billing {

namespace {

// Tests for null first, so that a null column stays distinct from a stored 0.
std::optional<db::Money> importe(const db::Row &f, int c)
{
    if (f.isNull(c))
        return std::nullopt;
    return f.money(c);
}

QString cantidad(const std::optional<db::Money> &m) { return m ? m->format(u"#,##0.00") : QString(); }
QString tipo(const std::optional<db::Money> &m)
{
    // The rate takes QVariant's text conversion instead of the amount mask, so 21 reads "21%" and
    // not "21,00%".
    return (m ? QVariant::fromValue(*m).toString() : QString()) + u'%';
}

} // namespace

std::vector<FacturaCliente> FacturasCliente::Leer(int anio, qint32 idCliente)
{
    // A table name cannot be bound as a parameter, so it goes into the text of the statement; an
    // empty name means there is nothing to query.
    const QString tabla = BdPrincipal.tableName(TablaFacturasDe(anio));
    if (tabla.isEmpty())
        return {};
    // The loop below reads these columns by position, 0 to 9, so a column put in the middle shifts
    // those after it.
    const db::RecordSet rs = BdPrincipal.query(
        QStringLiteral("SELECT IdFactura, Fecha, Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, \"%1\", Serie FROM \"%2\" "
                       "WHERE IdCliente = ? ORDER BY Fecha")
            .arg(esquema::Liquido, tabla),
        {idCliente});
    std::vector<FacturaCliente> facturas;
    facturas.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        facturas.push_back({qint32(f.integer(0)), f.date(1), importe(f, 2), importe(f, 3), importe(f, 4), importe(f, 5),
                            importe(f, 6), importe(f, 7), importe(f, 8), text::trim(f.text(9))});
    return facturas;
}

QStringList FacturasCliente::PdfsArchivados(const QString &carpetaDatos, int anio)
{
    const QString carpeta =
        fs::resolvePath(QDir(carpetaDatos).filePath(QStringLiteral("Facturas") + QString::number(anio)));
    QStringList rutas;
    // The isFile test keeps out an entry that merely has the extension, such as a folder named
    // "x.pdf".
    for (const QString &nombre : fs::findFiles(carpeta, QStringLiteral("*.pdf")))
        if (QFileInfo(QDir(carpeta).filePath(nombre)).isFile())
            rutas << QDir(carpeta).filePath(nombre);
    return rutas;
}

QString FacturasCliente::Imagen(const QStringList &pdfs, const FacturaCliente &factura, const QString &cif)
{
    // Stops at the first match, so the order of `pdfs` decides when two files fit one invoice.
    for (const QString &ruta : pdfs)
        if (EsImagenDeFactura(QFileInfo(ruta).fileName(), factura.serie, factura.idFactura, factura.fecha, cif))
            return ruta;
    return {};
}

QStringList FacturasCliente::Columnas(const FacturaCliente &f)
{
    // The date goes in twice: the last text sorts as text in date order ("20240303" before
    // "20241201"), which day-first texts do not.
    return {text::formatInteger(f.idFactura, u"000000"),
            text::formatDate(f.fecha, u"dd/mm/yyyy"),
            cantidad(f.base),
            cantidad(f.suplido),
            tipo(f.tipoIVA),
            cantidad(f.iva),
            tipo(f.tipoIRPF),
            cantidad(f.irpf),
            cantidad(f.liquido),
            text::formatDate(f.fecha, u"yyyymmdd")};
}

QString FacturasCliente::Resumen(const std::vector<FacturaCliente> &facturas)
{
    if (facturas.empty())
        return QStringLiteral("Facturas archivadas ");
    // The count includes invoices without a liquido: 1.000,00, a missing one and 234,50 give 3
    // invoices and 1.234,50.
    db::Money total;
    for (const FacturaCliente &f : facturas)
        if (f.liquido)
            total += *f.liquido;
    return QString::number(facturas.size()) + QStringLiteral(" facturas archivadas por un importe total de ")
        + total.format(u"#,##0.00") + QStringLiteral(" euros.");
}

} // namespace billing
