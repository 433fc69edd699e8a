#pragma once
// The layout of a record window, in twips through the platform helper, as its resize (and
// the resize of its header and left panel) runs it. W and H are the window's size:
//
//   minimum size      W at least the minimum width, then H at least the minimum height (the
//                     minimum height holds the left panel's contents)
//   header            width W (its line and logo follow it)
//   left panel        under the header, down to the window's foot
//   tab control       height H − header height − 700; width W − left panel width − 300
//   list              height tab height − margenAltoLista (1550); width tab width − 250
//   list columns      second column: list width − the other columns' widths − 300 (where asked)
//   search box        top tab height − margenArribaBusqueda (1400); width list width − 300
//   magnifier         top search box top + 30; left list left + list width − its width
//   detail fields     the window's own rule, given the tab control's size
//
// The list, search box and magnifier are placed on the list tab's page. A step that would give
// a negative size is skipped, the control keeping the size it had (Qt would clamp it
// silently). Preparar() opens the window at its minimum size (it asks for 50 twips high), wider
// where the list's columns would not show whole at the minimum width.
#include <QSize>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace billing {

class ListView;
class PicCabeza;

struct DisposicionRegistros {
    QWidget *ventana = nullptr;
    PicCabeza *cabecera = nullptr;
    QWidget *izquierda = nullptr;
    QTabWidget *pestanas = nullptr;
    ListView *lista = nullptr;
    QLineEdit *busqueda = nullptr; // may be null
    QLabel *lupa = nullptr;        // may be null
    QSize minimo;                  // twips; empty: none
    int margenAltoLista = 1550;    // twips
    int margenArribaBusqueda = 1400;
    bool estirarSegundaColumna = true;
    // The detail's rule, given the tab control's width and height in twips.
    std::function<void(int ancho, int alto)> detalle;

    static constexpr int kIzquierdaLista = 120, kArribaLista = 120;

    // The commonest detail rule: each of `controles` as wide as the tab control less `margen`
    // twips, keeping its place and height.
    static std::function<void(int ancho, int alto)> AnchoMenos(std::vector<QWidget *> controles, int margen);

    // Sets the minimum size and asks for 50 twips high, which the rule makes the minimum, and
    // for the width the list's columns need.
    void Preparar();
    // The list's columns' widths together, the stretched one at what its heading needs.
    int AnchoColumnas() const;
    // Form_Resize.
    void Aplicar();
};

} // namespace billing
