/*
 * Ties the buttons of a toolbar to the five record commands by comparing each action's data, in
 * capitals, with a key table. The matching happens once, in the constructor; enabling and querying
 * then work from the stored array, and actions added to the toolbar later are not picked up.
 */
#include "billing/widgets/mandosregistro.h"

#include <QAction>
#include <QToolBar>

namespace billing {

namespace {
// Indexed by the value of AccionRegistro, so the order must follow the enum: Eliminar is 2 and
// gives "ELIMINAR".
constexpr const char *kClaves[] = {"AÑADIR", "MODIFICAR", "ELIMINAR", "GRABAR", "SALIR"};
} // namespace

QString BarraRegistro::Clave(AccionRegistro accion)
{
    return QString::fromUtf8(kClaves[int(accion)]);
}

BarraRegistro::BarraRegistro(QToolBar *barra, QObject *parent) : QObject(parent)
{
    for (QAction *a : barra->actions()) {
        const QString clave = a->data().toString().toUpper();
        for (int i = 0; i < 5; ++i) {
            if (clave != Clave(AccionRegistro(i)))
                continue;
            // If two actions share a key, the later one takes the slot, though both emit the
            // command.
            botones_[size_t(i)] = a;
            connect(a, &QAction::triggered, this, [this, i] { emit accion(AccionRegistro(i)); });
        }
    }
}

void BarraRegistro::habilitar(AccionRegistro accion, bool si)
{
    if (QAction *a = boton(accion))
        a->setEnabled(si);
}

bool BarraRegistro::habilitada(AccionRegistro accion) const
{
    const QAction *a = boton(accion);
    return a && a->isEnabled();
}

} // namespace billing
