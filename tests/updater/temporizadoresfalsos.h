#pragma once
// Timers of the update service driven by the test's fake clock: avanzar(ms) moves the
// clock forward and fires every timer that falls due, at its moment and in time order.
// A timer that fires while its own work is still running (a handler that advances the
// clock itself) fires inside it, as a Qt timer would between the steps of that work.
#include "tests/support/scripted.h"
#include "platform/ui/service.h"
#include "updater/temporizador.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace test {

class TemporizadoresFalsos final : public updater::Temporizadores {
public:
    class Falso final : public updater::Temporizador {
    public:
        Falso(TemporizadoresFalsos &dueno, int ms, std::function<void()> f)
            : dueno_(dueno), ms_(ms), f_(std::move(f))
        {
            dueno_.todos_.push_back(this);
        }
        ~Falso() override { std::erase(dueno_.todos_, this); }
        void setEnabled(bool on) override
        {
            activo_ = on;
            if (on)
                vence_ = test::clock().current.addMSecs(ms_);
        }
        bool isEnabled() const override { return activo_; }

    private:
        friend class TemporizadoresFalsos;
        TemporizadoresFalsos &dueno_;
        int ms_;
        std::function<void()> f_;
        bool activo_ = false;
        QDateTime vence_;
    };

    std::unique_ptr<updater::Temporizador> crear(int ms, std::function<void()> f) override
    {
        return std::make_unique<Falso>(*this, ms, std::move(f));
    }

    // Moves the clock `ms` forward, firing what falls due on the way.
    void avanzar(qint64 ms)
    {
        const QDateTime hasta = test::clock().current.addMSecs(ms);
        for (;;) {
            Falso *proximo = nullptr;
            for (Falso *t : todos_)
                if (t->activo_ && t->vence_ <= hasta && (!proximo || t->vence_ < proximo->vence_))
                    proximo = t;
            if (!proximo)
                break;
            if (proximo->vence_ > test::clock().current)
                test::clock().current = proximo->vence_;
            proximo->vence_ = proximo->vence_.addMSecs(proximo->ms_);
            proximo->f_();
        }
        if (hasta > test::clock().current)
            test::clock().current = hasta;
    }

private:
    std::vector<Falso *> todos_;
};

// Fake timers installed for the lifetime of a scope.
class TemporizadoresInstalados {
public:
    TemporizadoresInstalados() : falsos_(new TemporizadoresFalsos), instalados_(std::unique_ptr<updater::Temporizadores>(falsos_)) {}
    TemporizadoresFalsos *operator->() const { return falsos_; }
    TemporizadoresFalsos &operator*() const { return *falsos_; }

private:
    TemporizadoresFalsos *falsos_;
    ui::ScopedService<updater::Temporizadores> instalados_;
};

} // namespace test
