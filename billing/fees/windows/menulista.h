#pragma once
// The main window's popup menus over a list of a client window page, placed as the window
// places them: the pointer, plus the list's place in its container, plus the client list
// pane's width and top, in the window's coordinates.
class QPoint;
class QString;
class QWidget;

namespace billing {

class AnfitrionClientes;

void MostrarMenuDeLista(AnfitrionClientes &ventana, QWidget *lista, const QPoint &puntero, const QString &menu);

} // namespace billing
