#pragma once
// An event filter that runs a function: true from it stops the event.
//
//   auto filtro = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { ... });
//   campo->installEventFilter(filtro.get());
#include <QObject>

#include <functional>

namespace billing {

class FiltroEventos : public QObject {
public:
    using Funcion = std::function<bool(QObject *objeto, QEvent *evento)>;
    explicit FiltroEventos(Funcion funcion) : funcion_(std::move(funcion)) {}
    bool eventFilter(QObject *objeto, QEvent *evento) override { return funcion_(objeto, evento); }

private:
    Funcion funcion_;
};

} // namespace billing
