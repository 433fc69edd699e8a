/*
 * One program-wide slot owns the current reader; the default one hands file names to the billing
 * run's parsers and converts their text parts to numbers and dates.
 */
#include "billing/invoices/nombrespdffacturas.h"

#include "billing/billing-run/nombresfactura.h"
#include "common/reinicioprograma.h"

namespace billing {

namespace {
std::unique_ptr<NombresPdfFacturas> &instalado()
{
    static std::unique_ptr<NombresPdfFacturas> lector = std::make_unique<NombresPdfFacturacion>();
    return lector;
}
// Registered while the program's statics are set up. A restart puts the default reader back and
// destroys the one in place, so pointers taken from NombresPdf() end there.
const bool reiniciable =
    (AlReiniciarPrograma([] { instalado() = std::make_unique<NombresPdfFacturacion>(); }), true);

QDate fecha(const QString &yyyymmdd) { return QDate::fromString(yyyymmdd, u"yyyyMMdd"); }
} // namespace

std::optional<NombresPdfFacturas::Imagen> NombresPdfFacturacion::LeerImagen(const QString &nombreFichero) const
{
    const auto imagen = LeerNombreImagenFactura(nombreFichero);
    if (!imagen)
        return std::nullopt;
    return Imagen{imagen->serie, imagen->numero.toLongLong(), fecha(imagen->fecha)};
}

std::optional<NombresPdfFacturas::CopiaCorreo> NombresPdfFacturacion::LeerCopiaCorreo(const QString &nombreFichero) const
{
    const auto copia = LeerNombreFacturaEmail(nombreFichero);
    if (!copia)
        return std::nullopt;
    return CopiaCorreo{copia->cliente.toLongLong(), fecha(copia->fecha), copia->numero.toLongLong(), copia->enviado};
}

std::unique_ptr<NombresPdfFacturas> InstalarNombresPdf(std::unique_ptr<NombresPdfFacturas> lector)
{
    // After the swap lector holds the reader replaced, which the caller now owns.
    std::swap(instalado(), lector);
    return lector;
}

const NombresPdfFacturas *NombresPdf() { return instalado().get(); }

} // namespace billing
