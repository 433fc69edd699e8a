#include "billing/widgets/disposicionregistros.h"

#include "billing/widgets/listview.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace billing {

std::function<void(int, int)> DisposicionRegistros::AnchoMenos(std::vector<QWidget *> controles, int margen)
{
    return [controles = std::move(controles), margen](int ancho, int) {
        const int w = ancho - margen;
        if (w < 0)
            return;
        for (QWidget *c : controles) {
            const QRect r = ui::boxInTwips(c);
            ui::placeInTwips(c, r.x(), r.y(), w, r.height());
        }
    };
}

void DisposicionRegistros::Preparar()
{
    if (!minimo.isEmpty())
        ventana->setMinimumSize(ui::twipsToPixelsX(minimo.width()), ui::twipsToPixelsY(minimo.height()));
    ventana->resize(ui::twipsToPixelsX(50), ui::twipsToPixelsY(50));
    Aplicar();
}

void DisposicionRegistros::Aplicar()
{
    int w = ui::pixelsToTwipsX(ventana->width());
    int h = ui::pixelsToTwipsY(ventana->height());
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
    if (estirarSegundaColumna && lista->columns() >= 2) {
        const int segunda = lista1.width() - lista->columnWidthTwips(1) - 300;
        if (segunda >= 0)
            lista->setColumnWidthTwips(2, segunda);
    }
    if (busqueda) {
        const int arriba = tab.height() - margenArribaBusqueda, ancho = lista1.width() - 300;
        const int alto = ui::boxInTwips(busqueda).height();
        if (arriba >= 0 && ancho >= 0)
            ui::placeInTwips(busqueda, lista1.x(), arriba, ancho, alto);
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
