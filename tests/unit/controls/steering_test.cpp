/*
 * Checks how the wheel gets its angle from the drawn wheel, the arrows and a tilted device, and
 * how a stored control number picks the layout. Some tests call pure functions with tables of
 * cases. Others set shared static state, such as the arrow flags or the Input class, advance time
 * by steps or frames, then read the result back, so they also have to restore that state. Angles
 * are in degrees: left is positive, right is negative, and the arrows stop at 500.
 */
#include <gtest/gtest.h>

#include "controls/button_ic.h"
#include "controls/ok_kontrol.h"
#include "controls/steer.h"
#include "controls/tilt.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

using namespace vd;

namespace {

struct PlaceCase {
    int width, height, control;
    GuiRect expected;
};

// The expected rows fit a square a quarter of the screen wide with its lower edge 5 pixels above
// the bottom: 1280 / 4 = 320 and 720 - 320 - 5 = 395. Only control 1 goes to the right; an unknown
// number such as 7 stays on the left.
TEST(SteerTest, WheelSquareSitsBottomLeftOrRightByScheme) {
    const PlaceCase cases[] = {
        {1280, 720, 0, {9.6f, 395, 320, 320}},
        {1280, 720, 1, {960, 395, 320, 320}},
        {1280, 720, 2, {9.6f, 395, 320, 320}},
        {1280, 720, 7, {9.6f, 395, 320, 320}},
        {1920, 1080, 1, {1440, 595, 480, 480}},
        {1024, 768, 0, {7.68f, 507, 256, 256}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " control " << c.control);
        GuiRect r = steer::PlaceWheel(c.width, c.height, c.control);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

// Left and right give the same angle, so the side has to come from elsewhere. A finger exactly on
// the centre has no direction and must still give 0.
TEST(SteerTest, FingerAngleIsUnsignedFromStraightUp) {
    const struct {
        Vec2 offset;
        float degrees;
    } cases[] = {
        {{0, 50}, 0}, {{50, 0}, 90}, {{-50, 0}, 90}, {{0, -50}, 180}, {{30, 30}, 45}, {{-30, -30}, 135}, {{0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(steer::AngleFromUp(c.offset), c.degrees, 1e-3f) << c.offset.x << "," << c.offset.y;
    }
}

// A phone turned round, a window resized: the wheel follows the screen it is drawn on, and a
// thumb on the wheel where it is now takes it.
TEST(SteerTest, WheelMovesWithTheScreenAndTakesAThumbWhereItNowIs) {
    World world;
    world.MakeCurrent();
    Engine engine(world);
    Input::Reset();
    Input::SetScreenSize(1280, 720);
    steer* wheel = world.CreateObject("Wheel")->AddComponent<steer>();
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(wheel->wheelPosition.width, 320, 1e-3f);

    Input::SetScreenSize(1688, 780);
    engine.RunFrame(1.0 / 60);
    GuiRect now = steer::PlaceWheel(1688, 780, 0);
    EXPECT_NEAR(wheel->wheelPosition.x, now.x, 1e-3f);
    EXPECT_NEAR(wheel->wheelPosition.y, now.y, 1e-3f);
    EXPECT_NEAR(wheel->wheelPosition.width, now.width, 1e-3f);
    // Near the bottom of the new, larger wheel: outside the old one.
    Vec2 c = now.center();
    // Touches count y from the bottom and the rectangle from the top, hence the 780 minus. The
    // wheel is now 422 high with its centre at 564, so the thumb is about 754 from the top, below
    // the old square's edge at 715.
    Input::TouchDown(1, {c.x, 780 - c.y - now.height * 0.45f});
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(steer::wheelBeingHeld);
    Input::TouchUp(1, {c.x, 780 - c.y - now.height * 0.45f});
    engine.RunFrame(1.0 / 60);
    Input::Reset();
    Input::SetScreenSize(1280, 720);
    steer::wheelBeingHeld = false;
    world.ClearScene();
}

class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        steer::wheelAngle = 0;
        ok_kontrol::sol_deger = ok_kontrol::sag_deger = ok_kontrol::sol_deger2 = ok_kontrol::sag_deger2 = false;
    }
    // The small margin keeps rounding in t from adding a step. At 900 degrees per second one extra
    // step of 1/60 s would be 15 degrees, far outside the tolerances used here.
    static void Run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) ok_kontrol::Step(dt);
    }
};

TEST_F(ArrowTest, HeldArrowTurnsAt900PerSecondUpToFullLock) {
    ok_kontrol::sol_deger = true;
    Run(0.25f);
    EXPECT_NEAR(steer::wheelAngle, 225, 0.5f);
    // Another 0.5 s would bring 225 to 675, so exactly 500 shows the clamp at full lock.
    Run(0.5f);
    EXPECT_EQ(steer::wheelAngle, 500);
}

TEST_F(ArrowTest, LeftHeldFromTheRightRisesThenReturnsToCentreOnRelease) {
    steer::wheelAngle = -300;
    ok_kontrol::sol_deger = true;
    Run(0.2f);
    // -300 + 0.2 * 900 = -120: crossing back from the other side runs at the same rate as turning
    // away from the centre.
    EXPECT_NEAR(steer::wheelAngle, -120, 0.5f);
    Run(0.5f);
    EXPECT_GT(steer::wheelAngle, 0);
    // Release is two flags: the held one goes off and the returning one goes on. Step clears the
    // second itself once the angle is back at 0.
    ok_kontrol::sol_deger = false;
    ok_kontrol::sol_deger2 = true;
    Run(0.6f);
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_FALSE(ok_kontrol::sol_deger2);
}

TEST_F(ArrowTest, LeftTappedWhileRightHeldSnapsToCentreThenRightGoesOn) {
    steer::wheelAngle = -200;
    ok_kontrol::sag_deger = true;
    ok_kontrol::sol_deger2 = true;  // a left tap just released
    // The order inside Step matters: with the held right applied first, the return would wipe it
    // out and leave 0 instead of -9.
    ok_kontrol::Step(0.01f);
    // The left return finds the angle below 0 and sets it to 0; the held right then turns 9.
    EXPECT_NEAR(steer::wheelAngle, -9, 1e-3f);
    EXPECT_FALSE(ok_kontrol::sol_deger2);
    ok_kontrol::Step(0.01f);
    EXPECT_NEAR(steer::wheelAngle, -18, 1e-3f);
}

TEST_F(ArrowTest, BothHeldKeepTheAngle) {
    steer::wheelAngle = 130;
    ok_kontrol::sol_deger = ok_kontrol::sag_deger = true;
    Run(1);
    EXPECT_NEAR(steer::wheelAngle, 130, 1e-3f);
}

TEST(TiltTest, SidewaysLeanSetsTheWheel) {
    // The rows fit -500 times the sideways component: 0.5 gives -250, a turn to the right.
    EXPECT_NEAR(tilt::AngleFor({0.5f, 0, -0.87f}), -250, 1e-4f);
    EXPECT_NEAR(tilt::AngleFor({0, 0, -1}), 0, 1e-4f);
    EXPECT_NEAR(tilt::AngleFor({-1.4f, 0, 0}), 700, 1e-4f);  // no limit: the car saturates it
}

TEST(TiltTest, ReadingTakesTheSensorThenJAndLThenTheStick) {
    Input::Reset();
    // The stick stays at -0.4 to the end, so each later reading shows which source wins over it.
    Input::SetGamepadAxis(GamepadAxis::LeftX, -0.4f);
    EXPECT_NEAR(tilt::Reading().x, -0.4f, 1e-6f);
    Input::SetKey(Key::L, true);
    EXPECT_NEAR(tilt::Reading().x, 0.5f, 1e-6f);
    EXPECT_NEAR(tilt::Reading().z, -0.866f, 1e-3f);
    Input::SetKey(Key::J, true);
    EXPECT_NEAR(tilt::Reading().x, -0.4f, 1e-6f) << "both keys cancel out";
    Input::SetKey(Key::L, false);
    EXPECT_NEAR(tilt::Reading().x, -0.5f, 1e-6f);
    Input::SetSensorAcceleration({0.2f, -0.1f, -0.97f});
    EXPECT_NEAR(tilt::Reading().x, 0.2f, 1e-6f) << "a real sensor beats the keys";
    Input::Reset();
}

TEST(SchemeTest, StoredControlPicksTheLayoutAndUnknownValuesMeanWheelLeft) {
    using S = button_ic::Scheme;
    const struct {
        int control;
        S scheme;
    } cases[] = {{0, S::WheelLeft}, {1, S::WheelRight}, {2, S::Arrows}, {3, S::Tilt},
                 {7, S::WheelLeft}, {4, S::WheelLeft},  {-1, S::WheelLeft}};
    for (const auto& c : cases) EXPECT_EQ(button_ic::SchemeFor(c.control), c.scheme) << c.control;
}

}  // namespace
