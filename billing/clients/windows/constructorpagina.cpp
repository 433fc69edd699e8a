/*
 * Creates the headings, data fields and toolbars of the client window's pages and places them in
 * twips through the shared twips_. Fields and toolbars come from the general helpers CrearCampo
 * and CrearBarra; what is added here is the placing and the look.
 */
#include "billing/clients/windows/constructorpagina.h"

#include "control/windows/velnod.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace billing {

QLabel *ConstructorPagina::titulo(QWidget *padre, const char *nombre, const QString &texto, int izquierda,
                                  int arriba, int ancho, int alto)
{
    auto *l = crear<QLabel>(padre, nombre, izquierda, arriba, ancho, alto, texto);
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    return l;
}

velnod::Velnod *ConstructorPagina::campo(QWidget *padre, const char *arreglo, const DefinicionCampo &d)
{
    // CrearCampo decides the boxes and calls back to have each one placed, so they are registered
    // in this window's twips_.
    velnod::Velnod *v = CrearCampo(padre, arreglo, d, [this](QWidget *w, int l, int t, int a, int h) {
        twips_.Colocar(w, l, t, a, h);
    });
    v->setLabelFocusColor(0xE0E0E0);
    v->setAppearance(velnod::Flat);
    return v;
}

QToolBar *ConstructorPagina::barra(QWidget *padre, const char *nombre, const QRect &caja,
                                   std::span<const BotonBarra> botones,
                                   const std::function<void(const QString &)> &accion,
                                   std::initializer_list<const char *> ocultos)
{
    QToolBar *b = CrearBarra(padre, nombre, botones);
    // Buttons are hidden before AnchoBarra is given the toolbar; a key with no button is passed
    // over.
    for (const char *clave : ocultos)
        if (QAction *a = BotonDe(b, QString::fromUtf8(clave)))
            a->setVisible(false);
    twips_.Colocar(b, caja.x(), caja.y(), AnchoBarra(b, caja.width()), caja.height());
    AlPulsar(b, b, accion);
    return b;
}

} // namespace billing
