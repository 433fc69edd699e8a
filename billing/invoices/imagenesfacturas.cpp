/*
 * Apart from listing the folder and deleting its temporary files, everything here is worked out
 * from the name text alone, without opening a file.
 */
#include "billing/invoices/imagenesfacturas.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>

namespace billing {

QStringList ImagenesFacturas::Rpt(const QString &carpeta) { return fs::findFiles(carpeta, QStringLiteral("*.rpt*")); }

QStringList ImagenesFacturas::Pdf(const QString &carpeta) { return fs::findFiles(carpeta, QStringLiteral("*.PDF")); }

void ImagenesFacturas::BorrarTemporales(const QString &carpeta)
{
    for (const QString &f : fs::findFiles(carpeta, QStringLiteral("*.TMP")))
        QFile::remove(QDir(carpeta).filePath(f));
}

QString ImagenesFacturas::Informacion(qsizetype rpt, qsizetype pdf)
{
    return QStringLiteral("Documentos en lista\r  -En formato RPT: %1\r  -En formato PDF: %2").arg(rpt).arg(pdf);
}

bool ImagenesFacturas::Comprimida(const QString &nombre)
{
    return nombre.endsWith(QLatin1String(".ZLB"), Qt::CaseInsensitive);
}

// Cuts by count: eight characters for ".RPT.ZLB", four for an ending like ".RPT", so "F1.RPT.ZLB"
// gives "F1".
QString ImagenesFacturas::Base(const QString &nombre) { return nombre.left(nombre.size() - (Comprimida(nombre) ? 8 : 4)); }

std::optional<QString> ImagenesFacturas::NombrePdf(const QString &nombre)
{
    // The first ".RPT" decides, wherever it stands, so "F1.RPT.ZLB" gives "F1.PDF"; ".TMP" counts
    // only in a name without it.
    qsizetype corte = nombre.indexOf(QLatin1String(".RPT"), 0, Qt::CaseInsensitive);
    if (corte < 0)
        corte = nombre.indexOf(QLatin1String(".TMP"), 0, Qt::CaseInsensitive);
    if (corte < 0)
        return std::nullopt;
    return nombre.left(corte) + QStringLiteral(".PDF");
}

} // namespace billing
