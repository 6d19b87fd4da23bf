#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../core/core_fixture.h"
#include "content/city_levels.h"
#include "content/city_plan.h"
#include "levels/beacon_fade.h"
#include "levels/career_menu.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "progress/city_map_mode.h"

using namespace vd;

namespace {

class FinishMarkersTest : public CoreTest {
protected:
    // The half width the outline lines of a target square stand at, in world metres, measured
    // along the square's own axes.
    float HalfWidthDrawn(GameObject& square) {
        float half = 0;
        for (Transform* t : square.transform().children()) {
            if (t->gameObject().name() != "spotGlow") continue;
            const Vec3 local = square.transform().InverseTransformPoint(t->position());
            half = std::max({half, std::fabs(local.x), std::fabs(local.z)});
        }
        return half * square.transform().lossyScale().x;
    }
};

}  // namespace

// Career level 1 drew a ring of 2.6 m round a finish that needs the car's centre within 0.8 m:
// now the square drawn is the one the career's test measures, on the same world axes.
TEST_F(FinishMarkersTest, TheCareerFinishIsDrawnAtTheSizeItsTestMeasures) {
    const char* map = CityMapFor(0);
    std::optional<CityPlan> plan = LoadCityPlan(map);
    ASSERT_TRUE(plan);
    plan->name = map;
    std::optional<CityLevel> level = LoadCityLevel("career", 1, *plan);
    ASSERT_TRUE(level);
    GameObject* root = CareerLevelPrefab(*level, *plan)();
    ASSERT_NE(root, nullptr);
    GameObject* square = world.FindPath("finish/spotSquare", true);
    ASSERT_NE(square, nullptr);
    auto* career = world.CreateObject("GameManager_career")->AddComponent<Career_menu>();
    EXPECT_NEAR(HalfWidthDrawn(*square), career->degree, 0.01f);
    const Vec3 side = square->transform().rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(side.x, 1.0f, 1e-4f) << "on the world axes";
    // And over the roof, where the car's body cannot hide it.
    EXPECT_NE(world.FindPath("finish/spotSquare/spotHalo", true), nullptr);
}

TEST_F(FinishMarkersTest, TheCheckpointGateIsDrawnAtItsTriggersFootprint) {
    GameObject* marker = CheckpointMarkerPrefab()();
    ASSERT_NE(marker, nullptr);
    marker->transform().SetEulerAngles({0, 30, 0});  // the route turns it to face the way on
    GameObject* square = world.FindPath("checkpoint/spotSquare", true);
    ASSERT_NE(square, nullptr);
    const Vec3 zone = marker->GetComponent<BoxCollider>()->size;
    EXPECT_NEAR(HalfWidthDrawn(*square), zone.x * 0.5f, 0.01f);
    EXPECT_NEAR(HalfWidthDrawn(*square), zone.z * 0.5f, 0.01f);
    const Vec3 drawnSide = square->transform().rotation() * Vec3(1, 0, 0);
    const Vec3 zoneSide = marker->transform().rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::dot(drawnSide, zoneSide), 0.9999f) << "turned with its trigger";
}

// The beam over a target shows the way from afar and is gone by the time the car is on the
// target, so it never stands in the car.
TEST_F(FinishMarkersTest, TheBeamFadesAsTheCarComesNearAndIsGoneOnTheTarget) {
    GameObject* target = world.CreateObject("finish");
    auto beamLook = Material::Make("Beam", MaterialKind::Transparent, {0.2f, 1, 0.45f, 0.85f});
    auto* beam = world.CreateObject("beacon", target)->AddComponent<MeshRenderer>(Mesh::Cylinder(0.45f, 60, 8), beamLook);
    GameObject* car = world.CreateObject("Car_0");
    car->SetTag("Player");
    auto* fade = target->AddComponent<BeaconFade>();
    fade->beam = beam->HandleAs<MeshRenderer>();
    struct Step {
        float distance;
        float alphaAtLeast, alphaAtMost;
        bool drawn;
    };
    const Step steps[] = {
        {100, 0.85f, 0.85f, true},  // far off: the whole beam
        {19, 0.3f, 0.6f, true},     // half way in: fading
        {5, 0, 0, false},           // nearly there: gone
        {0.3f, 0, 0, false},        // on the target
        {60, 0.85f, 0.85f, true},   // drove away: back
    };
    for (const Step& s : steps) {
        car->transform().SetPosition({s.distance, 0, 0});
        Frames(1);
        EXPECT_GE(beamLook->color().a, s.alphaAtLeast - 1e-4f) << s.distance;
        EXPECT_LE(beamLook->color().a, s.alphaAtMost + 1e-4f) << s.distance;
        EXPECT_EQ(beam->enabled(), s.drawn) << s.distance;
    }
}
