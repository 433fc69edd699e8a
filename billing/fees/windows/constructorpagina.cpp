/*
 * Adds two ready-made controls to a page at given measures: a label in bold, and a toolbar whose
 * buttons all report to one function.
 */
#include "billing/fees/windows/constructorpagina.h"


#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace billing {

QLabel *ConstructorPagina::titulo(QWidget *padre, const char *nombre, const QString &texto, int izquierda,
                                  int arriba, int ancho, int alto)
{
    auto *l = crear<QLabel>(padre, nombre, izquierda, arriba, ancho, alto, texto);
    // Works on a copy of the label's font, so only the weight changes.
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    return l;
}

QToolBar *ConstructorPagina::barra(QWidget *padre, const char *nombre, const QRect &caja,
                                   std::span<const BotonBarra> botones,
                                   const std::function<void(const QString &)> &accion,
                                   std::initializer_list<const char *> ocultos)
{
    QToolBar *b = CrearBarra(padre, nombre, botones);
    twips_.Colocar(b, caja.x(), caja.y(), caja.width(), caja.height());
    // A hidden button stays among the toolbar's actions and still counts for code that goes by
    // position; a key the toolbar lacks is skipped.
    for (const char *clave : ocultos)
        if (QAction *a = BotonDe(b, QString::fromUtf8(clave)))
            a->setVisible(false);
    AlPulsar(b, b, accion);
    return b;
}

} // namespace billing
