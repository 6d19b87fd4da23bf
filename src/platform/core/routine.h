#pragma once
// Routines: C++20 coroutines owned by a component, resumed once a frame after Update.
//
//   Routine Blink() { while (true) { lamp->SetActive(!lamp->activeSelf()); co_await WaitForSeconds(0.4f); } }
//   StartRoutine(Blink());
//
// Waits count game time, so they stand still while the time scale is 0.
#include <coroutine>
#include <functional>
#include <utility>

namespace vd {

// Constructors, not plain aggregates: `WaitForSeconds(0.4f)` must build with every compiler,
// and parenthesised aggregate initialisation is not in clang 14.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };

class Routine {
public:
    enum class Wait { Frame, GameTime, RealTime, Condition };

    struct promise_type {
        Wait wait = Wait::Frame;
        double until = 0;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace vd
