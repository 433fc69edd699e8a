#include "billing/invoices/nombrespdffacturas.h"

namespace billing {

namespace {
std::unique_ptr<NombresPdfFacturas> &instalado()
{
    static std::unique_ptr<NombresPdfFacturas> lector;
    return lector;
}
} // namespace

std::unique_ptr<NombresPdfFacturas> InstalarNombresPdf(std::unique_ptr<NombresPdfFacturas> lector)
{
    std::swap(instalado(), lector);
    return lector;
}

const NombresPdfFacturas *NombresPdf() { return instalado().get(); }

} // namespace billing
