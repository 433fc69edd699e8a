#pragma once
#include "platform/ui/service.h"

#include <functional>

namespace ui {

// Ends the process at once: no window receives a close request. The registered clean-ups
// (close the databases, flush the log) run first, newest first. Callers return right after
// the call, because a test's exit service records the request and comes back.
class ExitService {
public:
    virtual ~ExitService() = default;
    virtual void exitProcess(int code) = 0;
};

inline ExitService &exitService() { return Service<ExitService>::get(); }
inline void exitProcess(int code = 0) { exitService().exitProcess(code); }

// A clean-up run before the process ends through the exit service. Returns its id.
int addExitCleanup(std::function<void()> cleanup);
void removeExitCleanup(int id);
// Runs (and forgets) every registered clean-up, newest first.
void runExitCleanups();

} // namespace ui

template <>
ui::ExitService &ui::Service<ui::ExitService>::fallback();
