/*
 * Turns the JSON text of a parking level into a ParkingLevel, or into nothing with one log line.
 * LoadParkingLevel hands ParseParkingLevel to the LoadLevelFile template, which fetches the text
 * through ReadLevelFile, runs the parser and reports a fault through LogFaultyLevel. Inside the
 * parser a single Checker does the field reads and remembers whether anything failed. Reading
 * carries on after a fault, so values count only once ok() has been tested at the end.
 */
#include "content/level_data.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/checked_json.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

using nlohmann::json;

constexpr float kWorldLimit = 400.0f;  // every placed thing stays on the lot
constexpr std::size_t kMaxItems = 400;

// The parking file's own shapes on top of the checked reads.
struct Checker : CheckedJson {
    using CheckedJson::CheckedJson;
    // Returns an item even after a fault, with defaults in whatever was not read, so the caller
    // has to test ok() before using it.
    PlacedItem Item(const json& j, const std::string& where, bool needsType) {
        PlacedItem p;
        if (!j.is_object()) {
            Fail(where + " is not an object");
            return p;
        }
        if (needsType) {
            auto t = j.find("type");
            if (t == j.end() || !t->is_string()) Fail(where + " has no type");
            else p.type = t->get<std::string>();
        }
        // Tested apart from the reads below, whose fallback of 0 would otherwise put an item
        // without coordinates at the origin unnoticed.
        if (!j.contains("x") || !j.contains("z")) Fail(where + " needs x and z");
        p.x = Number(j, "x", 0, -kWorldLimit, kWorldLimit, where);
        p.z = Number(j, "z", 0, -kWorldLimit, kWorldLimit, where);
        p.heading = Number(j, "heading", 0, -720, 720, where);
        p.length = Number(j, "length", 0, 0, 100, where);
        p.height = Number(j, "height", 0, 0, 20, where);
        p.width = Number(j, "width", 0, 0, 20, where);
        // The cast cuts off any fraction, so 2.7 becomes 2.
        p.color = static_cast<int>(Number(j, "color", 0, 0, 15, where));
        p.shape = static_cast<int>(Number(j, "shape", 0, 0, kParkedCarShapes - 1, where));
        return p;
    }
    // A missing key is no fault and gives an empty list; a value that is not an array, or one with
    // more than 400 entries, is a fault. `types` is looked at only when needsType is set.
    std::vector<PlacedItem> List(const json& root, const char* key, bool needsType,
                                 std::initializer_list<std::string_view> types) {
        std::vector<PlacedItem> out;
        auto it = root.find(key);
        if (it == root.end()) return out;
        if (!it->is_array()) {
            Fail(std::string(key) + " is not a list");
            return out;
        }
        if (it->size() > kMaxItems) {
            Fail(std::string(key) + " has more than " + std::to_string(kMaxItems) + " entries");
            return out;
        }
        // Testing ok() ends the loop at the first fault. It also leaves this list empty when an
        // earlier part of the file has already failed.
        for (std::size_t i = 0; i < it->size() && ok(); ++i) {
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            PlacedItem p = Item((*it)[i], where, needsType);
            // Skipped after a fault, so an entry with no type is not reported as an unknown type
            // too.
            if (needsType && ok()) {
                bool known = false;
                for (std::string_view t : types) known |= p.type == t;
                if (!known) Fail(where + " has an unknown type \"" + p.type + "\"");
            }
            out.push_back(p);
        }
        return out;
    }
};

}  // namespace

std::optional<ParkingLevel> ParseParkingLevel(std::string_view text, std::string* error) {
    std::optional<json> parsed = ParseLevelRoot(text, "parking", error);
    if (!parsed) return std::nullopt;
    json& root = *parsed;
    Checker c(error);
    ParkingLevel level;
    level.time = c.Number(root, "time", 90, 5, 600, "level");
    level.reward = static_cast<int>(c.Number(root, "reward", 100, 0, 100000, "level"));
    // On a json that is not const, operator[] would insert a null for a missing key, hence the
    // contains test first.
    if (!root.contains("start")) c.Fail("start is missing");
    else level.start = c.Item(root["start"], "start", false);
    if (!root.contains("finish")) {
        c.Fail("finish is missing");
    } else {
        level.finish = c.Item(root["finish"], "finish", false);
        // Item has already failed a finish that is not an object. The bay reads the same width and
        // length keys again, with its own defaults and tighter ranges: width 1.6 to 10 here
        // against 0 to 20 in Item.
        if (root["finish"].is_object()) {
            level.bayWidth = c.Number(root["finish"], "width", 2.8f, 1.6f, 10, "finish");
            level.bayLength = c.Number(root["finish"], "length", 5.4f, 3.0f, 20, "finish");
        }
    }
    level.obstacles = c.List(root, "obstacles", true, {"cone", "barrier", "kerb", "wall", "car", "pillar"});
    level.pins = c.List(root, "pins", false, {});
    level.signs = c.List(root, "signs", true, {"ileri", "sag", "sol"});
    level.marks = c.List(root, "marks", true, {"bay", "arrow"});
    auto route = root.find("route");
    if (route != root.end()) {
        if (!route->is_array() || route->size() > kMaxItems) {
            c.Fail("route is not a list of points");
        } else {
            for (std::size_t i = 0; i < route->size() && c.ok(); ++i) {
                std::string where = "route[" + std::to_string(i) + "]";
                // Route points go through Item for its checks on x and z; of its result only those
                // two are kept.
                PlacedItem p = c.Item((*route)[i], where, false);
                level.route.push_back({p.x, p.z, c.Flag((*route)[i], "reverse", false, where)});
            }
        }
    }
    if (!c.ok()) return std::nullopt;
    return level;
}

// The path carries no extension; the log lines add ".json" themselves. The buffer has room for any
// 32-bit int, sign included.
std::string LevelResourcePath(std::string_view mode, int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", number);
    return "levels/" + std::string(mode) + "/" + buf;
}

// Both failures are logged here, which is why LoadLevelFile returns without a word when it gets no
// text.
std::optional<std::string> ReadLevelFile(std::string_view mode, int number) {
    std::string path = LevelResourcePath(mode, number);
    if (number < 1 || number > 40) {
        Log::Error("Level " + path + ": there is no such level");
        return std::nullopt;
    }
    std::optional<std::string> text = TextResources::Load(path);
    if (!text) Log::Error("Level " + path + ".json cannot be read");
    return text;
}

void LogFaultyLevel(std::string_view mode, int number, const std::string& error) {
    Log::Error("Level " + LevelResourcePath(mode, number) + ".json: " + error + "; nothing spawned");
}

// LoadLevelFile fills in the level's number after parsing; a level taken straight from
// ParseParkingLevel still has number 0.
std::optional<ParkingLevel> LoadParkingLevel(int number) { return LoadLevelFile("parking", number, ParseParkingLevel); }

}  // namespace vd
