/*
 * Finds or makes the one search label of a client window and places it under the tabs.
 */
#include "billing/cases/windows/etiquetabusquedaclientes.h"

#include "billing/clients/windows/modelotwips.h"
#include "billing/clients/windows/paginacliente.h"

#include <QLabel>

namespace billing {

namespace {
const QString kNombre = QStringLiteral("lblcadena");
}

QLabel *EtiquetaBusquedaClientes(AnfitrionClientes &ventana)
{
    QWidget *v = ventana.Ventana();
    // The lookup by name is what makes the pages share one label; a second call returns the first
    // label.
    if (auto *l = v->findChild<QLabel *>(kNombre, Qt::FindDirectChildrenOnly))
        return l;
    auto *l = new QLabel(v);
    l->setObjectName(kNombre);
    ventana.Twips().Colocar(l, 3480, 8100, 12615, 255);
    return l;
}

void DisponerEtiquetaBusqueda(AnfitrionClientes &ventana, const MedidasVentana &m)
{
    QWidget *pestanas = ventana.Pestanas();
    if (!pestanas)
        return;
    // With a top of 1000 and TH of 5000 the label stands at 6030.
    const CajaTwips &t = ventana.Twips()[pestanas];
    ventana.Twips()[EtiquetaBusquedaClientes(ventana)].set(t.Left(), t.Top() + m.TH + 30, m.TW, 255);
}

} // namespace billing
