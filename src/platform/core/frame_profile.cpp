/*
 * Keeps smoothed times per phase and for the whole frame. Times added during a frame sum up in
 * current_; EndFrame folds them into the averages and clears them for the next frame.
 */
#include "platform/core/frame_profile.h"

namespace vd {

const char* FrameProfile::Name(FramePhase phase) {
    switch (phase) {
        case FramePhase::Scripts: return "scripts and physics";
        case FramePhase::Culling: return "culling";
        case FramePhase::Shadow: return "shadow";
        case FramePhase::Main: return "main";
        case FramePhase::Mirror: return "mirror";
        case FramePhase::Ui: return "UI";
        case FramePhase::Swap: return "swap";
        case FramePhase::Count: break;
    }
    return "?";
}

void FrameProfile::EndFrame() {
    auto now = std::chrono::steady_clock::now();
    // The first close has no earlier one to measure from, so its frame time is 0.
    double frameSeconds = primed_ ? std::chrono::duration<double>(now - lastEnd_).count() : 0.0;
    lastEnd_ = now;
    // An exponential average with a time constant of about 30 frames.
    constexpr double kWeight = 1.0 / 30.0;
    // The first frame sets the averages outright. After that each moves a thirtieth of the way:
    // from 10 ms, a 40 ms frame gives 11 ms.
    double w = primed_ ? kWeight : 1.0;
    primed_ = true;
    for (std::size_t i = 0; i < kPhases; ++i) {
        averageMs_[i] += w * (current_[i] * 1000.0 - averageMs_[i]);
        current_[i] = 0;
    }
    frameMs_ += w * (frameSeconds * 1000.0 - frameMs_);
}

// With primed_ cleared, the next EndFrame counts as the first again, so the gap since the last
// close is not measured.
void FrameProfile::Reset() {
    current_ = {};
    averageMs_ = {};
    frameMs_ = 0;
    primed_ = false;
}

}  // namespace vd
