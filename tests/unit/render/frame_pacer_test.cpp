#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/frame_pacer.h"

using namespace vd;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

struct PaceCase {
    const char* what;
    bool trustSwap;
    double work;           // seconds each frame takes, swap included
    bool pacingExpected;   // after a couple of windows
};

// Runs frames of the given length, sleeping as told; returns the average frame interval.
double RunFrames(FramePacer& pacer, double work, int frames, double& clock) {
    double start = clock;
    for (int i = 0; i < frames; ++i) {
        clock += work;
        clock += pacer.AfterSwap(clock);
    }
    return (clock - start) / frames;
}

}  // namespace

TEST(FramePacer, HoldsFramesToTheRefreshOnlyWhenTheSwapDoesNotWait) {
    const PaceCase cases[] = {
        {"vsync refused, quick frames: held to the display", false, 0.002, true},
        {"vsync refused, slow frames: never slowed further", false, 0.030, true},
        {"vsync taken but ignored (virtual X server)", true, 0.003, true},
        {"vsync taken and honoured: the swap already waits", true, kPeriod, false},
        {"vsync honoured at half rate in a heavy scene", true, 2 * kPeriod, false},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(kPeriod, c.trustSwap);
        double clock = 100;
        RunFrames(pacer, c.work, 3 * FramePacer::kWindow, clock);
        EXPECT_EQ(pacer.pacing(), c.pacingExpected);
        double interval = RunFrames(pacer, c.work, 120, clock);
        EXPECT_NEAR(interval, std::max(c.work, kPeriod), 1e-6);
    }
}

TEST(FramePacer, ASlowFrameIsNotFollowedByARushToCatchUp) {
    FramePacer pacer(kPeriod, false);
    double clock = 0;
    RunFrames(pacer, 0.001, 10, clock);
    clock += 0.5;  // a scene load
    pacer.AfterSwap(clock);
    double before = clock;
    RunFrames(pacer, 0.001, 10, clock);
    EXPECT_NEAR(clock - before, 10 * kPeriod, 1e-6) << "every later frame still waits a whole refresh";
}

TEST(FramePacer, StopsHoldingWhenTheSwapStartsToWait) {
    // Seen on drivers that honour vsync only once the window is shown.
    FramePacer pacer(kPeriod, true);
    double clock = 0;
    RunFrames(pacer, 0.002, 2 * FramePacer::kWindow, clock);
    ASSERT_TRUE(pacer.pacing());
    RunFrames(pacer, kPeriod, 2 * FramePacer::kWindow, clock);
    EXPECT_FALSE(pacer.pacing());
}

namespace {

// Frames whose swap waits for the next refresh, as on a display that honours vsync.
double RunVsyncFrames(FramePacer& pacer, double work, int frames, double& clock) {
    double start = clock;
    for (int i = 0; i < frames; ++i) {
        clock += work;
        clock = std::ceil(clock / kPeriod - 1e-9) * kPeriod;
        clock += pacer.AfterSwap(clock);
    }
    return (clock - start) / frames;
}

}  // namespace

TEST(FramePacer, AnIdleIntervalSpacesFramesByThatManyRefreshesAndLetsGoAtOnce) {
    for (bool honoured : {false, true}) {
        SCOPED_TRACE(honoured ? "the swap waits for the display" : "the swap does not wait");
        FramePacer pacer(kPeriod, honoured);
        double clock = 0;
        auto run = [&](int frames) {
            return honoured ? RunVsyncFrames(pacer, 0.004, frames, clock) : RunFrames(pacer, 0.004, frames, clock);
        };
        run(2 * FramePacer::kWindow);
        EXPECT_NEAR(run(30), kPeriod, 1e-6);
        pacer.SetInterval(3);
        run(1);  // the frame that was already under way when the interval changed
        EXPECT_NEAR(run(60), 3 * kPeriod, 1e-6);
        EXPECT_EQ(pacer.pacing(), !honoured) << "idle frames are no evidence about the swap";
        pacer.SetInterval(1);
        double before = clock;
        run(1);
        EXPECT_LE(clock - before, kPeriod + 1e-6) << "the first frame after input is not held back";
        EXPECT_NEAR(run(60), kPeriod, 1e-6);
    }
}

TEST(FramePacer, AFrameWokenEarlyByInputDoesNotWaitOutTheIdleInterval) {
    FramePacer pacer(kPeriod, false);
    double clock = 0;
    pacer.SetInterval(3);
    RunFrames(pacer, 0.004, 30, clock);
    double idleSleep = pacer.AfterSwap(clock);
    ASSERT_GT(idleSleep, 2 * kPeriod);
    clock += idleSleep / 3 + 0.004;  // a key press wakes the loop a third of the way in
    pacer.SetInterval(1);
    EXPECT_LE(pacer.AfterSwap(clock), kPeriod + 1e-9);
}
