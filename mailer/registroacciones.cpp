/*
 * Keeps a program-wide table of actions by name, which a program restart empties.
 */
#include "mailer/registroacciones.h"

#include "common/reinicioprograma.h"

#include <QHash>

namespace mailer {

namespace {
QHash<QString, Accion> &acciones()
{
    static QHash<QString, Accion> a;
    return a;
}
// The comma expression registers the reset during static initialisation.
const bool reiniciable = (AlReiniciarPrograma(&BorrarAcciones), true);
} // namespace

void RegistrarAccion(const QString &nombre, Accion accion) { acciones().insert(nombre, std::move(accion)); }

// The pointer leads into the table, so registering or clearing actions can invalidate it.
const Accion *BuscarAccion(const QString &nombre)
{
    const auto it = acciones().constFind(nombre);
    return it == acciones().constEnd() ? nullptr : &it.value();
}

void BorrarAcciones() { acciones().clear(); }

} // namespace mailer
