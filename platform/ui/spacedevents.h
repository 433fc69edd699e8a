#pragma once
// The event loop let run now and then during long work of many short steps, so that the
// window repaints and its progress shows without an event pass at every step: the events run
// at the first call and then whenever `intervalMs` have passed since they last ran.
//
//   ui::SpacedEvents events(QEventLoop::ExcludeUserInputEvents);
//   for (...) { step(); events(); }
#include <QElapsedTimer>
#include <QEventLoop>

namespace ui {

class SpacedEvents {
public:
    explicit SpacedEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int intervalMs = 10)
        : flags_(flags), intervalMs_(intervalMs)
    {
    }
    // Runs the pending events when it is time; nothing without an application.
    void operator()();

private:
    QEventLoop::ProcessEventsFlags flags_;
    int intervalMs_;
    QElapsedTimer last_;
};

} // namespace ui
