/*
 * Checks changes to the time scale and returns the clock's shared state to its starting values.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/log/log.h"

namespace vd {

void Time::SetTimeScale(float scale) {
    // A refused scale leaves the previous one in force; 0 and 100 are both accepted.
    if (!std::isfinite(scale) || scale < 0 || scale > 100) {
        Log::Warning("Time scale refused: out of range");
        return;
    }
    timeScale_ = scale;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    fixedStepFraction_ = 0;
}

}  // namespace vd
