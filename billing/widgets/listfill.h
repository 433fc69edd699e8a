#pragma once
#include "billing/widgets/listview.h"

#include <QString>

class QProgressBar;

namespace billing {

// Fills `lista` from the SELECT `sql` run on BdPrincipal. Field `columnaClave` (0-based)
// gives every row its tag and is shown as a column only with `mostrarClave`; the first
// shown field is the row text, written "000000", the others are sub-items (null as "",
// yes/no as "SI"/"NO"). A row is checked unless the last field holds an empty text. Unless
// `conservarCabeceras`, the columns are rebuilt from the fields: headed by their names in
// capitals, as wide as their kind asks, "IMPORTE" aligned right, and column
// `columnaAjuste` (1-based; 0 or less: the last) takes the spare width. A given progress
// bar counts the rows. A statement that fails leaves the list empty and raises nothing.
// The first row ends selected.
void CargarListaDesdeSql(ListView *lista, const QString &sql, qint16 columnaClave = 0,
                         QProgressBar *barra = nullptr, qint16 columnaAjuste = 0,
                         bool mostrarClave = false, bool conservarCabeceras = false);

// Searches the rows of `lista` for `texto` (turned to capitals in place) in the row text and
// the shown sub-items, from the first row or from the row after the selected one. Returns
// the number of the first matching row (not selected), or -1 after telling the user that
// nothing more was found; `texto` and `TextoBuscado` are then emptied.
int BuscarEnLista(ListView *lista, QString &texto, bool desdeElPrincipio);

// Gives the third column the list's width less the other columns but the fourth, less 350
// twips; nothing changes when that would be negative.
void AjustarUltimaColumna(ListView *lista);

} // namespace billing
