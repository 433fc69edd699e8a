#pragma once
// An event filter that runs a function: true from it stops the event.
//
//   auto filtro = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { ... });
//   campo->installEventFilter(filtro.get());
//
// For a window that sees keys before its controls (its filter on the application):
//   if (QKeyEvent *k = TeclaPrevia(this, objeto, evento)) ...   // a key press or override
#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace billing {

class FiltroEventos : public QObject {
public:
    using Funcion = std::function<bool(QObject *objeto, QEvent *evento)>;
    explicit FiltroEventos(Funcion funcion) : funcion_(std::move(funcion)) {}
    bool eventFilter(QObject *objeto, QEvent *evento) override { return funcion_(objeto, evento); }

private:
    Funcion funcion_;
};

// The key event `evento` of `objeto` when `ventana` is to see it first: a key press or a
// shortcut override on the window or one of its controls, seen once (not again as the key
// passes from the control with the focus to its containers); null otherwise.
QKeyEvent *TeclaPrevia(QWidget *ventana, QObject *objeto, QEvent *evento);

} // namespace billing
