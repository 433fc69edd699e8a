#pragma once
// The pictures of the update service, drawn in code: the program's icon, the four frames of
// the work animation and the updates-pending icon of the notification area, the four state
// icons of the module list, the logo and the small pictures of the commands.
#include <QIcon>
#include <QPixmap>

namespace updater {

// The notification-area picture of `icono` (see IconoTosvari); `fotograma` 0 to 3 for the
// animation.
QIcon IconoTosvari(int icono, int fotograma = 0);

// The 16 × 16 picture of a module row's state (see IconoModulo): new, outdated, up to
// date, obsolete.
QPixmap IconoFila(int icono);

// The logo of the header, `lado` pixels square.
QPixmap LogoTosvari(int lado);

// The small picture (16 × 16) in front of command `indice` of the main window.
QPixmap IconoComando(int indice);

} // namespace updater
