/*
 * Searches a list view for text and adjusts the width of its third column. The search resumes
 * after the selected row, so a caller that selects each match it is given can step through the
 * matches by calling again.
 */
#include "billing/data/listfill.h"

#include "billing/data/programvalues.h"
#include "platform/ui/messagebox.h"

namespace billing {

int BuscarEnLista(ListView *lista, QString &texto, bool desdeElPrincipio)
{
    texto = texto.toUpper();
    // Shared ending of a failed search: it clears both the caller's text and the program-wide one,
    // so neither is left for a repeat search.
    const auto nadaMas = [&texto](const QString &mensaje) {
        ui::MsgBox(mensaje, ui::vbInformation, QStringLiteral("Buscando"));
        texto.clear();
        TextoBuscado.clear();
        return -1;
    };
    if (lista->rows() == 0)
        return nadaMas(QStringLiteral("No se encontraron mas equivalencias en la lista."));

    const int seleccionada = lista->selectedRow();
    // Row numbers start at 1, and 0 means no selection. With the last row selected the start lies
    // past the end, the loop never runs, and the search ends as not found.
    const int desde = desdeElPrincipio || seleccionada == 0 ? 1 : seleccionada + 1;
    const int subElementos = lista->columns() - 1;
    for (int r = desde; r <= lista->rows(); ++r) {
        // An empty `texto` is contained in any text, so the first row examined matches.
        if (lista->rowText(r).toUpper().contains(texto))
            return r;
        for (int s = 1; s <= subElementos; ++s)
            if (lista->subItem(r, s).toUpper().contains(texto))
                return r;
    }
    const QString buscado = texto;
    lista->selectRow(1);
    return nadaMas(QStringLiteral("No se encontraron mas equivalencias de ") + buscado
                   + QLatin1Char('.'));
}

void AjustarUltimaColumna(ListView *lista)
{
    int suma = 0;
    for (int c = 1; c <= lista->columns(); ++c)
        if (c != 4)
            suma += lista->columnWidthTwips(c);
    const int ancho = lista->widthTwips() - suma - 350;
    // Lists with fewer than three columns have no column to adjust.
    if (ancho >= 0 && lista->columns() >= 3)
        lista->setColumnWidthTwips(3, ancho);
}

} // namespace billing
