#include "platform/render/frame_pacer.h"

#include <algorithm>

namespace vd {

FramePacer::FramePacer(double period, bool trustSwap)
    : period_(std::max(period, 1e-3)), trustSwap_(trustSwap), pacing_(!trustSwap) {}

void FramePacer::SetInterval(int refreshes) { interval_ = std::max(refreshes, 1); }

double FramePacer::AfterSwap(double now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    } else if (trustSwap_ && interval_ == 1) {
        // A swap that waits for the display makes every frame's work last about a refresh or
        // more; the median of a window shrugs off the odd quick or slow frame (a scene load).
        // Frames held apart on purpose say nothing about the swap, so they are not judged.
        busy_[static_cast<std::size_t>(busyCount_++)] = now - frameStart_;
        if (busyCount_ == kWindow) {
            busyCount_ = 0;
            std::array<double, kWindow> sorted = busy_;
            std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
            bool wasPacing = pacing_;
            pacing_ = sorted[kWindow / 2] < 0.75 * period_;
            if (pacing_ && !wasPacing) next_ = now;
        }
    }
    double sleep = 0;
    if (pacing_) {
        // Never more than one interval ahead: a frame that input woke early, and that brought
        // every refresh back, must not wait out the rest of the idle interval.
        next_ = std::min(next_ + period_ * interval_, now + period_ * interval_);
        // Behind (a slow frame): start afresh rather than rush to catch up.
        if (next_ < now) next_ = now;
        sleep = next_ - now;
    } else if (interval_ > 1) {
        // The swap came back on a refresh: sleeping through all but one more leaves the next
        // frame's swap the interval-th refresh to wait for.
        sleep = period_ * (interval_ - 1);
    }
    frameStart_ = now + sleep;
    return sleep;
}

}  // namespace vd
