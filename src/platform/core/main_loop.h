#pragma once
// Who drives the frames. The desktop calls the frame in a loop of its own; the browser calls it
// from its animation frames, and the frame must never wait (it would freeze the page).
#include <functional>

namespace vd {

// Calls `frame` until it returns false, then `finished` with the exit code. On the desktop this
// returns after `finished`; in the browser it returns at once and never comes back, so what the
// frame uses must live on the heap, not in the caller's stack frame.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);
// Whether the platform paces frames to the display itself (the browser does).
bool MainLoopIsPaced();

}  // namespace vd
