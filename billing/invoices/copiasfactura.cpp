/*
 * Finds the PDF files of an invoice by their names, without opening them here. The two folder
 * methods give the places to look in; Imagenes and CopiasCorreo filter such a folder through
 * ficheros, each with its own test. MismaSerie compares series for callers that hold them as text.
 */
#include "billing/invoices/copiasfactura.h"

#include "billing/billing-run/nombresfactura.h"
#include "platform/fs/paths.h"
#include "platform/text/strings.h"

#include <QDir>

namespace billing {

namespace {
// The PDF files of a folder, sorted by name, whose names `coincide` accepts.
template <class F>
QStringList ficheros(const QString &carpeta, F coincide)
{
    QStringList rutas;
    // The order is the one findFiles gives; filtering keeps it.
    for (const QString &nombre : fs::findFiles(carpeta, QStringLiteral("*.pdf"))) {
        if (coincide(nombre))
            rutas << QDir(carpeta).filePath(nombre);
    }
    return rutas;
}
} // namespace

QString CopiasFactura::CarpetaArchivo(const QString &carpetaDatos, int anio)
{
    return fs::resolvePath(QDir(carpetaDatos).filePath(QStringLiteral("Facturas") + QString::number(anio)));
}

QString CopiasFactura::CarpetaCorreo(const QString &carpetaDatos, int anio)
{
    return fs::resolvePath(QDir(carpetaDatos).filePath(QStringLiteral("FacturasPorEmail/") + QString::number(anio)));
}

bool CopiasFactura::MismaSerie(const QString &a, const QString &b)
{
    return text::trim(a).compare(text::trim(b), Qt::CaseInsensitive) == 0;
}

QStringList CopiasFactura::Imagenes(const NombresPdfFacturas &nombres, const QString &carpeta, const QString &serie,
                                    qint64 numero, QDate fecha)
{
    return ficheros(carpeta, [&](const QString &nombre) {
        // The name must first read as an archive image; only then are series, number and date
        // compared.
        return nombres.LeerImagen(nombre) && EsImagenDeFactura(nombre, serie, numero, fecha);
    });
}

QStringList CopiasFactura::CopiasCorreo(const NombresPdfFacturas &nombres, const QString &carpeta, qint64 cliente,
                                        QDate fecha, qint64 numero)
{
    return ficheros(carpeta, [&](const QString &nombre) {
        const auto copia = nombres.LeerCopiaCorreo(nombre);
        // copia is empty for a name that does not read as an e-mail copy, so it is tested before
        // its fields are.
        return copia && copia->cliente == cliente && copia->fecha == fecha && copia->numero == numero;
    });
}

} // namespace billing
