#pragma once
#include <memory>
#include <utility>

namespace ui {

// Holder of the one installed implementation of a service interface. Programs install the
// Qt implementations at start; tests install scripted ones.
template <class Interface>
class Service {
public:
    static Interface &get()
    {
        Interface *i = slot().get();
        return i ? *i : fallback();
    }
    // Installs `impl` and returns the one it replaces.
    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> impl)
    {
        std::swap(slot(), impl);
        return impl;
    }

private:
    static std::unique_ptr<Interface> &slot()
    {
        static std::unique_ptr<Interface> s;
        return s;
    }
    static Interface &fallback(); // the Qt implementation, defined per interface
};

// Installs a service for the lifetime of a scope and puts the previous one back.
template <class Interface>
class ScopedService {
public:
    explicit ScopedService(std::unique_ptr<Interface> impl)
        : current_(impl.get()), previous_(Service<Interface>::install(std::move(impl)))
    {
    }
    ~ScopedService() { Service<Interface>::install(std::move(previous_)); }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;
    Interface &operator*() const { return *current_; }
    Interface *operator->() const { return current_; }

private:
    Interface *current_;
    std::unique_ptr<Interface> previous_;
};

} // namespace ui
