/*
 * Picks the current world's frame interval: the largest among registered entries whose idle time
 * has passed, or 1 when none qualifies.
 */
#include "platform/render/idle_frames.h"

#include <algorithm>

#include "platform/core/world.h"

namespace vd {

int IdleFrames::Interval(double secondsSinceInput) {
    int interval = 1;
    if (World* w = World::Current()) {
        registered.ForEachIn(*w, [&](IdleFrames* f) {
            if (secondsSinceInput >= f->afterSeconds) interval = std::max(interval, f->interval);
        });
    }
    return interval;
}

}  // namespace vd
