/*
 * Checks how city plans, routes and level files are read, first with small hand-made inputs and
 * then with the shipped levels. A plan gives the avenues and streets, a route is a list of
 * junctions on that plan turned into a driving line, and a level names a map and a route on it.
 * The refusal tests look for a piece of the error text, so rewording a message in the parser can
 * break them. The last test needs the shipped data, loading each plan before the levels that lie
 * on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/city_levels.h"
#include "content/city_plan.h"
#include "progress/city_map_mode.h"

using namespace vd;

namespace {

// Each road is a position and a width: avenues are placed along X, streets along Z. Avenue 1 is
// centred on x = 100 and 13 wide, so its kerbs are at 93.5 and 106.5; the route tests work from
// these numbers.
CityPlan Grid() {
    CityPlan p;
    p.name = "Free_1";
    p.avenues = {{0, 11}, {100, 13}, {200, 11}};
    p.streets = {{0, 11}, {100, 15}, {200, 11}};
    return p;
}

// A text that is wrongly accepted fails here without stopping the test, and the caller still
// compares whatever error came back.
std::string Error(std::string_view json, std::string_view mode) {
    std::string error;
    EXPECT_FALSE(ParseCityLevel(json, mode, &error)) << json;
    return error;
}

}  // namespace

TEST(CityPlan, AFaultyPlanIsRefusedWithItsFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each row has one fault and is otherwise a usable plan, so the message can be traced to it.
    // Roads at 0 and 30 leave a block shorter than 40 m, and 1e40 is a valid JSON number but too
    // large for a float.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"avenues": [{"at": 0}], "streets": [{"at": 0}, {"at": 80}]})", "avenues must list 2 to 12 roads"},
        {R"({"avenues": [{"at": 0}, {"at": 30}], "streets": [{"at": 0}, {"at": 80}]})", "blocks of 40 m"},
        {R"({"avenues": [{"at": 80}, {"at": 0}], "streets": [{"at": 0}, {"at": 80}]})", "in order"},
        {R"({"avenues": [{"at": 0, "width": 11, "parked": true}, {"at": 80}], "streets": [{"at": 0}, {"at": 80}]})",
         "parked rows"},
        {R"({"avenues": [{"at": 0, "width": 3}, {"at": 80}], "streets": [{"at": 0}, {"at": 80}]})", "out of range"},
        {R"({"avenues": [{"at": "x"}, {"at": 80}], "streets": [{"at": 0}, {"at": 80}]})", "needs a number"},
        {R"({"avenues": [{"at": 1e40}, {"at": 80}], "streets": [{"at": 0}, {"at": 80}]})", "out of range"},
        {R"({"seed": -3, "avenues": [{"at": 0}, {"at": 80}], "streets": [{"at": 0}, {"at": 80}]})", "seed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCityPlan(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(CityRoute, DrivesOnTheRightWithItsJunctionsInOrder) {
    // North up avenue 1 through (1, 1), right at (1, 2), along street 2 to the east.
    std::string error;
    // Nodes are {avenue, street} pairs. The two 0.5s are fractions of the first and last blocks:
    // the route starts at z = 50, between streets 0 and 1, and ends at x = 150, between avenues 1
    // and 2.
    auto r = BuildCityRoute(Grid(), {{1, 0}, {1, 2}, {2, 2}}, 0.5f, 0.5f, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_NEAR(r->PointAt(0).x, 100 + kLaneOffset, 1e-3f) << "northbound keeps right, to +X";
    EXPECT_NEAR(r->PointAt(0).z, 50, 1e-3f) << "half way along the first block";
    EXPECT_NEAR(r->points.back().z, 200 - kLaneOffset, 1e-3f) << "eastbound keeps right, to -Z";
    EXPECT_NEAR(r->points.back().x, 150, 1e-3f);
    // (1, 1) counts although the node list skips it, because the road passes through it; the start
    // and end nodes do not count.
    ASSERT_EQ(r->junctions.size(), 2u);
    EXPECT_EQ(r->junctions[0].turn, Turn::Straight);
    EXPECT_EQ(r->junctions[0].street, 1);
    EXPECT_EQ(r->junctions[1].turn, Turn::Right);
    EXPECT_LT(r->junctions[0].s, r->junctions[1].s);
    // The stop line of the wide street lies before its kerb, on the lane.
    EXPECT_NEAR(r->PointAt(r->junctions[0].s).z, 100 - 7.5f - kStopLineBack, 0.05f);
    // The turn keeps inside the junction's corner: never nearer the kerb corner than 1.5 m.
    for (float s = 0; s < r->length(); s += 0.25f) {
        Vec3 p = r->PointAt(s);
        // The inner corner of the right turn: avenue 1's east kerb at 100 + 6.5 and street 2's
        // south kerb at 200 - 5.5.
        EXPECT_GT(glm::distance(Vec2(p.x, p.z), Vec2(106.5f, 194.5f)), 1.5f) << s;
    }
    // A left turn from the same approach.
    auto left = BuildCityRoute(Grid(), {{1, 0}, {1, 2}, {0, 2}}, 0.5f, 0.5f, &error);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->junctions.back().turn, Turn::Left);
    EXPECT_NEAR(left->points.back().z, 200 + kLaneOffset, 1e-3f) << "westbound keeps right, to +Z";
}

TEST(CityRoute, ARouteThatCannotBeDrivenIsRefused) {
    struct Case {
        std::vector<std::pair<int, int>> nodes;
        const char* fault;
    };
    // A leg may skip junctions but must stay on one road, and {0, 0} to {1, 1} changes both
    // numbers. The grid has streets 0 to 2, so street 3 is off the map, as is avenue -1.
    const Case cases[] = {
        {{{0, 0}}, "two nodes"},
        {{{0, 0}, {1, 1}}, "neighbours along one road"},
        {{{0, 0}, {0, 2}, {0, 1}}, "turn back"},
        {{{0, 0}, {0, 3}}, "not on the map"},
        {{{-1, 0}, {0, 0}}, "not on the map"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BuildCityRoute(Grid(), c.nodes, 0.5f, 0.5f, &error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(CityLevels, AFaultyLevelFileIsRefusedWithItsFault) {
    struct Case {
        const char* json;
        const char* mode;
        const char* fault;
    };
    // The mode is what the caller asked for and must match the file's kind, as the second row
    // shows. Where a list is at fault the row stays small: 2.5 lies beyond a route of one block,
    // 0.9 before 0.5 runs backwards, and two pickups are too few.
    const Case cases[] = {
        {"not json", "career", "not valid JSON"},
        {R"({"kind": "career", "route": [[0, 0], [0, 1]]})", "checkpoint", "kind must be"},
        {R"({"kind": "career", "route": [[0, 0]]})", "career", "2 to 40 junctions"},
        {R"({"kind": "career", "route": [[0, "a"], [0, 1]]})", "career", "[avenue, street]"},
        {R"({"kind": "career", "traffic": 500, "route": [[0, 0], [0, 1]]})", "career", "traffic"},
        {R"({"kind": "career", "reward": -5, "route": [[0, 0], [0, 1]]})", "career", "reward"},
        {R"({"kind": "career", "traffic": 1e30, "route": [[0, 0], [0, 1]]})", "career", "traffic"},
        {R"({"kind": "career", "startAt": 4, "route": [[0, 0], [0, 1]]})", "career", "startAt"},
        {R"({"kind": "checkpoint", "route": [[0, 0], [0, 1]]})", "checkpoint", "needs checkpoints"},
        {R"({"kind": "checkpoint", "time": 3, "checkpoints": [1], "route": [[0, 0], [0, 1]]})", "checkpoint", "time"},
        {R"({"kind": "checkpoint", "checkpoints": [0.5, 2.5], "route": [[0, 0], [0, 1]]})", "checkpoint", "along the route"},
        {R"({"kind": "checkpoint", "checkpoints": [0.9, 0.5], "route": [[0, 0], [0, 1]]})", "checkpoint", "route order"},
        {R"({"kind": "checkpoint", "checkpoints": [1], "pickups": [0.1, 0.2], "route": [[0, 0], [0, 1]]})", "checkpoint",
         "four positions"},
        {R"({"kind": "career", "map": 5, "route": [[0, 0], [0, 1]]})", "career", "wrong type"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Error(c.json, c.mode).find(c.fault), std::string::npos) << c.json;
    }
}

TEST(CityLevels, EveryShippedLevelLoadsOnItsMapDistinctAndTheyClimb) {
    for (const char* mode : {"career", "checkpoint"}) {
        SCOPED_TRACE(mode);
        // Made afresh for each mode, so a route may be used once in career and once in checkpoint.
        std::set<std::vector<std::pair<int, int>>> routes;
        float firstTen = 0, lastTen = 0;
        int previousTraffic = 0;
        for (int n = 1; n <= 40; ++n) {
            // CityMapFor counts levels from 0 while LoadCityLevel counts from 1, so level 1 asks
            // for map index 0.
            const char* map = CityMapFor(n - 1);
            auto plan = LoadCityPlan(map);
            ASSERT_TRUE(plan) << map;
            auto level = LoadCityLevel(mode, n, *plan);
            ASSERT_TRUE(level) << n;
            EXPECT_EQ(level->map, map) << n;
            auto route = RouteOfLevel(*level, *plan);
            ASSERT_TRUE(route) << n;
            // insert reports false in second when the same junction list is already in the set.
            EXPECT_TRUE(routes.insert(level->route).second) << "level " << n << " repeats a route";
            // Traffic may stay level from one level to the next but must never drop.
            EXPECT_GE(level->traffic, previousTraffic) << n;
            previousTraffic = level->traffic;
            if (n <= 10) firstTen += route->length();
            if (n > 30) lastTen += route->length();
        }
        // Compares the summed route lengths of levels 31 to 40 with those of 1 to 10: if the first
        // ten came to 5000 m, the last ten would need more than 7500 m.
        EXPECT_GT(lastTen, 1.5f * firstTen) << "the last levels drive much further";
    }
}
