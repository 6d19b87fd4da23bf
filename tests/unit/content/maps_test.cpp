#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "../physics/physics_fixture.h"
#include "content/drift_area.h"
#include "content/player_car.h"
#include "content/town.h"
#include "platform/render/camera.h"
#include "platform/resources/text_resources.h"
#include "platform/render/draw_plan.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

class MapTest : public PhysicsTest {
protected:
    // What lies straight below a point, from well above any roof.
    bool GroundAt(float x, float z, RaycastHit& hit) { return physics.Raycast({x, 60, z}, {0, -1, 0}, 100, hit); }

    // Batches a camera at `from` looking at `at` would draw, shadows left out.
    DrawPlan Plan(const Vec3& from, const Vec3& at) {
        GameObject* cam = world.CreateObject("probeCamera");
        cam->transform().SetPosition(from);
        cam->transform().LookAt(at);
        Camera* c = cam->AddComponent<Camera>();
        c->farClipPlane = 600;
        std::vector<DrawItem> items;
        CollectDrawItems(world, items);
        DrawPlan plan;
        PlanDraws(items, Frustum::FromMatrix(c->ViewProjection(1280.0f / 720.0f)), from, 0xFFFFFFFFu, false, plan);
        return plan;
    }
    static std::size_t Triangles(const DrawPlan& plan) {
        std::size_t n = 0;
        for (const auto* list : {&plan.opaque, &plan.transparent}) {
            for (const DrawBatch& b : *list) n += b.mesh->subMesh(b.subMesh).indexCount / 3 * b.instanceCount;
        }
        return n;
    }
};

TEST_F(MapTest, TownSpawnPointsLieOnOpenAsphalt) {
    std::array<SpawnPoint, 4> spawns = BuildTown(world);
    Frames(1);
    const Vec3 expected[] = {{-85, 0, 160}, {65, 0, 85}, {440, 0, 250}, {330, 0, 290}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spawns[i].position, expected[i]) << i;
        RaycastHit hit;
        ASSERT_TRUE(GroundAt(spawns[i].position.x, spawns[i].position.z, hit)) << i;
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "spawn " << i << " is under something";
        EXPECT_EQ(hit.collider->groundKind, GroundKind::Asphalt) << i;
        EXPECT_TRUE(physics.OverlapSphere(spawns[i].position + Vec3(0, 3.0f, 0), 2.5f).empty()) << "spawn " << i << " is crowded";
    }
}

// The car starts facing along its street the long way into town: ten seconds flat out from any
// spawn point (some 200 m) stay on the street's asphalt, with nothing solid in the way.
TEST_F(MapTest, TownSpawnPointsFaceAlongAStreetIntoTown) {
    std::array<SpawnPoint, 4> spawns = BuildTown(world);
    Frames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(spawns[i].keepRotation) << "spawn " << i << " would keep whatever way the car faced";
        const float yaw = spawns[i].heading * 0.017453292f;
        const Vec3 ahead(std::sin(yaw), 0, std::cos(yaw));
        for (float d = 10; d <= 200; d += 10) {
            const Vec3 p = spawns[i].position + ahead * d;
            RaycastHit hit;
            ASSERT_TRUE(GroundAt(p.x, p.z, hit)) << i << " at " << d;
            EXPECT_EQ(hit.collider->groundKind, GroundKind::Asphalt) << "spawn " << i << ", " << d << " m on";
            EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "spawn " << i << ", " << d << " m on";
        }
        RaycastHit hit;
        EXPECT_FALSE(physics.Raycast(spawns[i].position + Vec3(0, 1, 0), ahead, 200, hit)) << "spawn " << i << " faces a wall";
    }
}

TEST_F(MapTest, TownHasOffRoadFieldSolidParkedCarsAndRaisedPavements) {
    BuildTown(world);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(GroundAt(600, 200, hit));
    EXPECT_EQ(hit.collider->groundKind, GroundKind::OffRoad);
    // Inside a block, off the street: the pavement slab stands a kerb's height proud.
    ASSERT_TRUE(GroundAt(-10 + 10, 40 + 8, hit));
    EXPECT_NEAR(hit.point.y, 0.15f, 0.02f);
    auto parked = world.FindAllWithTag("engel");
    EXPECT_GT(parked.size(), 20u);
    for (GameObject* o : parked) EXPECT_NE(o->GetComponent<Collider>(), nullptr) << o->name();
}

TEST_F(MapTest, TownDrawsInAFewInstancedBatches) {
    std::array<SpawnPoint, 4> spawns = BuildTown(world);
    MakePlayerCar(world, spawns[0].position + Vec3(0, 0.6f, 0), 0);
    Frames(1);
    const Vec3 s = spawns[0].position;
    DrawPlan street = Plan(s + Vec3(0, 3, -7), s + Vec3(0, 1, 20));
    DrawPlan overview = Plan(s + Vec3(1, 14, -24), s + Vec3(0, 0, 30));
    std::printf("town street view: %zu batches, %zu triangles; overview: %zu batches, %zu triangles\n",
                street.opaque.size() + street.transparent.size(), Triangles(street),
                overview.opaque.size() + overview.transparent.size(), Triangles(overview));
    for (const DrawPlan* p : {&street, &overview}) {
        EXPECT_LT(p->opaque.size() + p->transparent.size(), 120u);
        EXPECT_LT(Triangles(*p), 250000u);
    }
}

TEST_F(MapTest, DriftAreaIsWalledAsphaltWithConesAndCheapToDraw) {
    Vec3 start = BuildDriftArea(world);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(GroundAt(start.x, start.z, hit));
    EXPECT_EQ(hit.collider->groundKind, GroundKind::Asphalt);
    // Driving off any side meets a solid wall tagged as an obstacle.
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& d : dirs) {
        // From the start box, which no cone line crosses.
        ASSERT_TRUE(physics.Raycast(Vec3(0, 0.5f, -60), d, 250, hit)) << d.x << "," << d.z;
        EXPECT_EQ(hit.collider->gameObject().tag(), "engel");
        EXPECT_NEAR(glm::dot(hit.point, d), 99.4f, 1.0f) << d.x << "," << d.z;
    }
    int cones = 0;
    for (GameObject* o : world.FindAllWithTag("engel")) cones += o->name() == "cone";
    EXPECT_GE(cones, 30);
    DrawPlan view = Plan(start + Vec3(0, 22, -30), start + Vec3(0, 0, 55));
    std::printf("drift overview: %zu batches, %zu triangles\n", view.opaque.size() + view.transparent.size(), Triangles(view));
    EXPECT_LT(view.opaque.size() + view.transparent.size(), 60u);
    EXPECT_LT(Triangles(view), 120000u);
}

TEST_F(MapTest, PlayerCarDrivesDownTheAvenueFromTheFirstSpawn) {
    std::array<SpawnPoint, 4> spawns = BuildTown(world);
    GameObject* car = MakePlayerCar(world, spawns[0].position + Vec3(0, 0.6f, 0), 0);
    auto* controller = car->GetComponent<VehicleController>();
    Seconds(1.0);
    controller->throttleInput = 0.6f;
    Seconds(4.0);
    Vec3 p = car->transform().position();
    EXPECT_GT(p.z - spawns[0].position.z, 15.0f);
    EXPECT_NEAR(p.x, spawns[0].position.x, 3.0f);  // straight down the street, nothing in the way
    EXPECT_GT(p.y, 0.2f);
    EXPECT_LT(p.y, 0.9f);
    for (const Wheel& w : controller->wheels) {
        EXPECT_TRUE(w.grounded);
        EXPECT_EQ(w.groundKind, GroundKind::Asphalt);
    }
}

TEST_F(MapTest, TownHedgeStopsAFlatOutCarOnEverySide) {
    // From open grass 150 m short of each side, flat out at it for 20 s (far more than it takes).
    struct Row {
        const char* side;
        Vec3 start;
        float heading;
        float along;  // the hedge's inner face along the travel axis
    };
    const Row rows[] = {
        {"west", {-90, 0, 0}, -90, -238.5f},
        {"east", {710, 0, -60}, 90, 858.5f},
        {"south", {100, 0, 30}, 180, -118.5f},
        {"north", {100, 0, 370}, 0, 518.5f},
    };
    BuildTown(world);
    for (const Row& r : rows) {
        GameObject* car = MakePlayerCar(world, r.start + Vec3(0, 0.6f, 0), r.heading);
        auto* c = car->GetComponent<VehicleController>();
        Seconds(0.5);
        c->throttleInput = 1;
        Seconds(20);
        Vec3 p = car->transform().position();
        const bool alongX = r.heading == 90 || r.heading == -90;
        float reached = alongX ? p.x : p.z;
        EXPECT_LT(std::fabs(reached - r.along), 3.0f) << r.side << " side: stopped at " << reached;
        EXPECT_GT(p.y, 0.2f) << r.side;
        EXPECT_LT(std::fabs(c->speed()), 1.0f) << r.side << ": pressed against the hedge";
        car->SetActive(false);
        Destroy(car);
        Frames(1);
    }
}

TEST_F(MapTest, TownTreesAndLampsAreSolidFromTrunkToCrown) {
    BuildTown(world);
    Frames(1);
    // The first street tree on the east edge of the first block stands at (-17.6, 52), between
    // the buildings' line at x = -20 and the avenue: the ray meets its trunk low and its crown
    // high. The first lamp post of that block stands at (-69, 46.6).
    struct Row {
        const char* what;
        Vec3 from;
        float reach;  // the prop's near side
    };
    const Row rows[] = {
        {"trunk", {-19.6f, 1.0f, 52}, 1.82f},
        {"crown", {-19.6f, 2.2f, 52}, 0.65f},
        {"lamp post", {-71, 4.0f, 46.6f}, 1.91f},
    };
    for (const Row& r : rows) {
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(r.from, {1, 0, 0}, 4, hit)) << r.what;
        EXPECT_EQ(hit.collider->gameObject().tag(), "engel") << r.what;
        EXPECT_NEAR(hit.distance, r.reach, 0.2f) << r.what;
    }
    // A few colliders for all of them, not one each.
    int solids = 0;
    for (GameObject* o : world.FindAllWithTag("engel")) solids += o->name() == "solids";
    EXPECT_GT(solids, 20);
    EXPECT_LT(solids, 40);
}

TEST(TownFile, TheShippedTownLoadsAndFaultsAreNamed) {
    std::string error;
    auto town = ParseTown(TextResources::Load("maps/FreeMap").value_or(""), &error);
    ASSERT_TRUE(town) << error;
    EXPECT_EQ(town->avenues.size(), 8u);
    EXPECT_EQ(town->streets.size(), 5u);
    EXPECT_EQ(TownTrafficPlan(*town).avenues.size(), 7u) << "the quiet avenue carries no traffic";
    struct Case {
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {"{", "not a JSON object"},
        {R"({"avenues": [0, 30]})", "town.avenues must run in order with blocks between them"},
        {R"({"streets": "north"})", "town.streets is not a list"},
        {R"({"roadWidth": 60})", "town.roadWidth = 60 is out of range"},
        {R"({"ramps": [{"at": [1, 2], "size": [6, 1, 6]}]})", "town.ramps.at is not three numbers"},
        {R"({"spawns": [{"at": [0, 0, 0]}]})", "town.spawns must list four points"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ParseTown(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << ": " << error;
    }
}
