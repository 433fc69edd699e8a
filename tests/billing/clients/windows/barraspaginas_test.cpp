// The toolbars of the client window's pages in the real window: a click on any of their icons
// reaches the icon, whatever page is shown, because nothing of the page lies over it.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/shell/windows/mdiform1.h"

#include <QToolBar>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using test::VentanaClientes;

TEST_F(VentanaClientes, EveryIconOfEveryPagesToolbarIsOnTopWhereItIsClicked)
{
    billing::RegistrarDatosFacturacion();
    clientes(1);
    abrir();
    // Wide and tall enough for the whole client window.
    billing::MDIForm1::actual()->resize(1600, 1200);
    QCoreApplication::processEvents();
    int barras = 0, iconos = 0;
    for (int i = 0; i < pc::Numero; ++i) {
        v->SeleccionarPagina(i);
        QCoreApplication::processEvents();
        auto *barra = qobject_cast<QToolBar *>(v->pagina(i)->BarraPestana());
        if (!barra)
            continue;
        ++barras;
        ASSERT_TRUE(barra->isVisible()) << i;
        for (QAction *a : barra->actions()) {
            QWidget *icono = barra->widgetForAction(a);
            if (a->isSeparator() || !a->isVisible() || !icono)
                continue;
            QWidget *ventana = icono->window();
            for (const QPoint p : {icono->rect().center(), QPoint(icono->width() / 2, icono->height() - 2)}) {
                const QPoint enVentana = icono->mapTo(ventana, p);
                if (!ventana->rect().contains(enVentana))
                    continue; // beyond the test's main window
                ++iconos;
                QWidget *bajo = ventana->childAt(enVentana);
                EXPECT_EQ(bajo, icono) << "page " << i << " " << a->data().toString().toStdString() << " covered by "
                                       << (bajo ? bajo->objectName().toStdString() : std::string("nothing"));
            }
        }
    }
    EXPECT_GE(barras, 5);
    EXPECT_GE(iconos, 20);
}

} // namespace
