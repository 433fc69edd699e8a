/*
 * Keeps a program-wide registry of the factories for the client window's pages and complements,
 * filled by the Registrar functions, read through detalle and emptied when the program restarts.
 * It also holds two small helpers for those pages.
 */
#include "billing/clients/windows/paginacliente.h"

#include "billing/clients/paginasclientes.h"
#include "billing/widgets/listview.h"
#include "common/reinicioprograma.h"

#include <map>

namespace billing {

namespace {
struct Registro {
    std::map<int, FabricaPagina> paginas;
    std::vector<std::pair<QString, FabricaComplemento>> complementos;
};
// Built on first use, so a registration made during static initialisation finds it ready.
Registro &registro()
{
    static Registro r;
    return r;
}
const bool reiniciable = (AlReiniciarPrograma([] { OlvidarPaginasClientes(); }), true);
} // namespace

// Checks everything before changing a width: a list of 5000 with margin 300 and two others of 2469
// leaves -238, so the column stays as it is.
bool EstirarColumna(ListView *lista, int columna, int anchoLista, std::initializer_list<int> otras, int margen)
{
    if (columna < 1 || columna > lista->columns())
        return false;
    int ancho = anchoLista - margen;
    for (int c : otras) {
        if (c < 1 || c > lista->columns())
            return false;
        ancho -= lista->columnWidthTwips(c);
    }
    if (ancho < 0)
        return false;
    lista->setColumnWidthTwips(columna, ancho);
    return true;
}

void RegistrarPaginaClientes(int indice, FabricaPagina fabrica)
{
    if (indice >= 1 && indice < paginas_clientes::Numero)
        registro().paginas[indice] = std::move(fabrica);
}

// A known name gets its factory replaced in place, so the order of first registration is kept.
void RegistrarComplementoFicha(const QString &nombre, FabricaComplemento fabrica)
{
    for (auto &[n, f] : registro().complementos) {
        if (n == nombre) {
            f = std::move(fabrica);
            return;
        }
    }
    registro().complementos.emplace_back(nombre, std::move(fabrica));
}

void OlvidarPaginasClientes()
{
    registro().paginas.clear();
    registro().complementos.clear();
}

namespace detalle {
// Gives an empty function when the page has no factory; test it before calling.
FabricaPagina FabricaDePagina(int indice)
{
    const auto it = registro().paginas.find(indice);
    return it == registro().paginas.end() ? FabricaPagina() : it->second;
}

std::vector<FabricaComplemento> FabricasDeComplementos()
{
    std::vector<FabricaComplemento> f;
    for (const auto &[nombre, fabrica] : registro().complementos)
        f.push_back(fabrica);
    return f;
}
} // namespace detalle

// Holds the window by reference, so the returned function must not outlive it.
std::function<void(bool)> MarcaDelAnfitrion(AnfitrionClientes &ventana)
{
    return [&ventana](bool si) {
        if (si)
            ventana.MarcarCambios();
        else
            ventana.QuitarCambios();
    };
}

} // namespace billing
