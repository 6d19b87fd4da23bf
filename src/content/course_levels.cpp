#include "content/course_levels.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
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
        if (!j.contains("x") || !j.contains("z")) Fail(where + " needs x and z");
        b.position = {Number(j, "x", 0, -kWorldLimit, kWorldLimit, where), Number(j, "y", 0, -50, 200, where),
                      Number(j, "z", 0, -kWorldLimit, kWorldLimit, where)};
        b.size = {Number(j, "sx", 1, 0.01f, 4000, where), Number(j, "sy", 1, 0.01f, 200, where),
                  Number(j, "sz", 1, 0.01f, 4000, where)};
        b.euler = {Number(j, "pitch", 0, -89, 89, where), Number(j, "heading", 0, -720, 720, where),
                   Number(j, "bank", 0, -60, 60, where)};
        return b;
    }

    std::vector<CourseBox> Boxes(const json& root, const char* key, std::initializer_list<std::string_view> types) {
        std::vector<CourseBox> out;
        ForEach(root, key, [&](const json& j, const std::string& where) { out.push_back(Box(j, where, types)); });
        return out;
    }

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

}  // namespace

std::optional<CourseLevel> ParseCourseLevel(std::string_view text, std::string_view kind, std::string* error) {
    std::optional<json> parsed = ParseLevelRoot(text, kind, error);
    if (!parsed) return std::nullopt;
    json& root = *parsed;
    Reader r(error);
    const bool lap = kind == "lap";
    CourseLevel level;
    level.kind = std::string(kind);
    level.time = r.Number(root, "time", 90, 5, 900, "level");
    level.reward = static_cast<int>(r.Number(root, "reward", 100, 0, 100000, "level"));
    for (const char* key : {"start", "finish"}) {
        if (!root.contains(key)) r.Fail(std::string(key) + " is missing");
    }
    if (!r.ok()) return std::nullopt;
    level.start = r.Box(root["start"], "start", {});
    level.finish = r.Box(root["finish"], "finish", {});
    if (lap) {
        if (!root.contains("halfway")) r.Fail("halfway is missing");
        else level.halfway = r.Box(root["halfway"], "halfway", {});
        level.trackWidth = r.Number(root, "width", 10, 4, 40, "level");
        level.runoff = r.Number(root, "runoff", 3, 0, 30, "level");
        r.ForEach(root, "centre", [&](const json& j, const std::string& where) {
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
