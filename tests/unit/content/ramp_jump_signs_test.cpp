/*
 * Loads each of the forty ramp courses, builds it and checks the speed boards against the
 * take-offs computed from the same level data. Boards and take-offs are paired by index, so the
 * course must add its boards in the order RampTakeOffs lists them. The scene is cleared after each
 * course so that the next one starts alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../physics/physics_fixture.h"
#include "content/course_content.h"
#include "controls/speed_readout.h"
#include "platform/render/text_mesh.h"

using namespace vd;

namespace {

// Looks at direct children only, and a child of the right name without a TextMesh does not end the
// search.
std::string TextOf(GameObject& sign, const char* child) {
    for (Transform* c : sign.transform().children()) {
        if (c->gameObject().name() != child) continue;
        if (auto* t = c->gameObject().GetComponent<TextMesh>()) return t->text();
    }
    return "";
}

}  // namespace

// On every shipped course each kicker has its board: standing on the deck of its run-up, a
// little before the kicker's foot, facing the car coming up to it, with the speed the jump wants
// as the readout shows it.
TEST_F(PhysicsTest, EveryKickerHasItsSpeedBoardOnTheDeckBeforeIt) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE("ramp " + std::to_string(n));
        std::optional<CourseLevel> level = LoadCourseLevel("ramp", n);
        ASSERT_TRUE(level);
        GameObject* course = RampLevelPrefab(*level)();
        Frames(1);
        std::vector<GameObject*> signs;
        for (Transform* c : course->transform().children()) {
            if (c->gameObject().name() == "jumpSign") signs.push_back(&c->gameObject());
        }
        const std::vector<Ramps_Menu::TakeOff> takeOffs = RampTakeOffs(*level);
        ASSERT_EQ(signs.size(), takeOffs.size());
        // With no take-offs the loop below would check nothing and still pass.
        ASSERT_FALSE(takeOffs.empty());
        for (std::size_t i = 0; i < signs.size(); ++i) {
            const Ramps_Menu::TakeOff& k = takeOffs[i];
            const Vec3 at = signs[i]->transform().position();
            const Vec2 toFoot = k.at - Vec2(at.x, at.z);
            // The dot product keeps only the distance along the run-up: with direction (0, 1), a
            // foot at (3, 50) and a board at (1, 42) give 8, whatever the 2 sideways.
            EXPECT_NEAR(glm::dot(toFoot, k.direction), kJumpSignBefore, 0.5f) << "before its kicker";
            const Vec3 f = signs[i]->transform().forward();
            EXPECT_GT(glm::dot(Vec2(f.x, f.z), k.direction), 0.99f) << "facing the approach";
            RaycastHit hit;
            // The ray starts 1 above the board's origin and is 1.2 long, so a deck more than 0.2
            // below the origin is missed.
            ASSERT_TRUE(physics.Raycast(at + Vec3(0, 1, 0), {0, -1, 0}, 1.2f, hit)) << "its post on the deck";
            EXPECT_EQ(TextOf(*signs[i], "speed"), SpeedReadout::Speed(k.speed));
            EXPECT_EQ(TextOf(*signs[i], "unit"), "km/h");
        }
        if (n == 1) {
            EXPECT_EQ(TextOf(*signs.front(), "speed"), "41");
        }
        world.ClearScene();
    }
}
