#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/render_scale.h"

using namespace vd;

namespace {

constexpr double kMs = 0.001;
constexpr double kPeriod = 1.0 / 60.0;

// A frame's time at a scale: a part that does not care about pixels and a part that does.
using Scene = std::function<double(float scale, int frame)>;

Scene Shading(double fixedMs, double pixelMsAtFull) {
    return [=](float s, int) { return (fixedMs + pixelMsAtFull * s * s) * kMs; };
}

// The same, with a swap that waits for the display: a frame lasts a whole number of refreshes.
Scene DisplayLocked(double fixedMs, double pixelMsAtFull) {
    return [=](float s, int) { return std::ceil((fixedMs + pixelMsAtFull * s * s) * kMs / kPeriod - 1e-9) * kPeriod; };
}

// Deterministic jitter of up to +-share, so no two frames read the same.
Scene Jittered(Scene scene, double share) {
    return [=](float s, int frame) {
        double wobble = std::sin(frame * 12.9898) * 43758.5453;
        wobble -= std::floor(wobble);
        return scene(s, frame) * (1.0 + share * (2.0 * wobble - 1.0));
    };
}

// Every n-th frame from `slow`, the rest from `fast`: a mirror drawn every other frame, a
// physics step that lands on some frames only.
Scene EveryNth(int n, Scene slow, Scene fast) {
    return [=](float s, int frame) { return frame % n == 0 ? slow(s, frame) : fast(s, frame); };
}

struct Outcome {
    float finalScale = 1;
    int changes = 0;       // scale changes over the whole run
    int lateChanges = 0;   // changes in the second half, once it had time to settle
};

Outcome Drive(RenderScaleController& c, const Scene& scene, int frames, int firstFrame = 0) {
    Outcome r;
    for (int f = 0; f < frames; ++f) {
        if (c.AddFrame(scene(c.scale(), firstFrame + f))) {
            ++r.changes;
            if (f >= frames / 2) ++r.lateChanges;
        }
    }
    r.finalScale = c.scale();
    return r;
}

}  // namespace

TEST(RenderScale, SettlesOnTheFinestScaleThatHoldsTheBudgetAndStaysThere) {
    struct Case {
        const char* what;
        Scene scene;
        float expected;
    };
    const Case cases[] = {
        {"a light scene stays at full resolution", Shading(3, 9), 1.0f},
        {"just inside the budget: left alone", Shading(5, 11.5), 1.0f},
        // 25.6 ms at full, 69 % of it shading: 0.75 gives 17.9 ms, 0.7 gives 16.6 ms.
        {"the heaviest city level", Shading(7.9, 17.7), 0.7f},
        {"the same with frame-to-frame jitter", Jittered(Shading(7.9, 17.7), 0.05), 0.7f},
        {"a little over: one step", Shading(5, 13), 0.9f},
        // 13.9 ms at 0.9 looks like room to spare, but full resolution would be over again.
        {"all shading, just over at full resolution", Shading(0, 17.2), 0.9f},
        {"hopeless: the floor, never below it", Shading(20, 30), 0.5f},
        // 12 and 20.5 ms in turn: 61.5 fps, though every other frame is over the budget.
        {"a mirror every other frame, fits on average", EveryNth(2, Shading(7.5, 13), Shading(3, 9)), 1.0f},
        // Four frames in five at 15.5 ms and one at 25: 57.5 fps. At 0.9 it is 15.1 ms.
        {"most frames fit, the average does not", EveryNth(5, Shading(9, 16), Shading(4.5, 11)), 0.9f},
        {"display-locked, fits: full resolution", DisplayLocked(4, 10), 1.0f},
        // 20 ms reads as two refreshes, which looks twice as heavy as it is: one step further
        // down than needed, and the refresh it then reads gives no reason to come back up.
        {"display-locked, just missing the refresh", DisplayLocked(4, 16), 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScaleController controller;
        Outcome r = Drive(controller, c.scene, 60 * 60);
        EXPECT_FLOAT_EQ(r.finalScale, c.expected);
        EXPECT_EQ(r.lateChanges, 0) << "no change once settled";
        EXPECT_LE(r.changes, 3) << "straight there, not step by step and back";
    }
}

TEST(RenderScale, ComesBackUpWhenTheSceneGetsLighterAndIgnoresHitches) {
    RenderScaleController c;
    Outcome heavy = Drive(c, Shading(7.9, 17.7), 600);
    ASSERT_LT(heavy.finalScale, 1.0f);
    // The menu after a level: cheap frames, so the view steps back to full resolution.
    Outcome light = Drive(c, Shading(2, 6), 60 * 30);
    EXPECT_FLOAT_EQ(light.finalScale, 1.0f);
    EXPECT_EQ(light.lateChanges, 0);

    // Scene loads and hitches: a slow frame in every ten never moves the median.
    Scene hitchy = [](float s, int frame) { return frame % 10 == 0 ? 0.5 : (3 + 9.0 * s * s) * kMs; };
    Outcome r = Drive(c, hitchy, 60 * 30);
    EXPECT_EQ(r.changes, 0);
    EXPECT_FLOAT_EQ(r.finalScale, 1.0f);
}

TEST(RenderScale, ARaiseThatDoesNotHoldIsTriedEverLessOften) {
    // Time growing faster than the pixel count (a cache that stops fitting) fools the
    // prediction: each step up lands over the budget and comes straight back down.
    Scene steep = [](float s, int) { return 28.0 * std::pow(s, 4.0f) * kMs; };
    RenderScaleController c;
    Outcome r = Drive(c, steep, 60 * 600);  // ten minutes
    // A fixed wait of four windows would flip the scale over 200 times in ten minutes.
    EXPECT_LE(r.changes, 20);
    EXPECT_LE(r.lateChanges, 4);
    EXPECT_GE(c.scale(), 0.8f);
}

TEST(RenderScale, FullResolutionIsNeverLowered) {
    RenderScaleController c;
    Drive(c, Shading(7.9, 17.7), 600);
    ASSERT_LT(c.scale(), 1.0f);
    c.SetMode(RenderScaleMode::Full);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "the switch takes effect at once";
    Outcome r = Drive(c, Shading(20, 30), 60 * 60);
    EXPECT_EQ(r.changes, 0);
    EXPECT_FLOAT_EQ(r.finalScale, 1.0f);
    // Back to Auto: judged afresh from full resolution.
    c.SetMode(RenderScaleMode::Auto);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f);
    EXPECT_FLOAT_EQ(Drive(c, Shading(7.9, 17.7), 600).finalScale, 0.7f);
}

TEST(RenderScale, LockedToTheDisplayItTriesFinerStepsAndKeepsTheFinestThatHolds) {
    // The swap waits for the display, so a frame that fits reads as one refresh whatever it
    // asked of the processor: no reading shows room to spare.
    struct Case {
        const char* what;
        Scene heavy, then;
        float expected;
        int maxLateChanges;
    };
    const Case cases[] = {
        // A heavy level, then the menu's cheap frames: back to full resolution.
        {"a lighter scene after a heavy one", DisplayLocked(4, 16), DisplayLocked(2, 6), 1.0f, 0},
        // 20 ms at full reads as two refreshes; 0.8 holds (14.2 ms), 0.9 would not (17 ms).
        // The step that does not hold is tried ever less often.
        {"just missing the refresh", DisplayLocked(4, 16), DisplayLocked(4, 16), 0.8f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScaleController controller;
        controller.SetDisplayLocked(true);
        Outcome heavy = Drive(controller, c.heavy, 60 * 2);
        ASSERT_LT(heavy.finalScale, 0.8f);
        Outcome r = Drive(controller, c.then, 60 * 600, 60 * 2);  // ten minutes
        EXPECT_FLOAT_EQ(r.finalScale, c.expected);
        EXPECT_LE(r.lateChanges, c.maxLateChanges);
        EXPECT_LE(r.changes, 20);
    }

    // Not locked, the same readings are taken at their word: a frame at the budget has no
    // room, and the view stays where it is.
    RenderScaleController unlocked;
    Drive(unlocked, DisplayLocked(4, 16), 60 * 10);
    const float settled = unlocked.scale();
    EXPECT_EQ(Drive(unlocked, DisplayLocked(2, 6), 60 * 60).changes, 0);
    EXPECT_FLOAT_EQ(unlocked.scale(), settled);
}
