#pragma once
// What the issued invoices read in the names of the invoice PDF files that the billing run
// writes: the images of the yearly archive folder ("A_000123_20240131_B12345678 EMPRESA
// SL.PDF", "000123_20240131_....PDF") and the copies of the e-mail hand-off folder
// ("000042_20240131_000123_P.PDF", sent: "..._P.ENVIADO.PDF"). The names are the billing
// run's (billing/billing-run/nombresfactura.h): the reader installed from the start reads
// them with its functions, and the issued invoices find an invoice's files by reading names,
// never by wildcards built from stored data.
//
//   if (const NombresPdfFacturas *n = NombresPdf())
//       if (const auto imagen = n->LeerImagen(fichero)) ... imagen->serie, imagen->numero
//
// While no reader is installed (InstalarNombresPdf(nullptr)), nothing is taken for an
// invoice's file: the window keeps "Eliminar" disabled and offers no copy.
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace billing {

class NombresPdfFacturas {
public:
    virtual ~NombresPdfFacturas() = default;

    // An archive image: its series as written ("" without series) and its number and date.
    struct Imagen {
        QString serie;
        qint64 numero = 0;
        QDate fecha;
    };
    // An e-mail copy, pending or sent.
    struct CopiaCorreo {
        qint64 cliente = 0;
        QDate fecha;
        qint64 numero = 0;
        bool enviada = false;
    };

    // nullopt for a name that is no such file (another kind of file of the folder).
    virtual std::optional<Imagen> LeerImagen(const QString &nombreFichero) const = 0;
    virtual std::optional<CopiaCorreo> LeerCopiaCorreo(const QString &nombreFichero) const = 0;
};

// The billing run's names, read with its functions; installed from the start.
class NombresPdfFacturacion final : public NombresPdfFacturas {
public:
    std::optional<Imagen> LeerImagen(const QString &nombreFichero) const override;
    std::optional<CopiaCorreo> LeerCopiaCorreo(const QString &nombreFichero) const override;
};

// Installs the reader (nullptr removes it) and returns the one it replaces.
std::unique_ptr<NombresPdfFacturas> InstalarNombresPdf(std::unique_ptr<NombresPdfFacturas> lector);
// The installed reader; nullptr while there is none.
const NombresPdfFacturas *NombresPdf();

} // namespace billing
