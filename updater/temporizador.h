#pragma once
// The timers of the update service's main window, made through a service so that tests
// drive them with a fake clock:
//
//   std::unique_ptr<Temporizador> t = temporizadores().crear(600, [this] { ... });
//   t->setEnabled(true);    // fires every 600 ms until switched off
//
// The program's timers are Qt timers (the fallback); a timer fires only on the thread's
// event loop, between the steps of running work.
#include "platform/ui/service.h"

#include <functional>
#include <memory>

namespace updater {

class Temporizador {
public:
    virtual ~Temporizador() = default;
    // Switching a timer on starts its interval anew.
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
};

class Temporizadores {
public:
    virtual ~Temporizadores() = default;
    // A timer of `intervaloMs`, switched off, that calls `alVencer` each time it fires.
    virtual std::unique_ptr<Temporizador> crear(int intervaloMs, std::function<void()> alVencer) = 0;
};

inline Temporizadores &temporizadores() { return ui::Service<Temporizadores>::get(); }

} // namespace updater

template <>
updater::Temporizadores &ui::Service<updater::Temporizadores>::fallback();
