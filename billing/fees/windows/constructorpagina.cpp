#include "billing/fees/windows/constructorpagina.h"

#include "platform/ui/twips.h"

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

QToolBar *ConstructorPagina::barra(QWidget *padre, const char *nombre, const QRect &caja,
                                   std::span<const BotonBarra> botones, std::function<void(const QString &)> accion)
{
    auto *b = crear<QToolBar>(padre, nombre, caja.x(), caja.y(), caja.width(), caja.height());
    b->setIconSize(QSize(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    for (const BotonBarra &d : botones) {
        const QString clave = QString::fromUtf8(d.clave);
        QAction *a = b->addAction(b->style()->standardIcon(d.imagen), clave);
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(d.consejo));
        a->setVisible(d.visible);
        QObject::connect(a, &QAction::triggered, b, [accion, clave] { accion(clave); });
    }
    return b;
}

QAction *BotonDeBarra(const QToolBar *barra, const QString &clave)
{
    for (QAction *a : barra->actions())
        if (a->data().toString() == clave)
            return a;
    return nullptr;
}

} // namespace billing
