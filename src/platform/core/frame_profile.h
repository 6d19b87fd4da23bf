#pragma once
// Where a frame's time goes, phase by phase, for the frame-time readout. Each phase's owner
// times its own part; the figures are smoothed over about half a second so they can be read.
#include <array>
#include <chrono>

namespace vd {

enum class FramePhase { Scripts, Culling, Shadow, Main, Mirror, Ui, Swap, Count };

class FrameProfile {
public:
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Count);
    static const char* Name(FramePhase phase);

    static void Add(FramePhase phase, double seconds) { current_[static_cast<std::size_t>(phase)] += seconds; }
    // Closes the frame: folds its figures, and the real time since the last close, into the
    // averages and starts the next.
    static void EndFrame();

    // Milliseconds per frame, smoothed.
    static double AverageMs(FramePhase phase) { return averageMs_[static_cast<std::size_t>(phase)]; }
    static double FrameMs() { return frameMs_; }
    static void Reset();

private:
    static inline std::array<double, kPhases> current_{};
    static inline std::array<double, kPhases> averageMs_{};
    static inline double frameMs_ = 0;
    static inline bool primed_ = false;
    static inline std::chrono::steady_clock::time_point lastEnd_{};
};

// Adds the time from its making to its end to a phase.
class PhaseTimer {
public:
    explicit PhaseTimer(FramePhase phase) : phase_(phase), start_(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        FrameProfile::Add(phase_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    FramePhase phase_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vd
