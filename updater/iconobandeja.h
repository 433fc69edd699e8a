#pragma once
// The update service's icon in the notification area. The program's one sits on
// QSystemTrayIcon (windows/); where the desktop has no notification area it shows nothing
// and the service runs on all the same. Clicks reach the service through
// ServicioActualizacion::IconoPulsado.
#include <QString>

namespace updater {

// Pictures of the icon.
enum IconoTosvari : int {
    kIconoPrograma = 1,   // the program's own
    kIconoAnimacion = 2,  // a frame (0 to 3) of the animation while work runs
    kIconoPendientes = 3, // updates pending
};
inline constexpr int kFotogramasAnimacion = 4;

enum class PulsacionIcono { Izquierda, Doble, Derecha };

class IconoBandeja {
public:
    virtual ~IconoBandeja() = default;
    // Removes the icon when it is there and adds it anew. Any `icono` but 2 and 3 is the
    // program's own; `fotograma` counts only for 2.
    virtual void Anadir(int icono, int fotograma, const QString &ayuda) = 0;
    // Changes the picture and the tooltip of the icon.
    virtual void Cambiar(int icono, int fotograma, const QString &ayuda) = 0;
    virtual void Quitar() = 0;
};

} // namespace updater
