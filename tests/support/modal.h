#pragma once
#include <functional>

class QWidget;

namespace test {

// Runs `action` on the next modal window once it is shown (the window is passed in). Use it
// before the call that opens the window with exec(): the action drives and closes it.
void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Fails the running test and closes any modal window left open longer than the guard's
// limit (ZVK_TEST_MODAL_SECONDS, 20 by default). The test main starts it.
void startModalWatchdog();

} // namespace test
