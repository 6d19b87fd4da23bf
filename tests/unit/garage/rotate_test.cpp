/*
 * Runs a Rotate component through small fixed frames and compares its heading and the height of
 * its part with values worked out for a few moments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../core/core_fixture.h"
#include "garage/rotate.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

using namespace vd;

class RotateTest : public CoreTest {
protected:
    void TearDown() override {
        // Running tweens are shared state, so they are ended while the objects they move still
        // exist.
        Tween::KillAll();
        CoreTest::TearDown();
    }
};

// Half a turn a second, rewinding each second; the bobbing part goes down 0.8 and back up.
TEST_F(RotateTest, SpinsHalfATurnASecondAndBobsItsPart) {
    TweenSystem tweens;
    engine.AddSystem(&tweens);
    GameObject* stand = world.CreateObject("stand");
    GameObject* part = world.CreateObject("part", stand);
    part->transform().SetLocalPosition({0, 1.5f, 0});
    stand->AddComponent<Rotate>()->alt = part->handle();
    struct Step {
        double seconds;  // since the start
        float heading;
        float height;
    };
    // At 1.25 s the turn has rewound and stands at 0.25 * 180 = 45 degrees. The part reached 1.5 -
    // 0.8 = 0.7 at 1 s and is 0.2 up again, at 0.9.
    const Step steps[] = {{0.25, 45, 1.3f}, {0.5, 90, 1.1f}, {1.25, 45, 0.9f}, {1.75, 135, 1.3f}};
    double elapsed = 0;
    Frames(1, 0);  // Start
    for (const Step& s : steps) {
        // The small margin keeps rounding in the summed time from adding a frame.
        while (elapsed + 1e-9 < s.seconds) {
            Frames(1, 0.0125);
            elapsed += 0.0125;
        }
        Quat q = stand->transform().localRotation();
        // For a turn about y this gives the angle in degrees. Its sign is dropped below, so the
        // direction is not checked.
        float heading = 2.0f * std::atan2(q.y, q.w) * 57.29578f;
        EXPECT_NEAR(std::fabs(heading), s.heading, 1.0f) << s.seconds;
        EXPECT_NEAR(part->transform().localPosition().y, s.height, 0.02f) << s.seconds;
    }
}
