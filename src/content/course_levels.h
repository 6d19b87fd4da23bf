#pragma once
// Lap circuits and ramp courses as plain data: resources/levels/lap/NN.json and
// resources/levels/ramp/NN.json (NN = 01 to 40). Both are made of placed boxes (a deck, a
// ramp, a fail zone, a tyre wall, a lamp...), so one reader serves both; a file that does not
// check out yields nothing but a log line naming the file and its first fault.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace vd {

struct CourseBox {
    std::string type;
    Vec3 position{0.0f};  // centre; y is the box's centre height (0 for ground-level items)
    Vec3 size{1.0f};      // full lengths: x across, y up, z along the heading
    Vec3 euler{0.0f};     // degrees: pitch (x), heading (y), bank (z)
};

// Where the autopilot of the level check steers, and how fast it wants to be there.
struct CoursePoint {
    float x = 0, z = 0;
    float speed = 5;    // m/s
    bool hold = false;  // a take-off run: the car keeps the speed it brings, whatever comes after
};

struct CourseLevel {
    std::string kind;  // "lap" or "ramp"
    int number = 0;    // 1-based
    float time = 90;   // lap: the level time its pins carry
    int reward = 100;
    CourseBox start;   // the car's pose: position (y = the ground under it) and heading
    CourseBox finish;  // lap: the finish line across the track; ramp: the finish spot
    CourseBox halfway; // lap: the gate that arms the finish line
    float trackWidth = 10;            // lap
    float runoff = 3;                 // lap: the paved margin on each side of the track
    std::vector<Vec2> centre;         // lap: the circuit's centre line, a closed loop
    std::vector<CourseBox> surfaces;  // lap: kerb; ramp: deck, ramp, bridge, bank
    std::vector<CourseBox> walls;     // solid and tagged as obstacles: tyre walls, rails
    std::vector<CourseBox> fails;     // fail zones
    std::vector<CourseBox> pins;
    std::vector<CourseBox> scenery;   // lamp, stand, tree, gantry, buoy, rock, hill
    std::vector<CoursePoint> route;
};

// The infield of a lap circuit as fail zones: boxes over every part of the ground inside the
// centre loop that lies further than the track's half width and its run-off from the centre
// line, so a cut across the inside of any corner leaves the circuit as going wide does. Boxes
// are as large as the shape allows and no smaller than `finest` metres a side near the edge.
std::vector<CourseBox> InfieldFailZones(const CourseLevel& level, float finest = 3.0f);

// Parses and checks one file's text for the given kind; on a fault, error says what is wrong.
std::optional<CourseLevel> ParseCourseLevel(std::string_view json, std::string_view kind, std::string* error);

// Loads level `number` (1 to 40) of "lap" or "ramp"; logs and returns nothing for a missing or
// faulty file.
std::optional<CourseLevel> LoadCourseLevel(std::string_view kind, int number);

}  // namespace vd
