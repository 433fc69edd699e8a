/*
 * Places a record window's controls from the window's current size, computing in twips and
 * converting to pixels at the Qt calls. Preparar settles the minimum size, resizes the window and
 * calls Aplicar; it then measures the wrapped labels Aplicar has placed and, if they overflow
 * their page, raises the minimum and calls Aplicar again. Aplicar works from the outside in, each
 * step using the rectangle of the one before, and ends with the detail hook, for which AnchoMenos
 * builds a ready-made rule. Both share minimo, which Preparar may enlarge and Aplicar enforces.
 */
#include "billing/widgets/disposicionregistros.h"

#include "billing/widgets/listview.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace billing {

std::function<void(int, int)> DisposicionRegistros::AnchoMenos(std::vector<QWidget *> controles, int margen)
{
    // The rule keeps plain pointers and owns no control, so the controls must outlive every call
    // of it.
    return [controles = std::move(controles), margen](int ancho, int) {
        const int w = ancho - margen;
        if (w < 0)
            return;
        for (QWidget *c : controles) {
            const QRect r = ui::boxInTwips(c);
            // A text that wraps takes the height its lines need at that width.
            int alto = r.height();
            // The present height is the floor: a label that grew at a narrow width keeps that
            // height when the window widens again.
            if (auto *l = qobject_cast<QLabel *>(c); l && l->wordWrap())
                alto = std::max(alto, ui::pixelsToTwipsY(l->heightForWidth(ui::twipsToPixelsX(w))));
            ui::placeInTwips(c, r.x(), r.y(), w, alto);
        }
    };
}

int DisposicionRegistros::AnchoColumnas() const
{
    // The stretched column counts with the width its heading needs.
    int ancho = 0;
    // Columns count from 1 here but header sections from 0, so column 2 is section 1. Its current
    // width is not used because Aplicar derives it from the window's width.
    for (int c = 1; c <= lista->columns(); ++c)
        ancho += estirarSegundaColumna && c == 2 ? ui::pixelsToTwipsX(ui::headingWidth(lista->header(), 1))
                                                 : lista->columnWidthTwips(c);
    return ancho;
}

void DisposicionRegistros::Preparar()
{
    // The minimum holds what the left panel shows.
    if (!minimo.isEmpty() && izquierda) {
        int fondo = 0;
        // Direct children only, since their boxes are relative to the panel itself; the lowest
        // bottom edge decides.
        for (const QWidget *panel : izquierda->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            fondo = std::max(fondo, ui::boxInTwips(panel).y() + ui::boxInTwips(panel).height());
        minimo.setHeight(std::max(minimo.height(), (cabecera ? PicCabeza::kAlto : 0) + fondo + 120));
    }
    if (!minimo.isEmpty())
        ventana->setMinimumSize(ui::twipsToPixelsX(minimo.width()), ui::twipsToPixelsY(minimo.height()));
    // Wider than the minimum where the list's columns would not show whole at it.
    const int anchoIzquierda = izquierda ? ui::boxInTwips(izquierda).width() : 0;
    // Mirrors the margins Aplicar subtracts. With a left panel of 2500 and columns of 6000 the
    // width is 9350; Aplicar then gives a tab of 6550, a list of 6300 and, less 300, exactly 6000
    // for the columns.
    const int ancho = anchoIzquierda + 300 + 250 + AnchoColumnas() + 300;
    ventana->resize(ui::twipsToPixelsX(std::max(50, minimo.isEmpty() ? 50 : ancho)), ui::twipsToPixelsY(50));
    Aplicar();
    // Higher where a help text of a page wraps into more lines than the page holds at the
    // minimum height.
    if (minimo.isEmpty())
        return;
    const QRect tab = ui::boxInTwips(pestanas);
    const int altoPagina = tab.height() - ui::pixelsToTwipsY(pestanas->tabBar()->sizeHint().height() + 4);
    int falta = 0;
    for (int i = 0; i < pestanas->count(); ++i)
        for (const QLabel *l : pestanas->widget(i)->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!l->wordWrap())
                continue;
            const QRect r = ui::boxInTwips(l);
            // For a label at 4000, 900 high, on a page of 4700, falta is 4000 + 900 + 60 − 4700 =
            // 260. Raising the window by that amount raises the page equally, because Aplicar
            // takes fixed amounts off the height.
            falta = std::max(falta, r.y() + r.height() + 60 - altoPagina);
        }
    if (falta > 0) {
        minimo.setHeight(minimo.height() + falta);
        ventana->setMinimumSize(ui::twipsToPixelsX(minimo.width()), ui::twipsToPixelsY(minimo.height()));
        Aplicar();
    }
}

void DisposicionRegistros::Aplicar()
{
    int w = ui::pixelsToTwipsX(ventana->width());
    int h = ui::pixelsToTwipsY(ventana->height());
    // QSize::isEmpty is true when either side is zero or less, so a minimum with one side set
    // counts as none. The raised size stays in w and h, and the steps below use it directly.
    if (!minimo.isEmpty() && (w < minimo.width() || h < minimo.height())) {
        w = std::max(w, minimo.width());
        h = std::max(h, minimo.height());
        ventana->resize(ui::twipsToPixelsX(w), ui::twipsToPixelsY(h));
    }
    const int altoCabecera = cabecera ? PicCabeza::kAlto : 0;
    if (cabecera)
        ui::placeInTwips(cabecera, 0, 0, w, PicCabeza::kAlto);
    const int anchoIzquierda = izquierda ? ui::boxInTwips(izquierda).width() : 0;
    if (izquierda && h - altoCabecera >= 0)
        ui::placeInTwips(izquierda, 0, altoCabecera, anchoIzquierda, h - altoCabecera);

    // Starts from the present box, so that if the step is skipped the list, search box and detail
    // still follow the tab control's real size.
    QRect tab = ui::boxInTwips(pestanas);
    const int altoTab = h - altoCabecera - 700, anchoTab = w - anchoIzquierda - 300;
    if (altoTab >= 0 && anchoTab >= 0) {
        tab = QRect(anchoIzquierda + 120, altoCabecera + 60, anchoTab, altoTab);
        ui::placeInTwips(pestanas, tab.x(), tab.y(), tab.width(), tab.height());
    }
    QRect lista1 = ui::boxInTwips(lista);
    const int altoLista = tab.height() - margenAltoLista, anchoLista = tab.width() - 250;
    if (altoLista >= 0 && anchoLista >= 0) {
        lista1 = QRect(kIzquierdaLista, kArribaLista, anchoLista, altoLista);
        ui::placeInTwips(lista, lista1.x(), lista1.y(), lista1.width(), lista1.height());
    }
    // The second column takes what the others leave (the first only, in a list of two).
    if (estirarSegundaColumna && lista->columns() >= 2) {
        // With a list of 6300 and other columns of 2000 together, the second gets 4000. A negative
        // result leaves its width alone.
        int segunda = lista1.width() - 300;
        for (int c = 1; c <= lista->columns(); ++c)
            if (c != 2)
                segunda -= lista->columnWidthTwips(c);
        if (segunda >= 0)
            lista->setColumnWidthTwips(2, segunda);
    }
    if (busqueda) {
        const int arriba = tab.height() - margenArribaBusqueda, ancho = lista1.width() - 300;
        const int alto = ui::boxInTwips(busqueda).height();
        if (arriba >= 0 && ancho >= 0)
            ui::placeInTwips(busqueda, lista1.x(), arriba, ancho, alto);
        // Reads the search box's actual position, so the magnifier follows it even when the box
        // was not moved above.
        if (lupa) {
            const QRect l = ui::boxInTwips(lupa);
            const int izquierdaLupa = lista1.x() + lista1.width() - l.width();
            if (izquierdaLupa >= 0)
                ui::placeInTwips(lupa, izquierdaLupa, ui::boxInTwips(busqueda).y() + 30, l.width(), l.height());
        }
    }
    if (detalle)
        detalle(tab.width(), tab.height());
}

} // namespace billing
