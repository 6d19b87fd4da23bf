/*
 * Checks a town dressed for night from its raw fixtures up to what the renderer would draw.
 * BuildTown fills a TownFixtures record, which the tests compare with the scene objects and the
 * ground under them, and which DressTownForNight then uses to light the same world. Draw plans
 * taken before and after the dressing show how many batches night costs. The remaining tests need
 * no town: they cover which lamps shine near a camera, the alpha of the light pool images, and
 * where the low-beam pool lies under a moving car.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../core/core_fixture.h"
#include "../physics/physics_fixture.h"
#include "content/night_car_lights.h"
#include "content/night_town.h"
#include "content/player_car.h"
#include "content/town.h"
#include "platform/render/camera.h"
#include "platform/render/draw_plan.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

using namespace vd;

namespace {

// Adds three probes to the physics world: the ground height under a point, the mesh renderers of
// objects with a given name, and the draw plan seen from a given place.
class NightTownTest : public PhysicsTest {
protected:
    // Only p's x and z count: the ray starts at y 60 and reaches down to y -40, so callers can
    // pass a lamp head or a point on the road without adjusting its height.
    bool GroundAt(const Vec3& p, RaycastHit& hit) { return physics.Raycast({p.x, 60, p.z}, {0, -1, 0}, 100, hit); }

    std::vector<MeshRenderer*> Named(const char* name) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
            if (r->gameObject().name() == name) out.push_back(r);
        }
        return out;
    }

    // What a street-level camera at `from` looking at `at` would draw, shadows left out.
    DrawPlan Plan(const Vec3& from, const Vec3& at) {
        // The camera exists only to supply a view-projection matrix for culling, so it is
        // destroyed before returning and repeated calls do not pile up cameras in the world.
        GameObject* cam = world.CreateObject("probeCamera");
        cam->transform().SetPosition(from);
        cam->transform().LookAt(at);
        Camera* c = cam->AddComponent<Camera>();
        // The far plane bounds the frustum used for culling, so it directly affects the batch
        // counts that the tests compare.
        c->farClipPlane = 450;
        std::vector<DrawItem> items;
        CollectDrawItems(world, items);
        DrawPlan plan;
        PlanDraws(items, Frustum::FromMatrix(c->ViewProjection(1280.0f / 720.0f)), from, 0xFFFFFFFFu, false, plan);
        world.Destroy(cam);
        return plan;
    }
};

TEST_F(NightTownTest, FixturesNameEveryLampAndWindowOfTheTownAndEachLampHangsOverARoad) {
    TownFixtures fixtures;
    BuildTown(world, &fixtures);
    Frames(1);

    const std::vector<MeshRenderer*> heads = Named("lampHead");
    ASSERT_FALSE(heads.empty());
    ASSERT_EQ(fixtures.lamps.size(), heads.size());
    // Equal counts alone would pass with lamps recorded in the wrong place, so each record must
    // also have a head within a centimetre of it.
    for (const TownFixtures::Lamp& lamp : fixtures.lamps) {
        const bool drawn = std::any_of(heads.begin(), heads.end(), [&](MeshRenderer* r) {
            return glm::length(r->transform().position() - lamp.head) < 0.01f;
        });
        EXPECT_TRUE(drawn) << "no lamp head at " << lamp.head.x << "," << lamp.head.z;
        EXPECT_NEAR(lamp.toRoad.y, 0.0f, 1e-6f);
        // Unit length and no vertical part make the factor 3 below mean three metres level with
        // the head.
        EXPECT_NEAR(glm::length(lamp.toRoad), 1.0f, 1e-4f);
        // Out over the street the pool lies on the asphalt; back the other way is the pavement.
        RaycastHit hit;
        // The two sides are told apart by height: road at 0, pavement at 0.15. A lamp recorded
        // with its direction reversed would swap the two readings and fail both checks.
        ASSERT_TRUE(GroundAt(lamp.head + lamp.toRoad * 3.0f, hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "lamp at " << lamp.head.x << "," << lamp.head.z << " faces away from its street";
        ASSERT_TRUE(GroundAt(lamp.head - lamp.toRoad * 3.0f, hit));
        EXPECT_NEAR(hit.point.y, 0.15f, 0.02f);
    }

    const std::vector<MeshRenderer*> windows = Named("windows");
    EXPECT_EQ(fixtures.windows.size(), windows.size());
    for (MeshRenderer* r : fixtures.windows) EXPECT_EQ(r->gameObject().name(), "windows");

    // The avenues' centre lines run on open asphalt from end to end.
    ASSERT_EQ(fixtures.avenues.size() % 2, 0u);
    ASSERT_GE(fixtures.avenues.size(), 2u);
    // The avenues are a flat list of end points taken in pairs, so entries 2 and 3 are the two
    // ends of avenue 1. That is why the size must be even.
    for (std::size_t i = 0; i < fixtures.avenues.size(); i += 2) {
        for (float t : {0.02f, 0.3f, 0.5f, 0.77f, 0.98f}) {
            const Vec3 p = glm::mix(fixtures.avenues[i], fixtures.avenues[i + 1], t);
            RaycastHit hit;
            ASSERT_TRUE(GroundAt(p, hit));
            EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "avenue " << i / 2 << " at " << t;
        }
    }
}

TEST_F(NightTownTest, NightAddsAFewDrawsToTheDaysTownAndLightsItWithoutShadows) {
    TownFixtures fixtures;
    std::array<SpawnPoint, 4> spawns = BuildTown(world, &fixtures);
    GameObject* car = MakePlayerCar(world, spawns[0].position + Vec3(0, 0.6f, 0), 0);
    Frames(1);
    const Vec3 s = spawns[0].position;
    const Vec3 views[][2] = {{s + Vec3(0, 3, -7), s + Vec3(0, 1, 20)}, {s + Vec3(1, 14, -24), s + Vec3(0, 0, 30)}};
    // Day counts have to be taken first, because the night dressing changes this same world and
    // there is no second town to compare with.
    std::size_t day[2];
    for (int v = 0; v < 2; ++v) {
        DrawPlan p = Plan(views[v][0], views[v][1]);
        day[v] = p.opaque.size() + p.transparent.size();
    }

    AddNightLights(car);
    DressTownForNight(world, fixtures);
    Frames(1);
    // Same two views as by day, one low behind the car and one high and further back, so the
    // difference comes from the night additions alone.
    for (int v = 0; v < 2; ++v) {
        DrawPlan p = Plan(views[v][0], views[v][1]);
        const std::size_t night = p.opaque.size() + p.transparent.size();
        std::printf("view %d: day %zu batches, night %zu\n", v, day[v], night);
        // Each building kind's windows three ways, the hung lamps and their wires, the sky and
        // the pools: a draw per lamp or per building would be a hundred more.
        EXPECT_LE(night, day[v] + 24) << "view " << v;
    }
    // Exactly one directional light may remain after dressing. A bright day sun left beside a
    // night one would fail both the count and the intensity limit.
    int suns = 0;
    for (Light* l : world.FindObjectsOfType<Light>()) {
        if (l->type != LightType::Directional) continue;
        ++suns;
        EXPECT_FALSE(l->shadows);
        EXPECT_LT(l->intensity, 0.5f);
    }
    EXPECT_EQ(suns, 1);
}

class NearestLampsTest : public CoreTest {};

// Lights are switched through their enabled flag, so the test reads back which ones are on after a
// frame has let NearestLamps choose.
TEST_F(NearestLampsTest, OnlyTheLampsNearestTheEyeShineAndTheyFollowIt) {
    GameObject* eye = world.CreateObject("eye");
    eye->AddComponent<Camera>();
    auto* nearest = world.CreateObject("lamps")->AddComponent<NearestLamps>();
    nearest->shining = 3;
    // Along X at 10, 20, ... 80 m, listed out of order.
    const int at[] = {50, 10, 80, 30, 20, 70, 40, 60};
    for (int x : at) {
        GameObject* o = world.CreateObject("lamp");
        o->transform().SetPosition({static_cast<float>(x), 6, 0});
        Light* l = o->AddComponent<Light>();
        l->type = LightType::Point;
        nearest->lamps.push_back(l->HandleAs<Light>());
    }
    // Returns the x of each lamp that is on, sorted so the order in the list does not matter. The
    // handle is tested first because a destroyed lamp leaves its entry behind.
    auto shining = [&] {
        std::vector<int> xs;
        for (auto& h : nearest->lamps) {
            if (h && h->enabled()) xs.push_back(static_cast<int>(std::lround(h->transform().position().x)));
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    Frames(1);
    EXPECT_EQ(shining(), (std::vector<int>{10, 20, 30}));
    // From x 75 the lamps at 70 and 80 are 5 m away along the road, 60 is 15 and 50 is 25, so the
    // first three win. The shared height of 6 does not change the ranking.
    eye->transform().SetPosition({75, 0, 0});
    Frames(1);
    EXPECT_EQ(shining(), (std::vector<int>{60, 70, 80}));
    // A lamp pulled down is skipped; the next nearest takes its place.
    world.Destroy(&nearest->lamps[2]->gameObject());  // gone at the end of this frame
    // The lamp is still there during the first frame, so a second one is needed for the choice to
    // be made without it.
    Frames(2);
    EXPECT_EQ(shining(), (std::vector<int>{50, 60, 70}));
    // Asking for more lamps than exist lights all seven that are left.
    nearest->shining = 20;
    Frames(1);
    EXPECT_EQ(shining().size(), 7u);
}

TEST(NightLookTest, LightPoolsFadeToNothingBeforeTheEdgesOfTheirSquares) {
    const Image pool = LightPoolImage(64, 0.5f);
    const Image& beam = LowBeamShape();
    for (const Image* img : {&pool, &beam}) {
        int strongest = 0;
        for (int y = 0; y < img->height; ++y) {
            for (int x = 0; x < img->width; ++x) {
                const int a = img->Pixel(x, y)[3];
                strongest = std::max(strongest, a);
                // Alpha left on the border would draw the outline of the square on the road.
                if (x == 0 || y == 0 || x == img->width - 1 || y == img->height - 1) {
                    EXPECT_LE(a, 2) << img->width << "x" << img->height << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(strongest, 100) << "a pool too faint to see";
        EXPECT_LT(strongest, 200) << "a pool that hides the road under it";
    }
    // The lamp's pool is brightest in the middle and dims steadily outwards.
    int last = 255;
    // Walks the middle row from the centre to the right edge. Equal neighbours are allowed, a rise
    // is not.
    for (int x = 32; x < 64; ++x) {
        const int a = pool.Pixel(x, 32)[3];
        EXPECT_LE(a, last) << x;
        last = a;
    }
    // The beam starts at the bumper narrower than it ends up.
    auto width = [&](int row) {
        // Counts the pixels of a row with alpha above 20, which leaves out the faint fringe.
        int n = 0;
        for (int x = 0; x < beam.width; ++x) n += beam.Pixel(x, row)[3] > 20;
        return n;
    };
    EXPECT_LT(width(beam.height - 12), width(beam.height / 2));
}

// One body pose over a plane and the pool pose it should give. Angles are in degrees.
struct GroundCase {
    const char* name;
    Vec3 carPosition;
    Vec3 carEuler;
    Vec3 groundNormal;      // plane through the origin, or zero for a wheel in the air
    Vec3 expectPosition;
    Vec3 expectForward;
};

TEST(LowBeamTest, PoolsLieOnTheGroundUnderTheWheelsWhateverTheBodyDoes) {
    const float slope = glm::radians(10.0f);
    // The normal leans towards -Z, so the ground climbs along +Z, and the matching forward is (0,
    // sin, cos), at right angles to it.
    const Vec3 slopeUp(0, std::cos(slope), -std::sin(slope));
    const GroundCase cases[] = {
        {"standing", {0, 0.45f, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0.03f, 0}, {0, 0, 1}},
        {"nose dipped under braking", {0, 0.45f, 0}, {3, 0, 0}, {0, 1, 0}, {0, 0.03f, 0}, {0, 0, 1}},
        {"rolled in a bend, facing east", {5, 0.45f, 2}, {0, 90, 4}, {0, 1, 0}, {5, 0.03f, 2}, {1, 0, 0}},
        {"climbing a ramp", slopeUp * 0.45f, {-10, 0, 0}, slopeUp, slopeUp * 0.03f, {0, std::sin(slope), std::cos(slope)}},
    };
    for (const GroundCase& c : cases) {
        const Quat rot = EulerDegrees(c.carEuler);
        std::array<Vec3, 4> contacts;
        // Front pair first, then the rear pair, as x and z offsets from the body's centre.
        const Vec2 under[] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            // Straight down the car's up onto the plane.
            const Vec3 mount = c.carPosition + rot * Vec3(under[i].x, 0, under[i].y);
            const Vec3 up = rot * Vec3(0, 1, 0);
            // Slides each mount along the car's up until it meets the plane. With the nose dipped
            // 3 degrees the front mounts sit near 0.38 and the rear near 0.52, yet all four
            // contacts come out at y 0.
            contacts[i] = mount - up * (glm::dot(mount, c.groundNormal) / glm::dot(up, c.groundNormal));
        }
        float height = 0;
        const GroundPose pose = PoseOnGround(c.carPosition, rot, contacts, {true, true, true, true}, height);
        EXPECT_NEAR(glm::length(pose.position - c.expectPosition), 0.0f, 0.02f) << c.name;
        EXPECT_NEAR(glm::dot(pose.rotation * Vec3(0, 1, 0), c.groundNormal), 1.0f, 1e-4f) << c.name;
        EXPECT_NEAR(glm::dot(pose.rotation * Vec3(0, 0, 1), glm::normalize(c.expectForward)), 1.0f, 1e-4f) << c.name;
        // The call writes back the ground's offset along the body's up, negative because the
        // ground is below the car.
        EXPECT_LT(height, 0.0f) << c.name;
    }

    // A wheel off the ground (over a kicker): the pool keeps the last height under the body
    // and goes with it, rather than snapping to wherever the airborne contacts point.
    float height = -0.42f;
    const Quat pitched = EulerDegrees({-8, 0, 0});
    // One contact is far below and the rest are at the origin, so a pose built from them would
    // land well away from the car at (0, 2, 10).
    const std::array<Vec3, 4> stale{Vec3(0, -5, 0), Vec3(0), Vec3(0), Vec3(0)};
    const GroundPose air = PoseOnGround({0, 2, 10}, pitched, stale, {true, true, false, true}, height);
    EXPECT_FLOAT_EQ(height, -0.42f);
    // The kept -0.42 plus the 0.03 lift gives -0.39 along the pitched body's own up.
    EXPECT_NEAR(glm::length(air.position - (Vec3(0, 2, 10) + pitched * Vec3(0, -0.39f, 0))), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(air.rotation * Vec3(0, 0, 1), pitched * Vec3(0, 0, 1)), 1.0f, 1e-4f);
}

}  // namespace
