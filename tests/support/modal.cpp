#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace test {

namespace {
void watchFor(const QString *objectName, std::function<void(QWidget *)> action, int timeoutMs)
{
    QWidget *before = QApplication::activeModalWidget();
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    std::shared_ptr<const QString> name = objectName ? std::make_shared<QString>(*objectName) : nullptr;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before && w->isVisible() && (!name || w->objectName() == *name)) {
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window " << (name ? name->toStdString() + " " : std::string())
                          << "appeared within " << timeoutMs << " ms";
        }
    });
    timer->start();
}
} // namespace

void whenModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    watchFor(nullptr, std::move(action), timeoutMs);
}

void whenModal(const QString &objectName, std::function<void(QWidget *)> action, int timeoutMs)
{
    watchFor(&objectName, std::move(action), timeoutMs);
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
