#pragma once
// Invoking optional callbacks. With arguments, an error the callback raises is logged and
// dropped so that the caller's flow (a window transition, a listener chain) goes on; without
// arguments it reaches the caller.
#include <exception>
#include <functional>

namespace blocks::base {

namespace detail {
void LogDroppedError(const char* what);
}

inline void Do(const std::function<void()>& action) {
    if (action) action();
}

template <class... Params, class... Args>
    requires(sizeof...(Params) >= 1 && sizeof...(Params) <= 4 && sizeof...(Params) == sizeof...(Args))
void Do(const std::function<void(Params...)>& action, Args&&... args) {
    if (!action) return;
    try {
        action(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        detail::LogDroppedError(error.what());
    } catch (...) {
        detail::LogDroppedError("unknown error");
    }
}

}  // namespace blocks::base
