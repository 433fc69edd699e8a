/*
 * Reads the Caps Lock and Num Lock lamps from the X server, using two Xlib functions looked up
 * once per process. The display connection comes from Qt on each call. The answer holds both keys
 * or nothing at all, so a caller never gets one real state beside a default.
 */
#include "platform/ui/keylocks.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace ui {

namespace {
// The few Xlib calls needed, looked up at run time so that nothing links against Xlib.
struct Xlib {
    using InternAtom = unsigned long (*)(void *, const char *, int);
    using GetNamedIndicator = int (*)(void *, unsigned long, int *, int *, void *, int *);
    InternAtom internAtom = nullptr;
    GetNamedIndicator getNamedIndicator = nullptr;

    static const Xlib &get()
    {
        static const Xlib x = [] {
            Xlib r;
            // The handle stays open because the two pointers are used for the rest of the process.
            // If the library does not load, both remain null and keyboardLocks() answers nothing.
            if (void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL)) {
                r.internAtom = reinterpret_cast<InternAtom>(dlsym(lib, "XInternAtom"));
                r.getNamedIndicator =
                    reinterpret_cast<GetNamedIndicator>(dlsym(lib, "XkbGetNamedIndicator"));
            }
            return r;
        }();
        return x;
    }
};
} // namespace

std::optional<KeyLocks> keyboardLocks()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const Xlib &xlib = Xlib::get();
    if (!x11 || !x11->display() || !xlib.internAtom || !xlib.getNamedIndicator)
        return std::nullopt;
    void *display = x11->display();
    const auto encendido = [&](const char *nombre, bool *estado) {
        // The 1 asks for an existing atom only: a name unknown to the server gives 0 and counts as
        // a failed read.
        const unsigned long atom = xlib.internAtom(display, nombre, 1);
        int on = 0;
        if (!atom || !xlib.getNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        *estado = on != 0;
        return true;
    };
    KeyLocks locks;
    if (!encendido("Caps Lock", &locks.capsLock) || !encendido("Num Lock", &locks.numLock))
        return std::nullopt;
    return locks;
#else
    return std::nullopt;
#endif
}

} // namespace ui
