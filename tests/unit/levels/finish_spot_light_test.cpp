#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "content/parking_content.h"
#include "content/props.h"
#include "levels/finish_spot_light.h"
#include "levels/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

using namespace vd;

namespace {

// The target bay as a level spawns it (dressed, as in a windowed game), a car, and the level
// controller the light reads.
class FinishSpotLightTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        InstallPropLooks();
        ParkingLevel level;
        level.number = 1;
        level.finish = {"", 10, 20, 90};
        level.obstacles = {{"cone", 30, 30}};
        ParkingLevelPrefab(level)();
        car = world.CreateObject("Car_0");
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->car = car->handle();
        gm->degree = 0.5f;
        light = gm->gameObject().AddComponent<FinishSpotLight>();
        light->manager = gm->HandleAs<GameManager>();
        GameManager::EndGameState = false;
    }
    void TearDown() override {
        SetPropDresser({});
        GameManager::EndGameState = false;
        CoreTest::TearDown();
    }
    Vec4 Glow() {
        GameObject* line = world.FindPath("finish/spotGlow", true);
        return line->GetComponent<MeshRenderer>()->material()->color();
    }
    bool BeaconShown() { return world.FindPath("finish/bayBeacon", true)->activeSelf(); }

    GameObject* car = nullptr;
    GameManager* gm = nullptr;
    FinishSpotLight* light = nullptr;
};

}  // namespace

TEST_F(FinishSpotLightTest, TheDrawnSquareIsTheControllersToleranceOnTheWorldAxes) {
    Frames(1);
    GameObject* found = world.FindPath("finish/spotSquare", true);
    ASSERT_NE(found, nullptr);
    Transform* square = &found->transform();
    EXPECT_FLOAT_EQ(square->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(square->localScale().z, 0.5f);
    // The bay is turned a quarter; the square is not, as the win test measures x and z.
    Vec3 side = square->rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(side.x, 1.0f, 1e-4f);
}

TEST_F(FinishSpotLightTest, TheGlowTurnsGreenWhileTheCarStandsInsideAndTheChevronGoesNearTheBay) {
    struct Step { Vec3 car; bool inside; bool beacon; };
    const Step steps[] = {
        {{0, 0, 0}, false, true},     // at the start, far away
        {{10, 0, 14}, false, false},  // near the bay, not in its square
        {{10, 0, 20}, true, false},   // inside
        {{10, 0, 25}, false, false},  // drove on through it
        {{10, 0, 40}, false, true},   // far past: the way back is shown again
    };
    for (const Step& s : steps) {
        car->transform().SetPosition(s.car);
        GameManager::EndGameState = s.inside;  // what the controller measured this frame
        Frames(1);
        EXPECT_EQ(light->lit(), s.inside) << s.car.z;
        EXPECT_EQ(Glow(), s.inside ? light->inside : light->outside) << s.car.z;
        EXPECT_EQ(BeaconShown(), s.beacon) << s.car.z;
    }
}

// The car's body hides the paint under it: the square is drawn again over the roof, the same
// size as the one on the ground, see-through, and lit as the paint is.
TEST_F(FinishSpotLightTest, TheSquareOverTheRoofIsTheToleranceSeeThroughAndLitWithThePaint) {
    Frames(1);
    GameObject* halo = world.FindPath("finish/spotSquare/spotHalo", true);
    ASSERT_NE(halo, nullptr);
    EXPECT_GT(halo->transform().position().y, 1.45f);  // over a family car's roof
    EXPECT_FLOAT_EQ(halo->transform().lossyScale().x, 0.5f);
    EXPECT_FLOAT_EQ(halo->transform().lossyScale().z, 0.5f);
    MeshRenderer* r = world.FindPath("finish/spotSquare/spotHalo/spotHalo", true)->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->material()->kind(), MaterialKind::Transparent);
    for (bool inside : {false, true}) {
        car->transform().SetPosition(inside ? Vec3(10, 0, 20) : Vec3(0.0f));
        Frames(1);
        const Vec4 want = inside ? light->inside : light->outside;
        EXPECT_EQ(Vec3(r->material()->color()), Vec3(want)) << inside;
        EXPECT_FLOAT_EQ(r->material()->color().a, light->haloAlpha) << inside;
    }
}
