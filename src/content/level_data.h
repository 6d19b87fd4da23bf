#pragma once
// Level files: resources/levels/<mode>/NN.json (NN = 01 to 40). A file is read, checked and
// turned into plain data here; the scene side turns the data into objects. A file that cannot
// be read or does not check out yields nothing but a log line naming the file and the fault.
#include <cstddef>
#include "content/checked_json.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct PlacedItem {
    std::string type;   // obstacle: cone, barrier, kerb, wall, car, pillar; sign: ileri, sag, sol;
                        // mark (paint, no collider): bay, arrow
    float x = 0, z = 0;
    float heading = 0;  // degrees about the vertical axis, 0 = facing +Z
    float length = 0;   // barriers, kerbs and walls; 0 = the type's own size
    float height = 0;   // walls; 0 = the type's own height
    float width = 0;    // painted bays
    int color = 0;      // parked cars: an index into the traffic palette
    int shape = 0;      // parked cars: kParkedCarShapes
};

// Parked cars come in four shapes: sedan, hatchback, estate, van (tools/make_parking_levels.py
// builds its courses round the same sizes).
inline constexpr int kParkedCarShapes = 4;

struct RoutePoint {
    float x = 0, z = 0;
    bool reverse = false;  // reached driving backwards
};

struct ParkingLevel {
    int number = 0;            // 1-based, as the selection button shows it
    float time = 90;           // the level time its pins carry
    int reward = 100;          // the coins it pays
    PlacedItem start;          // the car's start pose (type unused)
    PlacedItem finish;         // the bay's centre and heading
    float bayWidth = 2.8f;
    float bayLength = 5.4f;
    std::vector<PlacedItem> obstacles;
    std::vector<PlacedItem> pins;
    std::vector<PlacedItem> signs;
    std::vector<PlacedItem> marks;  // the paint round the course: the other bays, arrows
    std::vector<RoutePoint> route;  // the way the rear axle of a careful driver goes into the bay
};

// Parses and checks one file's text. On a fault, error says what is wrong (first fault only).
std::optional<ParkingLevel> ParseParkingLevel(std::string_view json, std::string* error);

// The resource path of a level: "levels/parking/07".
std::string LevelResourcePath(std::string_view mode, int number);

// Loads level `number` (1 to 40) of the parking mode from the resources; logs and returns
// nothing for a missing or faulty file.
std::optional<ParkingLevel> LoadParkingLevel(int number);

// The text of level `number` of `mode`, or nothing with a log line when there is no such level
// or its file cannot be read.
std::optional<std::string> ReadLevelFile(std::string_view mode, int number);
// The log line of a level file that does not check out.
void LogFaultyLevel(std::string_view mode, int number, const std::string& error);

// One way in for every kind of level: the file read, then `parse(text, &error)` checks it and
// turns it into plain data; a missing or faulty file yields nothing but a log line naming the
// file and its first fault.
template <class Parse>
auto LoadLevelFile(std::string_view mode, int number, Parse parse) -> decltype(parse(std::string_view(), nullptr)) {
    std::optional<std::string> text = ReadLevelFile(mode, number);
    if (!text) return std::nullopt;
    std::string error;
    auto level = parse(*text, &error);
    if (!level) {
        LogFaultyLevel(mode, number, error);
        return std::nullopt;
    }
    level->number = number;
    return level;
}

}  // namespace vd
