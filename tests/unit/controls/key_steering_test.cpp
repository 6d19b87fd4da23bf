#include <gtest/gtest.h>

#include "controls/key_steering.h"

using namespace vd;

namespace {

constexpr float kDt = 1.0f / 60;

float HoldFor(KeySteering& k, float angle, int direction, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) angle = k.Step(angle, direction, kDt);
    return angle;
}

// How long a key is held sets the angle, slow near the centre and quick towards the lock.
TEST(KeySteeringTest, AngleGrowsWithHoldTimeSlowlyNearTheCentre) {
    const struct {
        float seconds, low, high;
    } cases[] = {{1 / 60.0f, 2, 3}, {0.1f, 12, 22}, {0.25f, 45, 70}, {0.5f, 150, 200}, {0.9f, 500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        KeySteering k;
        float a = HoldFor(k, 0, 1, c.seconds);
        EXPECT_GE(a, c.low);
        EXPECT_LE(a, c.high);
        KeySteering r;
        EXPECT_FLOAT_EQ(HoldFor(r, 0, -1, c.seconds), -a);  // the right key mirrors the left
    }
    // Each further tenth of a second adds more than the one before.
    KeySteering k;
    float a1 = HoldFor(k, 0, 1, 0.1f), a2 = HoldFor(k, a1, 1, 0.1f), a3 = HoldFor(k, a2, 1, 0.1f);
    EXPECT_GT(a3 - a2, a2 - a1);
    EXPECT_GT(a2 - a1, a1);
}

TEST(KeySteeringTest, ReleasedOrBothHeldTheWheelStays) {
    KeySteering k;
    float a = HoldFor(k, 0, 1, 0.1f);
    EXPECT_EQ(HoldFor(k, a, 0, 3), a);
    EXPECT_EQ(k.Step(a, 0, 0.2f), a);
}

// The opposite key comes back quicker, stops at the centre and stays there while still held;
// a fresh press of it goes on to the other side.
TEST(KeySteeringTest, OppositeKeyStopsAtTheCentreUntilPressedAnew) {
    KeySteering k;
    float a = HoldFor(k, 500, -1, 0.45f);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(k.restingAtCentre);
    EXPECT_EQ(HoldFor(k, a, -1, 1), 0);
    a = k.Step(a, 0, kDt);
    a = HoldFor(k, a, -1, 0.1f);
    EXPECT_LT(a, -12);
    // From a small angle the way back is short and lands exactly on the centre.
    KeySteering s;
    float small = HoldFor(s, 0, 1, 0.1f);
    s.Step(small, 0, kDt);
    EXPECT_EQ(HoldFor(s, small, -1, 0.25f), 0);
}

}  // namespace
