#include "platform/core/background.h"

namespace vd {

// The page has no threads: the work runs now, and its result is ready when the caller next looks.
void RunInBackground(std::function<void()> work) { work(); }

}  // namespace vd
