#pragma once
// Holds frames to the display's rate when the swap does not: vsync refused by the driver, or
// accepted and then ignored, as on a virtual X server. Without it an idle menu redraws as fast
// as the processor allows and keeps several cores busy for a picture that does not change.
#include <array>

namespace vd {

class FramePacer {
public:
    // period: seconds per display refresh. trustSwap: vsync was asked for and the driver said
    // yes; how long the swaps take then shows whether they really wait for the display.
    FramePacer(double period, bool trustSwap);

    // Once a frame, after the swap, with a steady clock in seconds: how long to sleep before
    // the next frame begins (the caller sleeps that long).
    double AfterSwap(double now);
    bool pacing() const { return pacing_; }

    // Draws only every n-th refresh from the next frame on (1: every one). Held this way even
    // when the swap waits for the display, which then waits out the last refresh itself.
    void SetInterval(int refreshes);
    int interval() const { return interval_; }

    // Frames looked at for each new judgement of the swap.
    static constexpr int kWindow = 30;

private:
    double period_;
    bool trustSwap_;
    bool pacing_;
    int interval_ = 1;
    bool started_ = false;
    double frameStart_ = 0;  // when the current frame's work began, after the last sleep
    double next_ = 0;        // when the next frame may begin, while pacing
    std::array<double, kWindow> busy_{};
    int busyCount_ = 0;
};

}  // namespace vd
