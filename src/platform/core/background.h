#pragma once
// Work no frame should wait for (decoding a picture from outside). The desktop gives each piece
// a thread of its own; the browser build has no threads, so there it runs at once.
#include <functional>

namespace vd {

void RunInBackground(std::function<void()> work);

}  // namespace vd
