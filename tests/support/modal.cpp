#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace test {

void whenModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    QWidget *before = QApplication::activeModalWidget();
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared within " << timeoutMs << " ms";
        }
    });
    timer->start();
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
            since->start();
        }
    });
    timer->start();
}

} // namespace test
