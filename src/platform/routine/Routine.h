#pragma once
// Frame routines: C++20 coroutines advanced once per frame on the main thread.
//
//   Routine Blink(Image* image) {            // parameters by value, never by reference
//       co_await WaitSeconds{0.5f};
//       auto visible = [image] { return image->Enabled(); };
//       co_await WaitUntil{visible};          // a named predicate, never a lambda in the co_await line
//       co_await Other(image);                // runs the other routine to its end
//   }
//
// A routine does nothing until its owner starts it (Component::StartRoutine); it then runs at
// once up to its first wait. Stopping it, or destroying its owner, destroys its frame.
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace blocks::platform {

// What a suspended routine waits for; tested once per frame by the scheduler. It is plain
// data: the predicate is not owned but read through a pointer into the routine's own frame.
struct WaitCondition {
    enum class Kind { None, NextFrame, Seconds, Until, While };
    Kind kind = Kind::None;
    double seconds = 0;    // Seconds: how long
    double startTime = 0;  // Seconds: frame-clock time when the wait began
    const void* predicate = nullptr;
    bool (*test)(const void* predicate) = nullptr;

    bool Predicate() const { return test && test(predicate); }
};

namespace detail {
// GCC 12 destroys a temporary operand of co_await twice, so everything awaited inside a
// routine must be trivially destructible (a Routine is safe: its destructor is idempotent once
// moved from). Routine's await_transform enforces it at compile time.
template <class Awaited>
inline constexpr bool kSafeToAwait = std::is_trivially_destructible_v<std::remove_cvref_t<Awaited>>;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept {
            auto parent = finished.promise().parent;
            if (parent) return parent;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    // Awaiting a routine runs it at once up to its first wait, and resumes the awaiting
    // routine as soon as it has finished. An error inside it is raised in the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            parent.promise().child = child;
            child.promise().parent = parent;
            child.promise().clock = parent.promise().clock;
            return child;
        }
        void await_resume() {
            if (!child) return;
            auto error = child.promise().error;
            if (child.promise().parent) child.promise().parent.promise().child = nullptr;
            child.destroy();
            child = nullptr;
            if (error) std::rethrow_exception(error);
        }
    };

    struct promise_type {
        WaitCondition wait;
        Handle child;   // the routine this one awaits; owned
        Handle parent;  // the routine awaiting this one; not owned
        std::exception_ptr error;
        const double* clock = nullptr;  // frame-clock time of the scheduler, shared down the chain

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }

        Awaiter await_transform(Routine&& routine) noexcept { return Awaiter{routine.Release()}; }
        template <class Awaited>
        Awaited&& await_transform(Awaited&& awaited) noexcept {
            static_assert(detail::kSafeToAwait<Awaited>,
                          "co_await only trivially destructible waits in a routine (GCC 12 destroys the operand twice)");
            return std::forward<Awaited>(awaited);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the frame over to the scheduler (or to an awaiting routine).
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = nullptr;
    }

    Handle _handle;
};

namespace detail {
// Stores a wait in the suspended routine; the scheduler finds it at the leaf of the chain.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) noexcept {
        WaitCondition stored = condition;
        if (stored.kind == WaitCondition::Kind::Seconds && routine.promise().clock) {
            stored.startTime = *routine.promise().clock;
        }
        routine.promise().wait = stored;
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
bool Test(const void* predicate) {
    return (*static_cast<const Predicate*>(predicate))();
}

template <class Predicate>
WaitCondition PredicateWait(WaitCondition::Kind kind, const Predicate& predicate) {
    return {kind, 0, 0, &predicate, &Test<Predicate>};
}
}  // namespace detail

// Resumes on the next frame.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{WaitCondition::Kind::NextFrame}} {}
};

// Resumes on the first frame at which the frame clock has moved on by at least `seconds`.
struct WaitSeconds : detail::WaitAwaiter {
    explicit WaitSeconds(double seconds) : WaitAwaiter{{WaitCondition::Kind::Seconds, seconds}} {}
};

// Tests a named predicate once per frame, from the next frame on, and resumes when it holds.
// The predicate must be a named variable of the routine (a lambda or std::function), so it
// outlives the wait and no temporary is awaited.
struct WaitUntil : detail::WaitAwaiter {
    template <class Predicate>
    explicit WaitUntil(Predicate&& predicate)
        : WaitAwaiter{detail::PredicateWait(WaitCondition::Kind::Until, predicate)} {
        static_assert(std::is_lvalue_reference_v<Predicate>, "name the predicate first, then co_await WaitUntil{name}");
    }
};

// Tests a named predicate once per frame, from the next frame on, and resumes when it fails.
struct WaitWhile : detail::WaitAwaiter {
    template <class Predicate>
    explicit WaitWhile(Predicate&& predicate)
        : WaitAwaiter{detail::PredicateWait(WaitCondition::Kind::While, predicate)} {
        static_assert(std::is_lvalue_reference_v<Predicate>, "name the predicate first, then co_await WaitWhile{name}");
    }
};

}  // namespace blocks::platform
