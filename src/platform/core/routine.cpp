/*
 * Notes on the promise what a routine waits for at a co_await. Each overload stores the kind of
 * wait with its data and suspends; World::TickRoutines reads them to decide when to resume.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace vd {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        // Rethrows the exception in flight so the handlers below can sort it by type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    // An absolute deadline: at time 10, a wait of 0.5 ends at 10.5.
    until = Time::time() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    until = Time::unscaledTime() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Condition;
    condition = std::move(w.condition);
    return {};
}

}  // namespace vd
