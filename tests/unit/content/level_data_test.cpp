/*
 * These tests cover how level files are read and whether the shipped parking levels differ enough
 * from each other. Texts go directly to ParseParkingLevel to check the values read and the faults
 * named, while the loaders are checked by pointing TextResources at a temporary folder and
 * searching the captured log. For variety, LayoutOf boils a level down to a string for its route
 * and bay plus a set of occupied grid cells, and SameLayout compares two of these. The resource
 * root and the captured log are shared by the whole process, so tests that change the root put it
 * back and clear the log before each load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../store/temp_folder.h"
#include "content/city_levels.h"
#include "content/course_levels.h"
#include "content/level_data.h"
#include "platform/core/math.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

using namespace vd;

namespace {
// Holds one or more entries of every list the tests read back, with optional keys such as color,
// shape and reverse set on some entries and left out on others.
const char* kGood = R"({
  "kind": "parking", "time": 60, "reward": 250,
  "start": {"x": 0, "z": -10, "heading": 0},
  "finish": {"x": 3, "z": 12, "heading": 90, "width": 2.6, "length": 5.2},
  "obstacles": [{"type": "cone", "x": 1, "z": 2}, {"type": "car", "x": 6, "z": 12, "heading": 90, "color": 3, "shape": 3},
                {"type": "wall", "x": 0, "z": 20, "length": 12, "height": 1.2}],
  "pins": [{"x": 0, "z": 5}],
  "signs": [{"type": "sag", "x": 0, "z": 8}],
  "marks": [{"type": "bay", "x": 9, "z": 12, "heading": 90, "width": 2.7, "length": 5.4}, {"type": "arrow", "x": 0, "z": 4}],
  "route": [{"x": 0, "z": 8}, {"x": 3, "z": 12, "reverse": true}]
})";
}  // namespace

TEST(LevelData, AGoodFileReadsWhole) {
    std::string error;
    auto level = ParseParkingLevel(kGood, &error);
    ASSERT_TRUE(level) << error;
    EXPECT_FLOAT_EQ(level->time, 60);
    EXPECT_EQ(level->reward, 250);
    EXPECT_FLOAT_EQ(level->finish.heading, 90);
    EXPECT_FLOAT_EQ(level->bayWidth, 2.6f);
    ASSERT_EQ(level->obstacles.size(), 3u);
    EXPECT_EQ(level->obstacles[1].type, "car");
    EXPECT_EQ(level->obstacles[1].color, 3);
    EXPECT_EQ(level->obstacles[1].shape, 3);
    ASSERT_EQ(level->marks.size(), 2u);
    EXPECT_FLOAT_EQ(level->marks[0].width, 2.7f);
    EXPECT_EQ(level->marks[1].type, "arrow");
    EXPECT_FLOAT_EQ(level->obstacles[2].length, 12);
    ASSERT_EQ(level->route.size(), 2u);
    EXPECT_TRUE(level->route[1].reverse);
    // The number is padded to two digits and the path carries no file extension.
    EXPECT_EQ(LevelResourcePath("parking", 7), "levels/parking/07");
}

// Rows name just enough of the message to tell one fault from another, often the path of the
// field, such as route[1].reverse. The last row is well-formed JSON padded past the size limit, so
// its size alone must get it refused.
TEST(LevelData, FaultyFilesAreRefusedWithTheirFaultNamed) {
    struct Case { std::string text; std::string fault; };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"kind\": \"parking\",", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"kind": "lap", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}})", "kind must be"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}})", "finish is missing"},
        {R"({"kind": "parking", "finish": {"x":0,"z":0}})", "start is missing"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0}})", "finish needs x and z"},
        {R"({"kind": "parking", "time": -5, "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}})", "level.time"},
        {R"({"kind": "parking", "time": "long", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}})", "not a number"},
        {R"({"kind": "parking", "start": {"x":1e9,"z":0}, "finish": {"x":0,"z":0}})", "start.x"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0},
             "obstacles": [{"type": "dragon", "x": 0, "z": 0}]})", "unknown type \"dragon\""},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "obstacles": {"a": 1}})", "not a list"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "signs": [{"x":0,"z":0}]})", "has no type"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0, "width": 0.2}})", "finish.width"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "route": [5]})", "route[0] is not an object"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0},
             "obstacles": [{"type": "car", "x": 0, "z": 9, "shape": 7}]})", "obstacles[0].shape"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0},
             "marks": [{"type": "graffiti", "x": 0, "z": 0}]})", "marks[0] has an unknown type"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0},
             "route": [{"x":0,"z":0}, {"x":0,"z":1,"reverse":"yes"}]})", "route[1].reverse is not true or false"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "route": [{"x":0,"z":0,"reverse":1}]})",
         "route[0].reverse"},
        {"{\"kind\": \"parking\", \"pad\": \"" + std::string(kMaxLevelBytes, ' ') + "\"}", "larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps the message of an earlier one from satisfying this
        // one.
        std::string error;
        EXPECT_FALSE(ParseParkingLevel(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << "got \"" << error << "\" for " << c.text;
    }
}

TEST(LevelData, HostileFilesDoNotCrash) {
    // At 200000 bytes this stays below the 256 KiB limit, so the size check does not turn it away
    // and the deep nesting itself is what gets tested.
    std::string deep(200000, '[');
    std::string error;
    EXPECT_FALSE(ParseParkingLevel(deep, &error));
    std::string huge = R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "obstacles": [)";
    // A thousand cones come to about 28 KB, well within the size limit, so the refusal has to come
    // from the limit on list entries, as the "more than" check confirms.
    for (int i = 0; i < 1000; ++i) huge += std::string(i ? "," : "") + R"({"type":"cone","x":0,"z":0})";
    huge += "]}";
    EXPECT_FALSE(ParseParkingLevel(huge, &error));
    EXPECT_NE(error.find("more than"), std::string::npos);
    // The explicit length is needed because the text begins with a zero byte; built from the
    // pointer alone, the string would end there and be empty.
    std::string binary("\x00\xff\xfe{\"kind\"", 9);
    EXPECT_FALSE(ParseParkingLevel(binary, &error));
}

TEST(LevelData, EveryShippedParkingLevelChecksOut) {
    for (int n = 1; n <= 40; ++n) {
        auto level = LoadParkingLevel(n);
        ASSERT_TRUE(level) << "level " << n;
        EXPECT_EQ(level->number, n);
        EXPECT_FALSE(level->route.empty()) << "level " << n << " carries no route for the level check";
        EXPECT_GE(level->obstacles.size(), 20u) << "level " << n << " is a course, not an empty lot";
        EXPECT_LE(level->obstacles.size(), 100u) << "level " << n;
        // The pin stands on the way, never on the car at the start nor in the bay, and on a
        // stretch driven forwards, so the chase camera never looks at the car through it.
        for (const PlacedItem& pin : level->pins) {
            EXPECT_GT(std::hypot(pin.x - level->start.x, pin.z - level->start.z), 6.0f) << "level " << n;
            EXPECT_GT(std::hypot(pin.x - level->finish.x, pin.z - level->finish.z), 6.0f) << "level " << n;
            const RoutePoint* nearest = nullptr;
            for (const RoutePoint& p : level->route) {
                // The strict comparison keeps the earlier of two points equally near. The pin is
                // judged by the reverse flag of this one point.
                if (!nearest || std::hypot(p.x - pin.x, p.z - pin.z) < std::hypot(nearest->x - pin.x, nearest->z - pin.z)) nearest = &p;
            }
            ASSERT_TRUE(nearest);
            EXPECT_FALSE(nearest->reverse) << "level " << n << ": the pin is on a reversing stretch";
        }
        if (n > 1) {
            auto prev = LoadParkingLevel(n - 1);
            // prev can be read without a check of its own: the loop's previous pass has already
            // asserted that level n - 1 loads. Equal rewards fail as well.
            EXPECT_GT(level->reward, prev->reward) << "rewards grow with the levels";
        }
    }
    // Both neighbours of the valid range 1 to 40 are tried.
    EXPECT_FALSE(LoadParkingLevel(41));
    EXPECT_FALSE(LoadParkingLevel(0));
}

namespace {

// What makes a course: the way through it, as the manoeuvres a driver makes (each direction of
// travel and, along it, every quarter turn and every bend of an S or a slalom) and how the bay is
// framed, plus where its objects stand on a 6 m grid round the start. Two levels whose ways
// match, or whose objects mostly stand in the same places, share a layout however their
// distances differ. tools/make_parking_levels.py draws again any course whose way it has used.
struct Layout {
    // One " F:" or " R:" for each stretch in one direction, followed by its bends and, at the very
    // end, the bay's frame. Capital letters stand for quarter turns and small ones for slighter
    // bends.
    std::string way;
    // Grid cells as x and z indices relative to the start, so moving a whole level does not change
    // them. Several objects in one cell count once.
    std::set<std::pair<int, int>> cells;
};

// Walks the route step by step, adding up turns to the same side in bend until flush writes them
// out as letters. The obstacles are then gone through twice, once for cars near the bay and once
// for the occupied cells.
Layout LayoutOf(const ParkingLevel& level) {
    Layout out;
    float bend = 0;  // degrees of the bend being driven, + to the right
    // Bends under 18 degrees leave no letter, those from 18 up to 60 leave a small one, and larger
    // ones leave a capital for each quarter turn after rounding. So 40 to the right gives r, 76
    // gives R and 180 gives RR.
    auto flush = [&] {
        float a = std::fabs(bend);
        if (a >= 60) out.way += std::string(static_cast<std::size_t>(std::lround(a / 90.0f)), bend > 0 ? 'R' : 'L');
        else if (a >= 18) out.way += bend > 0 ? 'r' : 'l';
        bend = 0;
    };
    bool reverse = false;
    Vec2 dir{0, 0};
    for (std::size_t i = 0; i + 1 < level.route.size(); ++i) {
        const RoutePoint& p = level.route[i];
        const RoutePoint& q = level.route[i + 1];
        // The flag of the step's end point tells how the step is driven. The test for i == 0 makes
        // sure the string opens with a direction even when the route starts forwards, which equals
        // the initial value of reverse.
        if (i == 0 || q.reverse != reverse) {
            // The bend still being added up belongs to the stretch that ends here, so it must be
            // written before the new direction mark.
            flush();
            reverse = q.reverse;
            out.way += reverse ? " R:" : " F:";
            // A zero dir means there is no earlier step to compare with, so the first step of a
            // stretch yields no turn.
            dir = {0, 0};
        }
        Vec2 step = Vec2(q.x, q.z) - Vec2(p.x, p.z);
        // Very short steps have no dependable direction, and one of zero length could not be
        // normalized. dir is left as it was, so the next step is compared with the last one that
        // counted.
        if (glm::length(step) < 0.3f) continue;
        // When reversing, the car points away from its travel. Flipping the step makes the turns
        // follow the car's heading in both directions.
        Vec2 d = glm::normalize(step) * (reverse ? -1.0f : 1.0f);
        if (glm::length(dir) > 0) {
            // Cross and dot product give the signed angle between the two headings, negated so
            // that right is positive. From (0, 1) to (1, 0) the cross product is -1 and the dot
            // product 0, which gives -90 and, negated, +90.
            float turn = -glm::degrees(std::atan2(dir.x * d.y - dir.y * d.x, glm::dot(dir, d)));
            // A straight step or a turn to the other side closes the current bend. This is what
            // makes an S come out as two letters, where plain adding would cancel it to nothing.
            if (std::fabs(turn) < 0.5f || (bend != 0 && (turn > 0) != (bend > 0))) flush();
            if (std::fabs(turn) >= 0.5f) bend += turn;
        }
        dir = d;
    }
    flush();
    // How the bay is framed: parked cars ahead and behind it (a parallel gap), beside it (a row),
    // or none (the end of a lane).
    const char* frame = " box";
    float h = glm::radians(level.finish.heading);
    // Unit vectors along and across the bay. Heading 0 gives (0, 1) and (1, 0); the sign of across
    // does not matter, since only absolute distances are used below.
    Vec2 along{std::sin(h), std::cos(h)}, across{along.y, -along.x};
    for (const PlacedItem& o : level.obstacles) {
        if (o.type != "car") continue;
        Vec2 d = Vec2(o.x - level.finish.x, o.z - level.finish.z);
        float a = std::fabs(glm::dot(d, along)), c = std::fabs(glm::dot(d, across));
        // A parallel gap outranks a row: it replaces either of the other frames, while a row is
        // set only over " box". The order of the obstacles therefore cannot change the result. The
        // comparison goes through std::string so that it compares text and not pointers.
        if (c < 1.2f && a < 9) frame = " parallel";
        else if (a < 1.5f && c < 9 && std::string(frame) == " box") frame = " row";
    }
    out.way += frame;
    for (const PlacedItem& o : level.obstacles) {
        // floor keeps the cells on both sides of the start apart. An object at -2 falls in cell
        // -1, while a plain cast to int would put it in cell 0 together with one at +2.
        out.cells.insert({static_cast<int>(std::floor((o.x - level.start.x) / 6)), static_cast<int>(std::floor((o.z - level.start.z) / 6))});
    }
    return out;
}

// Equal ways are enough by themselves. Otherwise the shared cells must exceed 70 % of all distinct
// cells of both levels, counted in integers: two levels of 10 cells sharing 9 have 11 in all, and
// 90 > 77 makes them alike, while sharing 8 gives 80 against 84 and does not. With no cells on
// either side, only the way decides.
bool SameLayout(const Layout& a, const Layout& b) {
    if (a.way == b.way) return true;
    std::size_t shared = 0;
    for (const auto& c : a.cells) shared += b.cells.count(c);
    std::size_t all = a.cells.size() + b.cells.size() - shared;
    return all > 0 && shared * 10 > all * 7;
}

// A function that returns a value cannot use a fatal assertion, so a bad text is recorded as a
// failure and an empty level is handed back.
ParkingLevel Fixture(const char* json) {
    std::string error;
    auto level = ParseParkingLevel(json, &error);
    EXPECT_TRUE(level) << error;
    return level ? *level : ParkingLevel{};
}

}  // namespace

TEST(LevelData, TheLayoutSignatureTellsNearCopiesFromOtherCourses) {
    // A bay straight ahead, then the same bay 5 m further and a touch narrower: a near-copy.
    ParkingLevel a = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":18},
        "obstacles": [{"type":"cone","x":-2,"z":16}, {"type":"cone","x":2,"z":16}],
        "route": [{"x":0,"z":10}, {"x":0,"z":18}]})");
    ParkingLevel b = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":23},
        "obstacles": [{"type":"cone","x":-1.9,"z":21}, {"type":"cone","x":1.9,"z":21}],
        "route": [{"x":0,"z":10}, {"x":0,"z":23}]})");
    // A right turn into a bay, then a reversing leg.
    ParkingLevel c = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":12,"z":9},
        "obstacles": [{"type":"cone","x":30,"z":30}],
        "route": [{"x":0,"z":4}, {"x":0.6,"z":6.4}, {"x":2,"z":8}, {"x":4,"z":9}, {"x":9,"z":9},
                  {"x":12,"z":9, "reverse": true}, {"x":14,"z":9, "reverse": true}]})");
    // The way alone decides here, being " F: box" for both. The cones fall in different rows of
    // the grid, 16 / 6 in row 2 and 21 / 6 in row 3, so no cell is shared.
    EXPECT_TRUE(SameLayout(LayoutOf(a), LayoutOf(b)));
    EXPECT_FALSE(SameLayout(LayoutOf(a), LayoutOf(c)));
    // The forward steps turn by about 27, 22 and 27 degrees, all to the right, which adds up to 76
    // and rounds to one R. The reversing steps run straight, and no car stands near the bay, so
    // the frame stays " box".
    EXPECT_EQ(LayoutOf(c).way, " F:R R: box");
}

// Each level is loaded and reduced once, then every pair is compared once, 780 for 40 levels.
// Index 0 holds level 1, hence the + 1 in the message.
TEST(LevelData, NoTwoParkingLevelsShareALayout) {
    std::vector<Layout> layouts;
    for (int n = 1; n <= 40; ++n) {
        auto level = LoadParkingLevel(n);
        ASSERT_TRUE(level) << "level " << n;
        layouts.push_back(LayoutOf(*level));
    }
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        for (std::size_t j = i + 1; j < layouts.size(); ++j) {
            EXPECT_FALSE(SameLayout(layouts[i], layouts[j]))
                << "levels " << i + 1 << " and " << j + 1 << " share a layout:" << layouts[i].way << " /" << layouts[j].way;
        }
    }
}

// An oversized level file is refused with its name in the log; the largest is never read whole.
TEST(LevelData, OversizedFilesAreRefusedByName) {
    struct Case { std::size_t bytes; const char* fault; };
    // Each size is one byte over a limit. The first passes the 4 MiB limit of the text reader and
    // is caught by the level limit; the second already exceeds the reader's own.
    const Case cases[] = {{kMaxLevelBytes + 1, "larger than 256 KiB"}, {TextResources::kMaxBytes + 1, "larger than 4 MiB"}};
    const std::string oldRoot = TextResources::root();
    for (const Case& c : cases) {
        vd::test::TempFolder dir;
        std::filesystem::create_directories(dir / "levels/parking");
        // The temporary stream is closed at the end of the statement, so the whole file is on disk
        // before the load.
        std::ofstream(dir / "levels/parking/01.json") << std::string(c.bytes, ' ');
        TextResources::SetRoot(dir.path());
        // Lines logged for an earlier case must not count for this one.
        Log::ClearCaptured();
        EXPECT_FALSE(LoadParkingLevel(1));
        bool named = false;
        // File name and fault have to stand in the same log line; found in two separate lines they
        // do not count.
        for (const std::string& line : Log::Captured()) named |= line.find("01.json") != std::string::npos && line.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << c.fault;
    }
    // Other tests load shipped levels through this root. The loop uses only EXPECT checks, which
    // do not return early, so a failed case still gets here.
    TextResources::SetRoot(oldRoot);
}

// Every kind of level comes in through the same reader: a file too large, torn, of another
// kind or out of the range of levels is refused with the file's name and its fault in the log.
TEST(LevelData, EveryKindOfLevelIsReadThroughTheSameChecks) {
    struct Case {
        const char* mode;
        std::string text;
        int number;
        const char* fault;
    };
    const std::string big = std::string(kMaxLevelBytes + 1, ' ');
    // The oversized text goes through two loaders. In the last row the number itself is at fault,
    // and the message must say so, not merely that a file could not be read.
    const Case cases[] = {
        {"parking", big, 1, "larger than 256 KiB"},
        {"lap", big, 1, "larger than 256 KiB"},
        {"ramp", "{\"kind\": \"ramp\",", 2, "not valid JSON"},
        {"career", R"({"kind": "lap"})", 1, "kind must be \"career\""},
        {"checkpoint", R"({"kind": "checkpoint"})", 41, "there is no such level"},
    };
    const std::string oldRoot = TextResources::root();
    for (const Case& c : cases) {
        vd::test::TempFolder dir;
        const std::string folder = dir / ("levels/" + std::string(c.mode));
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/01.json") << c.text;
        // The text is written under both numbers because the ramp case asks for level 2 and the
        // others with a file ask for level 1.
        std::ofstream(folder + "/02.json") << c.text;
        TextResources::SetRoot(dir.path());
        Log::ClearCaptured();
        const std::string mode = c.mode;
        // The three loaders return different optional types, so each result is reduced to a bool
        // before the branches can share one expression.
        bool loaded = mode == "parking"                      ? LoadParkingLevel(c.number).has_value()
                      : mode == "lap" || mode == "ramp"      ? LoadCourseLevel(mode, c.number).has_value()
                                                             : LoadCityLevel(mode, c.number, CityPlan{}).has_value();
        EXPECT_FALSE(loaded) << c.mode;
        bool named = false;
        for (const std::string& line : Log::Captured()) {
            // The path from LevelResourcePath has no extension, so it matches whether or not the
            // logged name goes on with one.
            named |= line.find(LevelResourcePath(c.mode, c.number)) != std::string::npos && line.find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.mode << ": " << c.fault;
    }
    TextResources::SetRoot(oldRoot);
}
