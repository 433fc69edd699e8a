#pragma once
// The enabled state of a page's toolbar, button by button in its order (NUEVO, ELIMINAR,
// ANTERIOR, SIGUIENTE, GRABAR, SALIR), where the fifth, GRABAR, also sets the client window's
// "GRABAR", its mark of unsaved changes:
//
//   EstadoBotonesAlbaran(ToolbarAlba, ventana, {true, false, false, false, false, true});
//   MarcarCambioAlbaran(ToolbarAlba, ventana);   // every button as it is, GRABAR enabled
//   EstadoGrabar(ToolEntregas, ventana, true);    // only the two save buttons change
#include <array>

class QToolBar;

namespace billing {

class AnfitrionClientes;

using EstadoBotones = std::array<bool, 6>;

void EstadoBotonesAlbaran(QToolBar *barra, AnfitrionClientes &ventana, const EstadoBotones &estado);
// The buttons' state as it stands.
EstadoBotones EstadoActual(const QToolBar *barra);
void MarcarCambioAlbaran(QToolBar *barra, AnfitrionClientes &ventana);
// The toolbar's "GRABAR" and the client window's together; the other buttons are not touched.
void EstadoGrabar(QToolBar *barra, AnfitrionClientes &ventana, bool habilitado);

} // namespace billing
