#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../physics/physics_fixture.h"
#include "content/course_content.h"
#include "content/course_levels.h"
#include "content/race_circuit.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

using namespace vd;

namespace {

// The depth layer of every material in the scene, by name.
std::map<std::string, float> Layers(World& world) {
    std::map<std::string, float> out;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(true)) {
        for (const auto& m : r->materials) {
            if (m) out[m->name()] = m->GetFloat("_DepthLayer");
        }
    }
    return out;
}

class CoplanarLayersTest : public PhysicsTest {};

// Kerb blocks overlap each other and paint lies a hair over the road: which shows is the depth
// layer's say (one above the other), so nothing flickers however far off the camera is.
TEST_F(CoplanarLayersTest, PaintAndKerbsLieInLayersOverTheirRoadOnBothCircuits) {
    struct Order {
        const char* under;
        const char* over;
    };
    BuildRaceCircuit(world);
    std::map<std::string, float> race = Layers(world);
    for (Order o : {Order{"RaceAsphalt", "RaceLines"}, Order{"RaceAsphalt", "KerbRed"}, Order{"KerbRed", "KerbWhite"},
                    Order{"RaceAsphalt", "Checks"}, Order{"PitAsphalt", "RaceLines"}}) {
        ASSERT_TRUE(race.count(o.under) && race.count(o.over)) << o.under << " / " << o.over;
        EXPECT_LT(race[o.under], race[o.over]) << o.over << " must lie over " << o.under;
    }
    world.ClearScene();

    std::optional<CourseLevel> level = LoadCourseLevel("lap", 1);
    ASSERT_TRUE(level);
    ASSERT_NE(LapLevelPrefab(*level)(), nullptr);
    std::map<std::string, float> lap = Layers(world);
    for (Order o : {Order{"TrackAsphalt", "TrackPaint"}, Order{"TrackAsphalt", "KerbRed"}, Order{"KerbRed", "KerbWhite"},
                    Order{"RunOff", "TrackAsphalt"}}) {
        ASSERT_TRUE(lap.count(o.under) && lap.count(o.over)) << o.under << " / " << o.over;
        EXPECT_LT(lap[o.under], lap[o.over]) << o.over << " must lie over " << o.under;
    }
}

}  // namespace
