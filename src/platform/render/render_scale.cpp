#include "platform/render/render_scale.h"

#include <algorithm>

namespace vd {

void RenderScaleController::SetMode(RenderScaleMode mode) {
    mode_ = mode;
    // Either way the view starts again from full resolution with nothing judged yet.
    step_ = 0;
    count_ = 0;
    overWindows_ = underWindows_ = 0;
    raiseWindows_ = kRaiseWindows;
    windowsSinceRaise_ = kMaxRaiseWindows;
}

bool RenderScaleController::AddFrame(double seconds) {
    if (mode_ == RenderScaleMode::Full) return false;
    frames_[static_cast<std::size_t>(count_++)] = seconds;
    if (count_ < kWindow) return false;
    count_ = 0;
    return Judge(Typical());
}

double RenderScaleController::Typical() const {
    std::array<double, kWindow> sorted = frames_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    const double cap = sorted[kWindow / 2] * kHitchCap;
    double sum = 0;
    for (double f : frames_) sum += std::min(f, cap);
    return sum / kWindow;
}

bool RenderScaleController::Judge(double typical) {
    const int last = static_cast<int>(kSteps.size()) - 1;
    ++windowsSinceRaise_;
    if (typical > kBudget * kLowerAbove) {
        underWindows_ = 0;
        if (++overWindows_ < kLowerWindows || step_ == last) return false;
        overWindows_ = 0;
        // A raise that did not hold: back to the step that did, and wait longer before the
        // next try.
        if (windowsSinceRaise_ <= kRaiseWindows + kLowerWindows) {
            raiseWindows_ = std::min(raiseWindows_ * 2, kMaxRaiseWindows);
            ++step_;
            return true;
        }
        // Straight to the step the frame should fit at if all of its time went with the
        // pixels; it does not, so a further step may follow, but none too many.
        float now = scale();
        do {
            ++step_;
        } while (step_ < last && typical * (scale() * scale()) / (now * now) > kBudget);
        return true;
    }
    overWindows_ = 0;
    if (step_ == 0) return false;
    float finer = kSteps[static_cast<std::size_t>(step_ - 1)];
    double predicted = typical * (finer * finer) / (scale() * scale());
    // Locked to the display, a frame that fits reads as the refresh itself.
    bool pinned = displayLocked_ && typical >= kBudget * kPinnedAbove;
    if (predicted >= kBudget * kRaiseBelow && !pinned) {
        underWindows_ = 0;
        return false;
    }
    if (++underWindows_ < raiseWindows_) return false;
    underWindows_ = 0;
    --step_;
    windowsSinceRaise_ = 0;
    return true;
}

}  // namespace vd
