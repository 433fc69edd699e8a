/*
 * Turns Enter, Down and Up in a field into Tab or Shift+Tab presses sent to that same field. A key
 * can arrive first as a shortcut override, which is accepted so that it comes back as an ordinary
 * key press, and the key press then makes the move.
 */
#include "billing/widgets/navegacioncampos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace billing {

bool NavegarCampo(QWidget *campo, QEvent *evento, const OpcionesNavegacion &opciones)
{
    // Both types are delivered as QKeyEvent, so the cast below is valid only after this test.
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    const int tecla = k->key();
    const bool mueve = (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down
                        || tecla == Qt::Key_Up)
        && !(opciones.soloSinModificadores
             && (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)));
    if (evento->type() == QEvent::ShortcutOverride) {
        if (!mueve)
            return false;
        evento->accept();
        return true;
    }
    if (mueve) {
        const bool atras = tecla == Qt::Key_Up;
        // With the direction switched off nothing is sent, yet the key is still reported as taken.
        if (atras ? opciones.anterior : opciones.siguiente) {
            QKeyEvent tab(QEvent::KeyPress, atras ? Qt::Key_Backtab : Qt::Key_Tab,
                          atras ? Qt::ShiftModifier : Qt::NoModifier);
            // Delivery finishes before sendEvent returns, so the event can live on the stack.
            QApplication::sendEvent(campo, &tab);
        }
        return true;
    }
    return opciones.quitarMas && k->text() == QLatin1String("+");
}

} // namespace billing
