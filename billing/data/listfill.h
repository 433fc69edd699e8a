#pragma once
#include "billing/data/listview.h"

#include <QString>

class QProgressBar;

namespace billing {

// Searches the rows of `lista` for `texto` (turned to capitals in place) in the row text and
// the shown sub-items, from the first row or from the row after the selected one. Returns
// the number of the first matching row (not selected), or -1 after telling the user that
// nothing more was found; `texto` and `TextoBuscado` are then emptied.
int BuscarEnLista(ListView *lista, QString &texto, bool desdeElPrincipio);

// Gives the third column the list's width less the other columns but the fourth, less 350
// twips; nothing changes when that would be negative.
void AjustarUltimaColumna(ListView *lista);

} // namespace billing
