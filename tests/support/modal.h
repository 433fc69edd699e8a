#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace test {

// Runs `action` on the next modal window once it is shown (the window is passed in). Use it
// before the call that opens the window with exec(): the action drives and closes it.
void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);
// The same for the next modal window whose object name is `objectName`; other modal windows
// shown meanwhile (a splash that closes by itself) are let be.
void whenModal(const QString &objectName, std::function<void(QWidget *)> action,
               int timeoutMs = 5000);

// Fails the running test and closes any modal window left open longer than the guard's
// limit (ZVK_TEST_MODAL_SECONDS, 20 by default). The test main starts it.
void startModalWatchdog();

} // namespace test
