/*
 * Polls QApplication::activeModalWidget() from timers, which still fire inside the event loop of
 * an exec() that blocks the test. Each whenModal() call puts a one-shot watch in a shared list;
 * when its window shows, the timer stops and the action runs within that loop. endModalWatches()
 * then empties the list and takes a timer that is still active as a window that did not come. The
 * watchdog is a separate, repeating timer.
 */
#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace test {

namespace {
// The watches of the running test; a stopped timer has met its window.
struct Watch {
    QPointer<QTimer> timer;
    std::string name; // "" for any modal window
};
std::vector<Watch> &watches()
{
    static std::vector<Watch> w;
    return w;
}

void watchFor(const QString *objectName, std::function<void(QWidget *)> action)
{
    // A modal window already open is not a match, so an action may call whenModal() for the window
    // it is about to open without being handed its own.
    QWidget *before = QApplication::activeModalWidget();
    auto timer = new QTimer(qApp);
    std::shared_ptr<const QString> name = objectName ? std::make_shared<QString>(*objectName) : nullptr;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before && w->isVisible() && (!name || w->objectName() == *name)) {
            // Stopped before the action runs, because the action may open another modal window,
            // whose event loop would fire this timer again.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
    watches().push_back({timer, name ? name->toStdString() : std::string()});
}
} // namespace

void whenModal(std::function<void(QWidget *)> action) { watchFor(nullptr, std::move(action)); }

void whenModal(const QString &objectName, std::function<void(QWidget *)> action)
{
    watchFor(&objectName, std::move(action));
}

void endModalWatches()
{
    for (const Watch &w : std::exchange(watches(), {})) {
        if (!w.timer || !w.timer->isActive())
            continue;
        delete w.timer.data();
        ADD_FAILURE() << "no modal window " << (w.name.empty() ? std::string() : w.name + " ")
                      << "appeared before the test ended";
    }
}

void startModalWatchdog()
{
    const int limitMs = qEnvironmentVariableIntValue("ZVK_TEST_MODAL_SECONDS") > 0
        ? qEnvironmentVariableIntValue("ZVK_TEST_MODAL_SECONDS") * 1000
        : 20000;
    auto timer = new QTimer(qApp);
    auto watched = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w != watched->data()) {
            *watched = w;
            since->start();
            return;
        }
        if (w && since->elapsed() > limitMs) {
            ADD_FAILURE() << "modal window \"" << w->windowTitle().toStdString()
                          << "\" was left open; closing it";
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
            // The clock starts afresh, so a window that refuses to close fails again after another
            // full limit and not on the next tick.
            since->start();
        }
    });
    timer->start();
}

} // namespace test
