#pragma once
// The invoices of one client in one year's invoice table ("Facturas" followed by the
// four-digit year) as the client window lists them, and their PDF images in that year's
// archive folder ("Facturas" and the year under the data folder, found without regard to
// case). The folder is listed once per fill; each invoice finds its image among the names
// listed by the billing run's own name reading (EsImagenDeFactura), its series, number and
// date its own, under the tax identifier given. Keys go into the statements bound; the reads
// work on BdPrincipal and throw db::Error.
//
//   const auto facturas = FacturasCliente::Leer(2024, IdClienteFicha());
//   const QStringList pdfs = FacturasCliente::PdfsArchivados(CarpetaDatos, 2024);
//   const QString ruta = FacturasCliente::Imagen(pdfs, facturas[0], cifEnPantalla);   // "" none
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace billing {

struct FacturaCliente {
    qint32 idFactura = 0;
    QDate fecha;
    std::optional<db::Money> base, suplido, tipoIVA, iva, tipoIRPF, irpf, liquido; // nullopt: missing
    QString serie; // trimmed; "" without a series
};

class FacturasCliente {
public:
    // The client's invoices of the year, by date; none when the year has no table.
    static std::vector<FacturaCliente> Leer(int anio, qint32 idCliente);

    // Full paths, sorted by name, of the PDF files of the year's archive folder (".PDF" in any
    // case); none when the folder does not exist.
    static QStringList PdfsArchivados(const QString &carpetaDatos, int anio);
    // The first of `pdfs` that is the image of the invoice written under the tax identifier
    // `cif`; "" when there is none.
    static QString Imagen(const QStringList &pdfs, const FacturaCliente &factura, const QString &cif);

    // The list's texts: the ten columns of a row, item text first ("000007", "03/03/2024",
    // "1.234,50", ..., "21%", ..., "20240303"); a missing amount is "", a missing rate "%".
    static QStringList Columnas(const FacturaCliente &factura);
    // The caption under the list: "Facturas archivadas " for none, else "3 facturas archivadas
    // por un importe total de 1.234,50 euros." (missing amounts add nothing).
    static QString Resumen(const std::vector<FacturaCliente> &facturas);
};

} // namespace billing
