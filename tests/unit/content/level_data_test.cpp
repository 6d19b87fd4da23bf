#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "content/level_data.h"
#include "../store/temp_folder.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

using namespace vd;

namespace {
const char* kGood = R"({
  "kind": "parking", "time": 60, "reward": 250,
  "start": {"x": 0, "z": -10, "heading": 0},
  "finish": {"x": 3, "z": 12, "heading": 90, "width": 2.6, "length": 5.2},
  "obstacles": [{"type": "cone", "x": 1, "z": 2}, {"type": "car", "x": 6, "z": 12, "heading": 90, "color": 3},
                {"type": "wall", "x": 0, "z": 20, "length": 12, "height": 1.2}],
  "pins": [{"x": 0, "z": 5}],
  "signs": [{"type": "sag", "x": 0, "z": 8}],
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
    EXPECT_FLOAT_EQ(level->obstacles[2].length, 12);
    ASSERT_EQ(level->route.size(), 2u);
    EXPECT_TRUE(level->route[1].reverse);
    EXPECT_EQ(LevelResourcePath("parking", 7), "levels/parking/07");
}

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
             "route": [{"x":0,"z":0}, {"x":0,"z":1,"reverse":"yes"}]})", "route[1].reverse is not true or false"},
        {R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "route": [{"x":0,"z":0,"reverse":1}]})",
         "route[0].reverse"},
        {"{\"kind\": \"parking\", \"pad\": \"" + std::string(kMaxLevelBytes, ' ') + "\"}", "larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseParkingLevel(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << "got \"" << error << "\" for " << c.text;
    }
}

TEST(LevelData, HostileFilesDoNotCrash) {
    std::string deep(200000, '[');
    std::string error;
    EXPECT_FALSE(ParseParkingLevel(deep, &error));
    std::string huge = R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":0}, "obstacles": [)";
    for (int i = 0; i < 1000; ++i) huge += std::string(i ? "," : "") + R"({"type":"cone","x":0,"z":0})";
    huge += "]}";
    EXPECT_FALSE(ParseParkingLevel(huge, &error));
    EXPECT_NE(error.find("more than"), std::string::npos);
    std::string binary("\x00\xff\xfe{\"kind\"", 9);
    EXPECT_FALSE(ParseParkingLevel(binary, &error));
}

TEST(LevelData, EveryShippedParkingLevelChecksOut) {
    for (int n = 1; n <= 40; ++n) {
        auto level = LoadParkingLevel(n);
        ASSERT_TRUE(level) << "level " << n;
        EXPECT_EQ(level->number, n);
        EXPECT_FALSE(level->route.empty()) << "level " << n << " carries no route for the level check";
        if (n > 1) {
            auto prev = LoadParkingLevel(n - 1);
            EXPECT_GT(level->reward, prev->reward) << "rewards grow with the levels";
        }
    }
    EXPECT_FALSE(LoadParkingLevel(41));
    EXPECT_FALSE(LoadParkingLevel(0));
}

// An oversized level file is refused with its name in the log; the largest is never read whole.
TEST(LevelData, OversizedFilesAreRefusedByName) {
    struct Case { std::size_t bytes; const char* fault; };
    const Case cases[] = {{kMaxLevelBytes + 1, "larger than 256 KiB"}, {TextResources::kMaxBytes + 1, "larger than 4 MiB"}};
    const std::string oldRoot = TextResources::root();
    for (const Case& c : cases) {
        vd::test::TempFolder dir;
        std::filesystem::create_directories(dir / "levels/parking");
        std::ofstream(dir / "levels/parking/01.json") << std::string(c.bytes, ' ');
        TextResources::SetRoot(dir.path());
        Log::ClearCaptured();
        EXPECT_FALSE(LoadParkingLevel(1));
        bool named = false;
        for (const std::string& line : Log::Captured()) named |= line.find("01.json") != std::string::npos && line.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << c.fault;
    }
    TextResources::SetRoot(oldRoot);
}
