/*
 * Drives the engine clock by hand, frame by frame, and checks what hangs on it: routine waits,
 * fixed steps and the time scale. Blinker's routines leave their traces in counters, which the
 * tests read between calls to Frames. The time scale is shared state, so a test that pauses sets
 * it back to 1 before it measures play again.
 */
#include "core_fixture.h"

using namespace vd;

namespace {

class Blinker : public Component {
public:
    std::vector<double> ticks;  // game time at each resume
    int realTicks = 0;
    bool stopInside = false;
    Routine Blink() {
        while (true) {
            // 0.45 lies between the frame ends at 0.4 and 0.5, so with 0.1 s frames a wait ends on
            // the fifth frame and rounding cannot shift it.
            co_await WaitForSeconds{0.45f};
            ticks.push_back(Time::time());
            // This does not leave the loop: the body runs on to the next co_await and is not
            // resumed from there.
            if (stopInside) StopAllRoutines();
        }
    }
    Routine RealClock() {
        while (true) {
            co_await WaitForSecondsRealtime{0.45f};
            ++realTicks;
        }
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

}  // namespace

TEST_F(CoreTest, RoutinesWaitInGameTimeAndStopWhilePaused) {
    auto* b = world.CreateObject("b")->AddComponent<Blinker>();
    Frames(1, 0.1);
    b->StartRoutine(b->Blink());
    b->StartRoutine(b->RealClock());
    Frames(10, 0.1);  // one second of play
    EXPECT_EQ(b->ticks.size(), 2u);
    EXPECT_EQ(b->realTicks, 2);
    Time::SetTimeScale(0);
    // Thirty frames at five to a wait give the real clock six more ticks: 2 + 6 = 8.
    Frames(30, 0.1);  // three paused seconds
    EXPECT_EQ(b->ticks.size(), 2u) << "game-time waits stand still at time scale 0";
    EXPECT_EQ(b->realTicks, 8) << "unscaled waits go on";
    Time::SetTimeScale(1);
    Frames(5, 0.1);
    EXPECT_EQ(b->ticks.size(), 3u);
}

TEST_F(CoreTest, RoutinesEndWithTheirOwnerOrItsDeactivation) {
    GameObject* o = world.CreateObject("b");
    auto* b = o->AddComponent<Blinker>();
    Frames(1);
    b->StartRoutine(b->Blink());
    Frames(40, 0.1);
    auto n = b->ticks.size();
    EXPECT_GE(n, 7u);
    o->SetActive(false);
    o->SetActive(true);
    // Two seconds would add four ticks had the routine survived being switched off and on.
    Frames(20, 0.1);
    EXPECT_EQ(b->ticks.size(), n) << "deactivating the object stops its routines";
    b->stopInside = true;
    b->StartRoutine(b->Blink());
    Frames(20, 0.1);
    EXPECT_EQ(b->ticks.size(), n + 1) << "StopAllRoutines from inside ends it after that step";
    b->stopInside = false;
    b->StartRoutine(b->Blink());
    b->StartRoutine(b->Throws());
    Destroy(o);
    Frames(20, 0.1);  // must neither resume a freed routine nor leak (sanitizer build checks)
    SUCCEED();
}

TEST_F(CoreTest, ARoutineThatThrowsEndsAndTheGameGoesOn) {
    auto* b = world.CreateObject("b")->AddComponent<Blinker>();
    Frames(1);
    b->StartRoutine(b->Throws());
    b->StartRoutine(b->Blink());
    Frames(10, 0.1);
    EXPECT_EQ(b->ticks.size(), 2u);
}

TEST_F(CoreTest, FixedStepsConsumeScaledTimeInFiftieths) {
    struct Steps : Component {
        int n = 0;
        float seenDt = 0;
        // Within a fixed step deltaTime is the step's length, not the frame's.
        void FixedUpdate() override { ++n; seenDt = Time::deltaTime(); }
    };
    auto* s = world.CreateObject("s")->AddComponent<Steps>();
    Frames(1, 0);  // start
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(s->n, 50);
    EXPECT_FLOAT_EQ(s->seenDt, 0.02f);
    Time::SetTimeScale(0.5f);
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(s->n, 75);
    Time::SetTimeScale(0);
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(s->n, 75);
    Time::SetTimeScale(1);
    engine.RunFrame(5.0);  // a stall is clamped to a third of a second
    // A third of a second holds 16 whole steps of 0.02 s. The 1.5 s played before came to 75 steps
    // with no remainder that could make a 17th.
    EXPECT_EQ(engine.fixedStepsLastFrame(), 16);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}

TEST_F(CoreTest, TimeScaleRefusesNonsense) {
    for (float bad : {-1.0f, NAN, INFINITY, 1000.0f}) {
        // Set anew for each value, so a refusal shows as the old 0.5 and not as a clamp or a reset
        // to 1.
        Time::SetTimeScale(0.5f);
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 0.5f);
    }
}
