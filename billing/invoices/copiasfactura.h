#pragma once
// The PDF files of one invoice: its images in the archive folder of a year ("Facturas" and
// the year under the data folder) and its e-mail copies in the hand-off folder of its date's
// year ("FacturasPorEmail" and the year). Folders are found without regard to case; files
// are recognised by reading their names (NombresPdfFacturas), series and numbers compared
// as values, the series without regard to case or trailing blanks.
//
//   const QString carpeta = CopiasFactura::CarpetaArchivo(CarpetaDatos, 2024);
//   const QStringList imagenes = CopiasFactura::Imagenes(*NombresPdf(), carpeta, "A", 15);
#include "billing/invoices/nombrespdffacturas.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace billing {

class CopiasFactura {
public:
    // The folders as they exist (their spelling resolved); the path where they would be
    // when they do not.
    static QString CarpetaArchivo(const QString &carpetaDatos, int anio);
    static QString CarpetaCorreo(const QString &carpetaDatos, int anio);

    // Full paths, sorted by file name, of the archive images of that series ("" none) and
    // number, of any date unless `fecha` is valid.
    static QStringList Imagenes(const NombresPdfFacturas &nombres, const QString &carpeta, const QString &serie,
                                qint64 numero, QDate fecha = {});
    // Full paths, sorted by file name, of the e-mail copies of that client, date and number,
    // pending or sent.
    static QStringList CopiasCorreo(const NombresPdfFacturas &nombres, const QString &carpeta, qint64 cliente,
                                    QDate fecha, qint64 numero);

    // Whether two series are the same: trimmed of blanks, without regard to case.
    static bool MismaSerie(const QString &a, const QString &b);
};

} // namespace billing
