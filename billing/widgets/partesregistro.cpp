/*
 * Builds the toolbars and the two-page tab control that record windows share. The key kept in each
 * action's data links the toolbar functions: CrearBarra() stores it, BotonDe() searches by it and
 * AlPulsar() hands it to a callback.
 */
#include "billing/widgets/partesregistro.h"

#include "platform/ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

namespace billing {

QToolBar *CrearBarra(QWidget *padre, const char *nombre, std::span<const BotonBarra> botones)
{
    auto *barra = new QToolBar(padre);
    barra->setObjectName(QString::fromUtf8(nombre));
    barra->setIconSize(QSize(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    for (const BotonBarra &b : botones) {
        // Tested first, because a separator row has no key to convert and its other fields are not
        // used.
        if (!b.clave) {
            barra->addSeparator();
            continue;
        }
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = barra->addAction(QApplication::style()->standardIcon(b.imagen), clave);
        a->setObjectName(clave);
        a->setData(clave);
        // `consejo` must not be null, as it is dereferenced here; an empty one leaves Qt's default
        // tooltip, taken from the action's text.
        if (*b.consejo)
            a->setToolTip(QString::fromUtf8(b.consejo));
    }
    return barra;
}

int AnchoBarra(const QToolBar *barra, int disenoTwips)
{
    return std::max(disenoTwips, ui::pixelsToTwipsX(barra->sizeHint().width()));
}

// The comparison is exact, capitals included, and the first match wins.
QAction *BotonDe(const QToolBar *barra, const QString &clave)
{
    for (QAction *a : barra->actions())
        if (a->data().toString() == clave)
            return a;
    return nullptr;
}

// Covers the actions present at the time of the call. Separators carry no data and are skipped.
// Each connection keeps its own copy of the key and of the callback, and ends when `contexto` is
// destroyed.
void AlPulsar(QToolBar *barra, QObject *contexto, const std::function<void(const QString &clave)> &accion)
{
    for (QAction *a : barra->actions())
        if (!a->data().toString().isEmpty())
            QObject::connect(a, &QAction::triggered, contexto, [accion, clave = a->data().toString()] { accion(clave); });
}

QTabWidget *CrearPestanasRegistro(QWidget *padre, const char *nombre, const QString &lista, const QString &detalle)
{
    auto *pestanas = new QTabWidget(padre);
    pestanas->setObjectName(QString::fromUtf8(nombre));
    auto *paginaLista = new QWidget;
    paginaLista->setObjectName(QStringLiteral("Pestana0"));
    auto *paginaDetalle = new QWidget;
    paginaDetalle->setObjectName(QStringLiteral("Pestana1"));
    // The pages are created without a parent and addTab() takes them over; the order of the calls
    // makes the list index 0 and the detail index 1.
    pestanas->addTab(paginaLista, lista);
    pestanas->addTab(paginaDetalle, detalle);
    return pestanas;
}

} // namespace billing
