#pragma once

namespace ui {

// Shows the hourglass for the lifetime of the guard; restored on every path out.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    // Restores the cursor early; the destructor then does nothing.
    void restore();

private:
    bool active_ = true;
};

} // namespace ui
