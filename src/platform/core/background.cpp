#include "platform/core/background.h"

#include <thread>

namespace vd {

// Detached: whoever waits for the work shares its result, so nothing here outlives its use.
void RunInBackground(std::function<void()> work) { std::thread(std::move(work)).detach(); }

}  // namespace vd
