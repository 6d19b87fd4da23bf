/*
 * Runs frames back to back on the calling thread, then calls `finished` once.
 */
#include "platform/core/main_loop.h"

namespace vd {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

bool MainLoopIsPaced() { return false; }

}  // namespace vd
