#pragma once
#include <optional>

namespace ui {

// The lock keys of the keyboard.
struct KeyLocks {
    bool capsLock = false;
    bool numLock = false;
};

// Their state, where the windowing system tells it (X11); nothing elsewhere (offscreen,
// Wayland), where callers keep track of the key presses themselves.
std::optional<KeyLocks> keyboardLocks();

} // namespace ui
