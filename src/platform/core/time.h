#pragma once
#include <cstdint>

namespace vd {

// The game clock. The engine advances it once a frame; everything else only reads it,
// except the time scale, which the pause menu sets.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    // Scaled seconds of this frame; inside FixedUpdate, the fixed step.
    static float deltaTime() { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale() { return timeScale_; }
    // Negative, NaN and absurd scales are refused; 0 pauses the game clock.
    static void SetTimeScale(float scale);
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static std::int64_t frameCount() { return frameCount_; }
    // How far scaled time has run past the last fixed step, as a share of a step (0..1): what
    // drawing blends the last two physics poses by.
    static float fixedStepFraction() { return fixedStepFraction_; }

    // Back to a fresh process's clock (tests start from here).
    static void Reset();

private:
    friend class Engine;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline float fixedStepFraction_ = 0;
};

}  // namespace vd
