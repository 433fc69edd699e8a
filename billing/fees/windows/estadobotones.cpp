/*
 * Sets and reads a toolbar's buttons by position, and keeps the client window's mark of unsaved
 * changes in step with the save button.
 */
#include "billing/fees/windows/estadobotones.h"

#include "billing/clients/windows/paginacliente.h"
#include "billing/widgets/partesregistro.h"

#include <QAction>
#include <QToolBar>

namespace billing {

namespace {
// The toolbar's buttons in their order, separators left out.
QList<QAction *> botones(const QToolBar *barra)
{
    // Separators are actions too; counting them would shift every later position.
    QList<QAction *> b;
    for (QAction *a : barra->actions())
        if (!a->isSeparator())
            b << a;
    return b;
}
} // namespace

void EstadoBotonesAlbaran(QToolBar *barra, AnfitrionClientes &ventana, const EstadoBotones &estado)
{
    const QList<QAction *> b = botones(barra);
    // Stops at the shorter of the two, so a toolbar with fewer than six buttons is accepted.
    for (qsizetype i = 0; i < b.size() && i < qsizetype(estado.size()); ++i)
        b[i]->setEnabled(estado[size_t(i)]);
    if (estado[4])
        ventana.MarcarCambios();
    else
        ventana.QuitarCambios();
}

void EstadoGrabar(QToolBar *barra, AnfitrionClientes &ventana, bool habilitado)
{
    // Found by key, so here the button need not be the fifth.
    if (QAction *grabar = BotonDe(barra, QStringLiteral("GRABAR")))
        grabar->setEnabled(habilitado);
    if (habilitado)
        ventana.MarcarCambios();
    else
        ventana.QuitarCambios();
}

EstadoBotones EstadoActual(const QToolBar *barra)
{
    // Positions without a button stay false.
    EstadoBotones e{};
    const QList<QAction *> b = botones(barra);
    for (qsizetype i = 0; i < b.size() && i < qsizetype(e.size()); ++i)
        e[size_t(i)] = b[i]->isEnabled();
    return e;
}

void MarcarCambioAlbaran(QToolBar *barra, AnfitrionClientes &ventana)
{
    // Reads all states, changes one and writes all back, so the other buttons keep theirs.
    EstadoBotones e = EstadoActual(barra);
    e[4] = true;
    EstadoBotonesAlbaran(barra, ventana, e);
}

} // namespace billing
