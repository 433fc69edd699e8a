#pragma once
// The pictures of the update service, drawn in code: the program's icon, the four frames of
// the work animation and the updates-pending icon of the notification area.
#include <QIcon>

namespace updater {

// The picture of `icono` (see IconoTosvari); `fotograma` 0 to 3 for the animation.
QIcon IconoTosvari(int icono, int fotograma = 0);

} // namespace updater
