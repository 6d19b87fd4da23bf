/*
 * Turns the JSON text of a lap or ramp level into a CourseLevel, and covers the ground inside a
 * lap's centre loop with fail boxes. LoadCourseLevel hands ParseCourseLevel to the file loader as
 * a callback, and one Reader carries the fault state through the whole parse, so a level is
 * returned only if no check failed. The infield is worked out separately from the parsed centre
 * line, track width and run-off: squares are split against the loop, then merged into longer
 * boxes.
 */
#include "content/course_levels.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <tuple>
#include <nlohmann/json.hpp>

#include "content/checked_json.h"
#include "content/level_data.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

using nlohmann::json;

constexpr float kWorldLimit = 2000.0f;
constexpr std::size_t kMaxItems = 4000;

class Reader : public CheckedJson {
public:
    using CheckedJson::CheckedJson;

    // On a fault this still returns a box, perhaps half filled, so callers must look at ok()
    // before using it. An empty types list means the item needs no type, and b.type then stays
    // empty.
    CourseBox Box(const json& j, const std::string& where, std::initializer_list<std::string_view> types) {
        CourseBox b;
        if (!j.is_object()) {
            Fail(where + " is not an object");
            return b;
        }
        if (types.size() > 0) {
            auto t = j.find("type");
            if (t == j.end() || !t->is_string()) {
                Fail(where + " has no type");
                return b;
            }
            b.type = t->get<std::string>();
            bool known = false;
            for (std::string_view k : types) known |= b.type == k;
            if (!known) Fail(where + " has an unknown type \"" + b.type + "\"");
        }
        // Only x and z are demanded; a box may leave out its height, size and angles.
        if (!j.contains("x") || !j.contains("z")) Fail(where + " needs x and z");
        b.position = {Number(j, "x", 0, -kWorldLimit, kWorldLimit, where), Number(j, "y", 0, -50, 200, where),
                      Number(j, "z", 0, -kWorldLimit, kWorldLimit, where)};
        // The lower bound of 0.01 keeps every side above zero.
        b.size = {Number(j, "sx", 1, 0.01f, 4000, where), Number(j, "sy", 1, 0.01f, 200, where),
                  Number(j, "sz", 1, 0.01f, 4000, where)};
        b.euler = {Number(j, "pitch", 0, -89, 89, where), Number(j, "heading", 0, -720, 720, where),
                   Number(j, "bank", 0, -60, 60, where)};
        return b;
    }

    // A missing key gives an empty list, not a fault, so a level may leave out walls, pins or
    // scenery.
    std::vector<CourseBox> Boxes(const json& root, const char* key, std::initializer_list<std::string_view> types) {
        std::vector<CourseBox> out;
        ForEach(root, key, [&](const json& j, const std::string& where) { out.push_back(Box(j, where, types)); });
        return out;
    }

    // Calls each with the element and a name for messages, such as "walls[3]", counted from zero.
    // The loop tests ok() before every element, so nothing after the first fault is read, and
    // later lists are skipped as well.
    template <class F>
    void ForEach(const json& root, const char* key, F each) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Fail(std::string(key) + " is not a list");
            return;
        }
        if (it->size() > kMaxItems) {
            Fail(std::string(key) + " has more than " + std::to_string(kMaxItems) + " entries");
            return;
        }
        for (std::size_t i = 0; i < it->size() && ok(); ++i) each((*it)[i], std::string(key) + "[" + std::to_string(i) + "]");
    }
};

// Counts the loop's edges crossed by a ray from p towards +x; an odd count means inside. j starts
// at the last point, which brings in the closing edge. Because > is used on both ends, a corner
// shared by two edges isn't counted twice, and an edge of constant y is skipped before the
// division by b.y - a.y.
bool InsideLoop(const std::vector<Vec2>& loop, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vec2 a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

float DistanceToLoop(const std::vector<Vec2>& loop, Vec2 p) {
    float best = 1e30f;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vec2 a = loop[j], ab = loop[i] - a;
        const float len2 = glm::dot(ab, ab);
        // Two equal points in a row give an edge of length zero; t = 0 then measures to the point
        // itself instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(p, a + ab * t));
    }
    return best;
}

// One square of the infield's cover: kept whole when all of it is grass, split where it meets
// the circuit's edge, dropped where it lies off the grass.
void CoverInfield(const std::vector<Vec2>& loop, float clear, Vec2 centre, float half, float finest,
                  std::vector<CourseBox>& out) {
    // No point of the square is further than reach from its centre, so one distance d settles the
    // whole square. With a clear of 8 and a half of 10, reach is about 14.1, and the square is
    // kept whole from d = 22.1 on.
    const float reach = half * 1.41421356f;  // the square's corners
    const float d = DistanceToLoop(loop, centre);
    const bool inside = InsideLoop(loop, centre);
    if (inside && d >= clear + reach) {
        CourseBox b;
        b.type = "grass";
        b.position = {centre.x, 1.5f, centre.y};
        b.size = {2 * half, 3, 2 * half};
        out.push_back(b);
        return;
    }
    // Three reasons to drop a square: it lies wholly outside the loop, it lies wholly within clear
    // of the centre line, or it is already too small to split. The last one leaves a thin
    // uncovered rim rather than a box reaching onto the paved strip.
    if ((!inside && d >= reach) || d + reach <= clear || half * 2 <= finest) return;
    for (float dx : {-0.5f, 0.5f}) {
        for (float dz : {-0.5f, 0.5f}) CoverInfield(loop, clear, centre + Vec2(dx, dz) * half, half * 0.5f, finest, out);
    }
}

// Joins boxes that touch end to end along world axis `axis` (0: x, 2: z) and match across it.
std::vector<CourseBox> MergeAlong(std::vector<CourseBox> boxes, int axis) {
    // Maps 0 to 2 and 2 to 0. Height and type are not compared, so the boxes passed in must share
    // them, as those from CoverInfield do.
    const int other = 2 - axis;
    // Sorting by width across, then place across, then place along puts possible neighbours next
    // to each other, so comparing with the last output box is enough.
    std::sort(boxes.begin(), boxes.end(), [&](const CourseBox& a, const CourseBox& b) {
        return std::tie(a.size[other], a.position[other], a.position[axis]) <
               std::tie(b.size[other], b.position[other], b.position[axis]);
    });
    std::vector<CourseBox> out;
    for (const CourseBox& c : boxes) {
        CourseBox* last = out.empty() ? nullptr : &out.back();
        const float lastEnd = last ? last->position[axis] + last->size[axis] * 0.5f : 0;
        const float start = c.position[axis] - c.size[axis] * 0.5f;
        if (last && last->size[other] == c.size[other] && last->position[other] == c.position[other] &&
            std::fabs(lastEnd - start) < 1e-3f) {
            // Boxes 4 long centred at 2 and 6 span 0 to 8 and become one box centred at 4 with
            // length 8.
            const float from = last->position[axis] - last->size[axis] * 0.5f, to = c.position[axis] + c.size[axis] * 0.5f;
            last->position[axis] = (from + to) * 0.5f;
            last->size[axis] = to - from;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::vector<CourseBox> InfieldFailZones(const CourseLevel& level, float finest) {
    std::vector<CourseBox> cells;
    if (level.centre.size() < 3) return cells;
    Vec2 lo = level.centre.front(), hi = lo;
    for (Vec2 p : level.centre) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float clear = level.trackWidth * 0.5f + level.runoff;
    // Whole squares of the coarsest size that still fits a few across the infield.
    const float side = std::max(finest, std::min(hi.x - lo.x, hi.y - lo.y) / 4);
    for (float x = lo.x; x < hi.x; x += side) {
        for (float z = lo.y; z < hi.y; z += side) {
            CoverInfield(level.centre, clear, {x + side * 0.5f, z + side * 0.5f}, side * 0.5f, finest, cells);
        }
    }
    // Squares side by side become one box, along the rows and then down the columns: far fewer
    // triggers for the physics to keep.
    return MergeAlong(MergeAlong(std::move(cells), 0), 2);
}

std::optional<CourseLevel> ParseCourseLevel(std::string_view text, std::string_view kind, std::string* error) {
    std::optional<json> parsed = ParseLevelRoot(text, kind, error);
    if (!parsed) return std::nullopt;
    json& root = *parsed;
    Reader r(error);
    const bool lap = kind == "lap";
    CourseLevel level;
    level.kind = std::string(kind);
    level.time = r.Number(root, "time", 90, 5, 900, "level");
    // The cast drops any fraction, so 99.9 becomes 99.
    level.reward = static_cast<int>(r.Number(root, "reward", 100, 0, 100000, "level"));
    for (const char* key : {"start", "finish"}) {
        if (!root.contains(key)) r.Fail(std::string(key) + " is missing");
    }
    // Stop before root["start"]: on a missing key, operator[] would insert a null instead of
    // reporting it.
    if (!r.ok()) return std::nullopt;
    level.start = r.Box(root["start"], "start", {});
    level.finish = r.Box(root["finish"], "finish", {});
    if (lap) {
        if (!root.contains("halfway")) r.Fail("halfway is missing");
        else level.halfway = r.Box(root["halfway"], "halfway", {});
        level.trackWidth = r.Number(root, "width", 10, 4, 40, "level");
        level.runoff = r.Number(root, "runoff", 3, 0, 30, "level");
        r.ForEach(root, "centre", [&](const json& j, const std::string& where) {
            // The size is tested before j[0] and j[1], since indexing a const array past its end
            // is undefined.
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
                r.Fail(where + " is not an [x, z] pair");
                return;
            }
            float x = j[0].get<float>(), z = j[1].get<float>();
            if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > kWorldLimit || std::fabs(z) > kWorldLimit) {
                r.Fail(where + " is off the map");
                return;
            }
            level.centre.push_back({x, z});
        });
        // A missing centre list also ends up here, as ForEach passes over absent keys.
        if (r.ok() && level.centre.size() < 3) r.Fail("centre needs at least three points");
        level.surfaces = r.Boxes(root, "surfaces", {"kerb"});
    } else {
        level.surfaces = r.Boxes(root, "surfaces", {"deck", "ramp", "bridge", "bank", "finishpad"});
    }
    level.walls = r.Boxes(root, "walls", {"tyres", "rail", "wall"});
    level.fails = r.Boxes(root, "fails", {"gravel", "grass", "water"});
    level.pins = r.Boxes(root, "pins", {});
    level.scenery = r.Boxes(root, "scenery", {"lamp", "stand", "tree", "gantry", "buoy", "rock", "hill", "tower"});
    r.ForEach(root, "route", [&](const json& j, const std::string& where) {
        CourseBox p = r.Box(j, where, {});
        bool hold = false;
        // Box has already failed an entry that is not an object, but this callback runs on, and
        // at() would throw on it.
        if (j.is_object() && j.contains("hold")) {
            if (j.at("hold").is_boolean()) hold = j.at("hold").get<bool>();
            else r.Fail(where + ".hold is not true or false");
        }
        level.route.push_back({p.position.x, p.position.z, r.Number(j, "speed", 5, 0.5f, 60, where), hold});
    });
    if (!r.ok()) return std::nullopt;
    return level;
}

std::optional<CourseLevel> LoadCourseLevel(std::string_view kind, int number) {
    return LoadLevelFile(kind, number, [kind](std::string_view text, std::string* error) {
        return ParseCourseLevel(text, kind, error);
    });
}

}  // namespace vd
