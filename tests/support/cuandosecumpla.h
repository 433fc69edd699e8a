#pragma once
// Acts in the middle of a blocking call once something has happened, however long that takes
// (a cancel once a slow download has begun), instead of after a guessed delay:
//
//   const auto corte = test::whenTrue([&] { return !http.requests().isEmpty(); },
//                                     [&] { servicio.Cancelar(); });
//   servicio.Descargar(); // the event loop it runs checks the condition every 10 ms
//
// The action runs once; the watch ends with it or when the returned timer is destroyed.
#include <QTimer>

#include <functional>
#include <memory>

namespace test {

[[nodiscard]] inline std::unique_ptr<QTimer> whenTrue(std::function<bool()> holds, std::function<void()> action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *t = timer.get();
    QObject::connect(t, &QTimer::timeout, t, [t, holds = std::move(holds), action = std::move(action)] {
        if (!holds())
            return;
        t->stop();
        action();
    });
    timer->start();
    return timer;
}

} // namespace test
