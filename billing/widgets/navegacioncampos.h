#pragma once
// The keys that move between a window's data-entry fields, for the window's event filter on
// them: Enter and Down go to the next field and Up to the previous one, as Tab and Shift+Tab
// do, before the dialog's default button or the frame's shortcuts see them.
//
//   bool Ventana::eventFilter(QObject *objeto, QEvent *evento)
//   {
//       if (objeto == campo && NavegarCampo(campo, evento, {.anterior = indice != 0}))
//           return true;
//       ...
class QEvent;
class QWidget;

namespace billing {

struct OpcionesNavegacion {
    bool siguiente = true;             // Enter and Down move on; false: they stay in the field
    bool anterior = true;              // Up moves back; false: it stays in the field
    bool quitarMas = true;             // a "+" typed into the field is dropped
    bool soloSinModificadores = false; // with Ctrl, Alt or Shift the keys are left to the field
};

// Takes a key press or shortcut override of `campo` that moves (or stays, as the options
// say) and a dropped "+": true when `evento` was taken.
bool NavegarCampo(QWidget *campo, QEvent *evento, const OpcionesNavegacion &opciones = {});

} // namespace billing
