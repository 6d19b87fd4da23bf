/*
 * Checks which of four spawn points is drawn and how the car is put there. The draw tests call
 * DrawSpawn alone and count its results; the placement test lets one frame run so that the
 * component draws and places by itself, then calls Place for each point in turn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../core/core_fixture.h"
#include "levels/free_roam.h"
#include "platform/core/game_object.h"
#include "platform/host/device.h"

using namespace vd;

namespace {

TEST(FreeMenuTest, EverySpawnPointIsDrawnAndNoOther) {
    std::array<int, 4> seen{};
    for (int i = 0; i < 400; ++i) {
        int n = Free_menu::DrawSpawn();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 3);
        ++seen[static_cast<std::size_t>(n)];
    }
    // Each is a quarter; 40 of 400 is far outside chance for a fair draw.
    for (int count : seen) EXPECT_GT(count, 40);
}

TEST(FreeMenuTest, ASeedRepeatsTheDrawsAndAnotherSeedDrawsOthers) {
    auto draws = [](unsigned seed) {
        Device::SeedRandom(seed);
        std::array<int, 24> out{};
        for (int& n : out) n = Free_menu::DrawSpawn();
        return out;
    };
    // Seeding restarts the sequence, so equal seeds must agree on all 24 numbers, too many for two
    // different sequences to match by luck.
    const auto first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
    // Seeded, the draw is still a fair one over all four points.
    Device::SeedRandom(7);
    std::array<int, 4> seen{};
    for (int i = 0; i < 400; ++i) ++seen[static_cast<std::size_t>(Free_menu::DrawSpawn())];
    for (int count : seen) EXPECT_GT(count, 40);
}

TEST_F(CoreTest, FreeMenuPutsTheCarOnTheDrawnPointTurningItOnlyAtTheLast) {
    GameObject* car = world.CreateObject("Car_0");
    car->transform().SetEulerAngles({0, 30, 0});
    auto* fm = world.CreateObject("Free_menu")->AddComponent<Free_menu>();
    fm->car = car->handle();
    Frames(1);
    ASSERT_GE(fm->ran, 0);
    // The point is random, so the expected x and z are looked up through ran; the height is the
    // fixed drop height.
    const SpawnPoint& p = fm->spawnPoints[static_cast<std::size_t>(fm->ran)];
    Vec3 at = car->transform().position();
    EXPECT_NEAR(at.x, p.position.x, 1e-3f);
    EXPECT_NEAR(at.z, p.position.z, 1e-3f);
    EXPECT_NEAR(at.y, Free_menu::kDropHeight, 1e-3f);

    for (int i = 0; i < 4; ++i) {
        // The yaw is put back to 30 each time, so a point that leaves it alone reads 30. The
        // remainder below drops whole turns, so 270 passes for -90.
        car->transform().SetEulerAngles({0, 30, 0});
        Free_menu::Place(*car, fm->spawnPoints[static_cast<std::size_t>(i)]);
        float yaw = car->transform().eulerAngles().y;
        EXPECT_NEAR(std::remainder(yaw - (i == 3 ? -90.0f : 30.0f), 360.0f), 0, 0.01f) << "point " << i;
    }
    EXPECT_NEAR(fm->spawnPoints[3].position.x, 295, 1e-3f);
    EXPECT_NEAR(fm->spawnPoints[0].position.z, 190, 1e-3f);
}

}  // namespace
