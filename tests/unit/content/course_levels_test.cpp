/*
 * These tests put ParseCourseLevel, LoadCourseLevel and InfieldFailZones through their paces.
 * Small JSON texts go straight to the parser, first two well-formed ones whose fields are read
 * back, then a table of faulty ones that must each fail with a given message. After that the
 * shipped lap and ramp levels are loaded by kind and number. The last test takes each shipped lap
 * circuit, asks for its infield boxes and measures them against the circuit's own centre line, so
 * it needs no stored expected boxes.
 */
#include <gtest/gtest.h>

#include "content/course_levels.h"

using namespace vd;

namespace {

// The second route point leaves out its speed on purpose, as the test below checks the value
// filled in for it. Four centre points are one more than the least the parser accepts.
const char* kLap = R"({"kind": "lap", "time": 60, "reward": 300, "width": 10, "runoff": 3,
  "start": {"x": 0, "z": 3, "heading": 0}, "finish": {"x": 0, "z": 0, "sx": 16, "sz": 1.2},
  "halfway": {"x": 0, "z": 100, "heading": 180},
  "centre": [[0, 0], [40, 50], [0, 100], [-40, 50]],
  "fails": [{"type": "gravel", "x": 30, "z": 0, "sx": 7, "sz": 6}],
  "route": [{"x": 0, "z": 0, "speed": 12}, {"x": 40, "z": 50}]})";

// Only the second route point sets hold, so one text shows both the value read and the value used
// when the key is absent. It also serves as a well-formed file of the wrong kind in the fault
// table.
const char* kRamp = R"({"kind": "ramp", "reward": 200,
  "start": {"x": 0, "y": 4, "z": 4}, "finish": {"x": 0, "y": 4, "z": 180},
  "surfaces": [{"type": "ramp", "x": 0, "y": 4.8, "z": 90, "sx": 8, "sy": 0.8, "sz": 9.3, "pitch": -12}],
  "walls": [{"type": "rail", "x": 1.1, "y": 4.5, "z": 178, "sx": 0.3, "sz": 7.5}],
  "route": [{"x": 0, "z": 4, "speed": 14}, {"x": 0, "z": 80, "speed": 14, "hold": true}]})";

}  // namespace

// The error text is streamed into the assertion, so a sample that stops parsing tells why. Sizes
// that guard an index into fails are asserted, not just expected, because the next line reads that
// element.
TEST(CourseLevels, ReadsALapCircuitAndARampCourse) {
    std::string error;
    auto lap = ParseCourseLevel(kLap, "lap", &error);
    ASSERT_TRUE(lap) << error;
    EXPECT_FLOAT_EQ(lap->time, 60);
    EXPECT_EQ(lap->reward, 300);
    EXPECT_EQ(lap->centre.size(), 4u);
    EXPECT_FLOAT_EQ(lap->halfway.euler.y, 180);
    ASSERT_EQ(lap->fails.size(), 1u);
    EXPECT_EQ(lap->fails[0].type, "gravel");
    EXPECT_FLOAT_EQ(lap->route[1].speed, 5) << "a point without a speed gets the default";

    auto ramp = ParseCourseLevel(kRamp, "ramp", &error);
    ASSERT_TRUE(ramp) << error;
    EXPECT_FLOAT_EQ(ramp->surfaces[0].euler.x, -12);
    EXPECT_FLOAT_EQ(ramp->start.position.y, 4);
    EXPECT_FALSE(ramp->route[0].hold);
    EXPECT_TRUE(ramp->route[1].hold);
}

// Each row pairs a text with the kind asked for and a piece of the message it must give. Rows for
// later fields carry valid values for the fields checked before them, so that the intended fault
// is the one reported.
TEST(CourseLevels, AFaultyFileIsRefusedWithItsFirstFault) {
    struct Case {
        std::string json;
        const char* kind;
        const char* fault;
    } cases[] = {
        {"[1, 2]", "lap", "not a JSON object"},
        {"{\"kind\": \"lap\"", "lap", "not valid JSON"},
        {kRamp, "lap", "kind must be \"lap\""},
        {R"({"kind": "ramp", "finish": {"x": 0, "z": 0}})", "ramp", "start is missing"},
        {R"({"kind": "lap", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0}})", "lap", "halfway is missing"},
        {R"({"kind": "lap", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0}, "halfway": {"x": 0, "z": 0},
             "centre": [[0, 0], [1, 1]]})", "lap", "centre needs at least three points"},
        {R"({"kind": "lap", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0}, "halfway": {"x": 0, "z": 0},
             "centre": [[0, 0], [1, "a"], [2, 2]]})", "lap", "centre[1] is not an [x, z] pair"},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0},
             "surfaces": [{"type": "trampoline", "x": 0, "z": 0}]})", "ramp", "surfaces[0] has an unknown type \"trampoline\""},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0},
             "surfaces": [{"type": "deck", "x": 0, "z": 0, "pitch": 95}]})", "ramp", "surfaces[0].pitch = 95 is out of range"},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 1e9}, "finish": {"x": 0, "z": 0}})", "ramp", "start.z = 1e+09 is out of range"},
        {R"({"kind": "ramp", "start": {"x": 0}, "finish": {"x": 0, "z": 0}})", "ramp", "start needs x and z"},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0},
             "route": [{"x": 0, "z": 0, "speed": -3}]})", "ramp", "route[0].speed = -3 is out of range"},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0}, "walls": {}})", "ramp", "walls is not a list"},
        {R"({"kind": "ramp", "start": {"x": 0, "z": 0}, "finish": {"x": 0, "z": 0},
             "route": [{"x": 0, "z": 0, "hold": "yes"}]})", "ramp", "route[0].hold is not true or false"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCourseLevel(c.json, c.kind, &error)) << c.json;
        // The fault is searched for as a substring, so the parser may put more words round it
        // without breaking the row.
        EXPECT_NE(error.find(c.fault), std::string::npos) << "got \"" << error << "\" for " << c.json;
    }
}

TEST(CourseLevels, EveryShippedLevelLoads) {
    for (const char* kind : {"lap", "ramp"}) {
        for (int n = 1; n <= 40; ++n) {
            auto level = LoadCourseLevel(kind, n);
            ASSERT_TRUE(level) << kind << " " << n;
            EXPECT_EQ(level->number, n);
            EXPECT_FALSE(level->route.empty()) << kind << " " << n;
        }
    }
    // Number 41 is one past the last shipped level and must come back empty.
    EXPECT_FALSE(LoadCourseLevel("lap", 41));
}

// The infield's fail zones: no box reaches onto the track or its run-off, and every bit of
// grass a shortcut would cross is under one, on every shipped circuit.
TEST(CourseLevels, TheInfieldIsFailZoneEverywhereOffTheTrackAndNowhereOnIt) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        std::optional<CourseLevel> level = LoadCourseLevel("lap", n);
        ASSERT_TRUE(level);
        const std::vector<CourseBox> boxes = InfieldFailZones(*level);
        ASSERT_FALSE(boxes.empty());
        EXPECT_LT(boxes.size(), 800u) << "a cover this fine would weigh on the physics";
        // Gives the shortest distance from p to the closed centre line. j starts at the last
        // point, so the segment joining the end of the loop to its start is measured too. Clamping
        // t keeps the foot of the perpendicular on the segment: from (0, 0) to (10, 0), the point
        // (12, 3) gives t = 1.2, clamped to 1, and a distance of about 3.6. Neighbouring points
        // must differ, since the squared segment length is the divisor.
        auto toTrack = [&](Vec2 p) {
            float best = 1e30f;
            const auto& c = level->centre;
            for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
                Vec2 a = c[j], ab = c[i] - a;
                float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                best = std::min(best, glm::distance(p, a + ab * t));
            }
            return best;
        };
        // Distances are taken from the centre line, so the track counts by half its width: a width
        // of 10 with a run-off of 3 gives 8.
        const float clear = level->trackWidth * 0.5f + level->runoff;
        // Sizes are full extents, hence the halves, and the y of a Vec2 holds the world's z. The
        // edges count as covered, so boxes that merely touch leave no gap between them.
        auto covered = [&](Vec2 p) {
            for (const CourseBox& b : boxes) {
                if (std::fabs(p.x - b.position.x) <= b.size.x * 0.5f && std::fabs(p.y - b.position.z) <= b.size.z * 0.5f) return true;
            }
            return false;
        };
        for (const CourseBox& b : boxes) {
            for (float dx : {-0.5f, 0.5f}) {
                for (float dz : {-0.5f, 0.5f}) {
                    Vec2 corner{b.position.x + dx * b.size.x, b.position.z + dz * b.size.z};
                    // The small tolerance lets a corner lie exactly on the limit despite float
                    // rounding.
                    EXPECT_GE(toTrack(corner), clear - 1e-3f) << "a box reaches the circuit at " << corner.x << ", " << corner.y;
                }
            }
        }
        // From the loop's middle out towards each of its points: every step on the grass far
        // enough from the edge for the finest box is covered.
        Vec2 middle(0.0f);
        for (Vec2 p : level->centre) middle += p;
        middle /= static_cast<float>(level->centre.size());
        int probed = 0;
        for (std::size_t i = 0; i < level->centre.size(); i += 7) {
            for (float t = 0; t < 1; t += 0.05f) {
                Vec2 p = glm::mix(middle, level->centre[i], t);
                // Boxes of finite size cannot follow the edge exactly, so a strip 5 wide beyond
                // the run-off is not probed. With a limit of 8, only points at least 13 from the
                // centre line must be covered.
                if (toTrack(p) < clear + 5.0f) continue;
                ++probed;
                EXPECT_TRUE(covered(p)) << "grass left open at " << p.x << ", " << p.y;
            }
        }
        // Without this count the test would pass on a circuit where the margin had skipped nearly
        // every probe.
        EXPECT_GT(probed, 50);
    }
}
