#include "platform/render/frame_pacer.h"

#include <algorithm>

namespace vd {

FramePacer::FramePacer(double period, bool trustSwap)
    : period_(std::max(period, 1e-3)), trustSwap_(trustSwap), pacing_(!trustSwap) {}

double FramePacer::AfterSwap(double now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    } else if (trustSwap_) {
        // A swap that waits for the display makes every frame's work last about a refresh or
        // more; the median of a window shrugs off the odd quick or slow frame (a scene load).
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
        next_ += period_;
        // Behind (a slow frame): start afresh rather than rush to catch up.
        if (next_ < now) next_ = now;
        sleep = next_ - now;
    }
    frameStart_ = now + sleep;
    return sleep;
}

}  // namespace vd
