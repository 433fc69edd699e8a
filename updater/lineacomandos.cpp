#include "updater/lineacomandos.h"

#include "platform/text/strings.h"

namespace updater {

// Splits the command line at the first "|": the left part is the product code, the whole line
// decides the resident flag.
LineaComandos LeerLineaComandos(const QString &linea)
{
    if (linea.isEmpty())
        return {kProductoNomina, false};
    const qsizetype barra = linea.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return {linea, false};
    return {linea.left(barra), text::upper(linea).contains(QLatin1String("LIVE"))};
}

} // namespace updater
