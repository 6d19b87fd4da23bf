#pragma once
// How finely the 3D view is drawn. A software renderer (and a phone's GPU) pays for every pixel
// it shades, so where the full resolution cannot hold the frame rate the view is drawn smaller
// and stretched to the screen; the interface is always drawn over it pixel for pixel. The
// scale follows how long frames take: it steps down while frames run over the 60 fps budget
// on average and back up only when the frame would still fit at the finer step.
#include <array>

namespace vd {

enum class RenderScaleMode { Auto, Full };

class RenderScaleController {
public:
    // The scales the view is drawn at, finest first. Below a half the picture turns to mush.
    static constexpr std::array<float, 9> kSteps{1.0f, 0.9f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f};
    static constexpr double kBudget = 1.0 / 60.0;
    // Frames judged together, half a second of them. They are judged by their mean, which is
    // what the frame rate shows (a mirror drawn every other frame makes every other frame
    // slow, and a median would read the slow ones alone), each frame counted at no more than
    // kHitchCap times the window's median so a scene load or a hitch moves it little.
    static constexpr int kWindow = 30;
    static constexpr double kHitchCap = 2.0;
    // Over the budget by this much (a display-locked swap waits out the refresh, so a frame
    // that fits reads as the budget itself) in two windows running: a step down.
    static constexpr double kLowerAbove = 1.01;
    static constexpr int kLowerWindows = 2;
    // A step up needs the frame to fit at the finer step with room to spare, taking all of its
    // time as growing with the pixel count (only part does, which is the hysteresis), in
    // kRaiseWindows windows running; each raise undone at once goes back to the step it came
    // from and doubles that wait, up to some eight minutes.
    static constexpr double kRaiseBelow = 0.9;
    static constexpr int kRaiseWindows = 4;
    static constexpr int kMaxRaiseWindows = 1024;
    // Locked to the display, frames this close under the budget read as a whole refresh.
    static constexpr double kPinnedAbove = 0.97;

    void SetMode(RenderScaleMode mode);
    RenderScaleMode mode() const { return mode_; }

    // Set while the swap waits for the display: a frame that fits then reads as a whole
    // refresh however little it asked, so the readings cannot show room to spare, and a finer
    // step is tried after the same wait instead (undone, as any raise, if it does not hold).
    void SetDisplayLocked(bool locked) { displayLocked_ = locked; }

    // One frame's work in seconds (sleeps left out). True when the scale changed with it.
    bool AddFrame(double seconds);

    float scale() const { return kSteps[static_cast<std::size_t>(step_)]; }

private:
    double Typical() const;
    bool Judge(double typical);

    RenderScaleMode mode_ = RenderScaleMode::Auto;
    bool displayLocked_ = false;
    int step_ = 0;
    std::array<double, kWindow> frames_{};
    int count_ = 0;
    int overWindows_ = 0;
    int underWindows_ = 0;
    int raiseWindows_ = kRaiseWindows;
    int windowsSinceRaise_ = kMaxRaiseWindows;
};

}  // namespace vd
