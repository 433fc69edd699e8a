#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace test {

// Runs `action` on the next modal window once it is shown (the window is passed in), however
// long the work before it takes. Use it before the call that opens the window with exec():
// the action drives and closes it.
void whenModal(std::function<void(QWidget *)> action);
// The same for the next modal window whose object name is `objectName`; other modal windows
// shown meanwhile (a splash that closes by itself) are let be.
void whenModal(const QString &objectName, std::function<void(QWidget *)> action);
// Fails the running test for every watch whose window has not appeared, and drops them. The
// test main calls it as each test ends.
void endModalWatches();

// Fails the running test and closes any modal window left open longer than the guard's
// limit (ZVK_TEST_MODAL_SECONDS, 20 by default). The test main starts it.
void startModalWatchdog();

} // namespace test
