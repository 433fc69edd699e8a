/*
 * Implements the timer service on QTimer and makes it the fallback of ui::Service.
 */
#include "updater/temporizador.h"

#include <QTimer>

namespace {

class TemporizadorQt final : public updater::Temporizador {
public:
    TemporizadorQt(int ms, std::function<void()> alVencer)
    {
        timer_.setInterval(ms);
        // The connection has no context object; it lasts as long as timer_, so the callback cannot
        // fire once the timer is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, [f = std::move(alVencer)] { f(); });
    }
    void setEnabled(bool on) override
    {
        if (on)
            timer_.start();
        else
            timer_.stop();
    }
    bool isEnabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class TemporizadoresQt final : public updater::Temporizadores {
public:
    std::unique_ptr<updater::Temporizador> crear(int ms, std::function<void()> alVencer) override
    {
        return std::make_unique<TemporizadorQt>(ms, std::move(alVencer));
    }
};

} // namespace

// The static factory is built on first use and shared by later calls; the timers it makes keep no
// reference to it.
template <>
updater::Temporizadores &ui::Service<updater::Temporizadores>::fallback()
{
    static TemporizadoresQt qt;
    return qt;
}
