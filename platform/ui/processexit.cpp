/*
 * Keeps the clean-ups in a map by rising id, so walking it backwards runs the newest first, and
 * ends the process after them.
 */
#include "platform/ui/processexit.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace ui {

namespace {
std::map<int, std::function<void()>> &cleanups()
{
    static std::map<int, std::function<void()>> c;
    return c;
}
int nextId = 1;

class RealExit final : public ExitService {
public:
    void exitProcess(int code) override
    {
        runExitCleanups();
        // _Exit runs no destructors or atexit handlers and need not flush C streams, so they are
        // flushed here.
        std::fflush(nullptr);
        std::_Exit(code);
    }
};
} // namespace

int addExitCleanup(std::function<void()> cleanup)
{
    const int id = nextId++;
    cleanups().emplace(id, std::move(cleanup));
    return id;
}

void removeExitCleanup(int id) { cleanups().erase(id); }

void runExitCleanups()
{
    // Taken out before running, so a clean-up may add or remove entries without disturbing this
    // loop.
    auto all = std::move(cleanups());
    cleanups().clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        it->second();
}

template <>
ExitService &Service<ExitService>::fallback()
{
    static RealExit s;
    return s;
}

} // namespace ui
