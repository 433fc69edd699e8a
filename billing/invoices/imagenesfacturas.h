#pragma once
// What the invoice images window finds in the archive folder of a year: the report images
// (saved reports "B.RPT", and "B.RPT.ZLB" compressed as one zlib stream) and the PDF files,
// and the names their conversion to PDF uses. Names and suffixes compare without regard to
// case, as the folder listing does.
//
//   const QString carpeta = CopiasFactura::CarpetaArchivo(CarpetaDatos, 2024);
//   for (const QString &f : ImagenesFacturas::Rpt(carpeta)) ... ImagenesFacturas::NombrePdf(f)
#include <QString>
#include <QStringList>

#include <optional>

namespace billing {

class ImagenesFacturas {
public:
    // File names (no folder), plain files only, sorted by name: "*.rpt*" and "*.PDF". A
    // missing folder gives none.
    static QStringList Rpt(const QString &carpeta);
    static QStringList Pdf(const QString &carpeta);
    // Deletes every "*.TMP" of the folder; what cannot be deleted stays, unreported.
    static void BorrarTemporales(const QString &carpeta);

    // "Documentos en lista", CR, "  -En formato RPT: " n, CR, "  -En formato PDF: " m.
    static QString Informacion(qsizetype rpt, qsizetype pdf);

    // Whether an entry is compressed: its name ends in ".ZLB".
    static bool Comprimida(const QString &nombre);
    // The entry's name without ".RPT.ZLB" (compressed) or without its last four characters.
    static QString Base(const QString &nombre);
    // The PDF a report file converts to: the name before its first ".RPT", or else before
    // its first ".TMP", and ".PDF"; nullopt for a name with neither.
    static std::optional<QString> NombrePdf(const QString &nombre);
};

} // namespace billing
