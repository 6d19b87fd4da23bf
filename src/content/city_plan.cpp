/*
 * Turns a JSON street grid into a checked CityPlan and lays lane routes over it. Loading reads the
 * resource, parses it and validates the roads, so the route code can rely on sorted, well
 * separated roads. Route building checks the node list, emits lane points with rounded corners,
 * sums their lengths and only then projects markers and stop lines onto the finished line. The
 * route queries share one measure, metres driven from the start, kept in cumulative with one entry
 * for each point.
 */
#include "content/city_plan.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

using nlohmann::json;

// With the lanes 2 m off centre, a right arc starts 7.5 m before the node (5.5 + 2) and a left arc
// 6 m before it (8 - 2). Blocks are 40 m long at least, so the arcs of neighbouring junctions
// cannot meet.
constexpr float kRightTurnRadius = 5.5f;
constexpr float kLeftTurnRadius = 8.0f;
constexpr int kArcSteps = 8;

// Stops at the first fault and leaves the roads read so far in out; the caller then drops the
// whole plan.
bool ReadRoads(const json& root, const char* key, std::vector<CityRoad>& out, std::string* error) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array() || it->size() < 2 || it->size() > 12) {
        if (error) *error = std::string(key) + " must list 2 to 12 roads";
        return false;
    }
    for (const json& r : *it) {
        if (!r.is_object() || !r.contains("at") || !r["at"].is_number()) {
            if (error) *error = std::string(key) + ": a road needs a number \"at\"";
            return false;
        }
        CityRoad road;
        const double at = r["at"].get<double>();
        // A missing width means 11 m, but one that is not a number becomes 0, so that the range
        // check below refuses it.
        const double width = r.contains("width") && r["width"].is_number() ? r["width"].get<double>() : r.contains("width") ? 0 : 11;
        // Throws when parked is present but not a boolean; ParseCityPlan catches it.
        road.parked = r.value("parked", false);
        if (!(std::fabs(at) <= 2000) || !(width >= 8 && width <= 24)) {
            if (error) *error = std::string(key) + ": a road is out of range";
            return false;
        }
        road.at = static_cast<float>(at);
        road.width = static_cast<float>(width);
        // Two rows of parked cars need room beside the two lanes.
        if (road.parked && road.width < 14) {
            if (error) *error = std::string(key) + ": parked rows need a road 14 m wide";
            return false;
        }
        // Measured between centre lines: two 11 m roads must lie at least 5.5 + 5.5 + 40 = 51 m
        // apart. This also refuses equal or descending positions; the plan's bounds depend on that
        // order.
        if (!out.empty() && road.at - out.back().at < (road.width + out.back().width) * 0.5f + 40) {
            if (error) *error = std::string(key) + " must run in order with blocks of 40 m at least between them";
            return false;
        }
        out.push_back(road);
    }
    return true;
}

}  // namespace

// Does not check its indices; BuildCityRoute tests each node against the grid before calling this.
Vec3 CityPlan::Node(int i, int j) const {
    return {avenues[static_cast<std::size_t>(i)].at, 0, streets[static_cast<std::size_t>(j)].at};
}

float HeadingOf(const Vec3& f) { return std::atan2(f.x, f.z) * 57.2957795f; }

std::optional<CityPlan> ParseCityPlan(std::string_view text, std::string* error) {
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CityPlan plan;
    try {
        plan.name = root.value("name", std::string());
        plan.look = root.value("look", std::string("downtown"));
        const double margin = root.contains("margin") && root["margin"].is_number() ? root["margin"].get<double>() : 45;
        const double seed = root.contains("seed") && root["seed"].is_number() ? root["seed"].get<double>() : 1;
        // Checked while still a double, because converting a value that unsigned cannot hold is
        // undefined.
        if (!(seed >= 0 && seed <= 4294967295.0)) {
            if (error) *error = "seed is out of range";
            return std::nullopt;
        }
        plan.seed = static_cast<unsigned>(seed);
        if (!ReadRoads(root, "avenues", plan.avenues, error) || !ReadRoads(root, "streets", plan.streets, error)) {
            return std::nullopt;
        }
        if (!(margin >= 30 && margin <= 200)) {
            if (error) *error = "margin is out of range [30, 200]";
            return std::nullopt;
        }
        plan.margin = static_cast<float>(margin);
        if (auto parks = root.find("parks"); parks != root.end() && parks->is_array()) {
            for (const json& p : *parks) {
                if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer()) {
                    plan.parks.emplace_back(p[0].get<int>(), p[1].get<int>());
                }
            }
        }
    } catch (const json::exception&) {
        if (error) *error = "a value has the wrong type";
        return std::nullopt;
    }
    return plan;
}

std::optional<CityPlan> LoadCityPlan(std::string_view name) {
    std::string path = "maps/" + std::string(name);
    std::optional<std::string> text = TextResources::Load(path);
    if (!text) {
        Log::Error("City plan " + path + ".json cannot be read");
        return std::nullopt;
    }
    std::string error;
    std::optional<CityPlan> plan = ParseCityPlan(*text, &error);
    if (!plan) Log::Error("City plan " + path + ".json: " + error);
    return plan;
}

// ---- Routes ----

Vec3 CityRoute::PointAt(float s) const {
    if (points.empty()) return Vec3(0.0f);
    if (s <= 0) return points.front();
    // Finds the first entry beyond s. Entry 0 is 0 and s is positive here, so i is at least 1.
    // With entries 0, 10, 30 and s = 15, i is 2 and t is 5 / 20 = 0.25.
    auto it = std::upper_bound(cumulative.begin(), cumulative.end(), s);
    if (it == cumulative.end()) return points.back();
    std::size_t i = static_cast<std::size_t>(it - cumulative.begin());
    float seg = cumulative[i] - cumulative[i - 1];
    float t = seg > 0 ? (s - cumulative[i - 1]) / seg : 0;
    return glm::mix(points[i - 1], points[i], t);
}

// Takes the chord over 2 m around s, which smooths the corners of the polyline. Where both ends
// fall on one point, as they do 1 m or more past the end, the result is +Z.
Vec3 CityRoute::DirectionAt(float s) const {
    Vec3 d = PointAt(std::min(length(), s + 1.0f)) - PointAt(std::max(0.0f, s - 1.0f));
    float l = glm::length(d);
    return l > 1e-4f ? d / l : Vec3(0, 0, 1);
}

// Compares flat distances only. Whole segments are searched, so the result can lie a little before
// from or past the window. A tie goes to the earlier segment, and with no segment in reach from
// itself comes back.
float CityRoute::Project(const Vec3& p, float from, float window) const {
    float best = from, bestD = 1e30f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (cumulative[i] < from - 1.0f) continue;
        if (cumulative[i - 1] > from + window) break;
        Vec3 a = points[i - 1], b = points[i];
        Vec3 ab = b - a;
        ab.y = 0;
        float len2 = glm::dot(ab, ab);
        Vec3 ap = p - a;
        ap.y = 0;
        float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0;
        Vec3 q = ap - ab * t;
        float d = glm::dot(q, q);
        if (d < bestD) {
            bestD = d;
            best = cumulative[i - 1] + t * (cumulative[i] - cumulative[i - 1]);
        }
    }
    return best;
}

float CityRoute::AtStretch(float stretch) const {
    // nodeS holds the start, every turn node, and the end: stretch k runs from entry k to k+1.
    if (nodeS.size() < 2) return 0;
    float k = std::clamp(stretch, 0.0f, static_cast<float>(nodeS.size() - 1));
    // The cap keeps i + 1 valid at the very end. With entries 0, 100, 250, stretch 1.5 gives 175,
    // and stretch 2 gives 250 through i = 1 and a weight of 1.
    std::size_t i = std::min(static_cast<std::size_t>(k), nodeS.size() - 2);
    return glm::mix(nodeS[i], nodeS[i + 1], k - static_cast<float>(i));
}

std::optional<CityRoute> BuildCityRoute(const CityPlan& plan, const std::vector<std::pair<int, int>>& nodes,
                                        float startAt, float endAt, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<CityRoute> {
        if (error) *error = what;
        return std::nullopt;
    };
    if (nodes.size() < 2) return fail("a route needs two nodes at least");
    const int na = static_cast<int>(plan.avenues.size()), ns = static_cast<int>(plan.streets.size());
    for (auto [i, j] : nodes) {
        if (i < 0 || i >= na || j < 0 || j >= ns) return fail("a route node is not on the map");
    }
    std::vector<Vec3> dirs;
    for (std::size_t m = 0; m + 1 < nodes.size(); ++m) {
        auto [i0, j0] = nodes[m];
        auto [i1, j1] = nodes[m + 1];
        // True for a repeated node as well as for a diagonal. Nodes may lie several blocks apart
        // on one road; the junctions between them are added further down.
        if ((i0 == i1) == (j0 == j1)) return fail("route nodes must be neighbours along one road");
        dirs.push_back(glm::normalize(plan.Node(i1, j1) - plan.Node(i0, j0)));
        if (m > 0 && glm::dot(dirs[m], dirs[m - 1]) < -0.5f) return fail("a route cannot turn back");
    }
    if (!(startAt > 0 && startAt < 1 && endAt > 0 && endAt < 1)) return fail("startAt and endAt lie inside (0, 1)");

    CityRoute r;
    auto halfCross = [&](int i, int j, const Vec3& along) {
        // Approaching along Z the crossing road is the street, along X the avenue.
        return std::fabs(along.z) > 0.5f ? plan.streets[static_cast<std::size_t>(j)].width * 0.5f
                                         : plan.avenues[static_cast<std::size_t>(i)].width * 0.5f;
    };
    // The crossing road's width places the line: going +Z over an 11 m street it lies 5.5 + 2.5 =
    // 8 m before the node and 2 m to the right. s is filled in once the points exist.
    auto addJunction = [&](int i, int j, const Vec3& in, Turn turn) {
        RouteJunction jn;
        jn.avenue = i;
        jn.street = j;
        jn.alongAvenue = std::fabs(in.z) > 0.5f;
        jn.turn = turn;
        jn.incoming = in;
        jn.stopLine = plan.Node(i, j) - in * (halfCross(i, j, in) + kStopLineBack) + RightOf(in) * kLaneOffset;
        r.junctions.push_back(jn);
    };
    std::vector<Vec3> markers;  // the start, every turn and the end, in order, for nodeS
    // The start and the end lie in the first and the last block, clear of every junction.
    auto step = [](int a, int b) { return a + (b > a) - (b < a); };
    const auto [fi, fj] = nodes[0];
    const Vec3 first = plan.Node(fi, fj);
    const Vec3 firstBlockEnd = plan.Node(step(fi, nodes[1].first), step(fj, nodes[1].second));
    r.points.push_back(glm::mix(first, firstBlockEnd, startAt) + RightOf(dirs[0]) * kLaneOffset);
    markers.push_back(r.points.back());
    for (std::size_t m = 0; m < dirs.size(); ++m) {
        auto [i0, j0] = nodes[m];
        auto [i1, j1] = nodes[m + 1];
        const Vec3 d = dirs[m];
        // Junctions passed straight on the way along this stretch (none before the start).
        int steps = std::max(std::abs(i1 - i0), std::abs(j1 - j0));
        for (int k = 1; k < steps; ++k) {
            // The division is exact, since one difference is 0 and the other is plus or minus
            // steps: (1,0) to (1,3) passes (1,1) and (1,2).
            int i = i0 + (i1 - i0) / steps * k, j = j0 + (j1 - j0) / steps * k;
            addJunction(i, j, d, Turn::Straight);
        }
        if (m + 1 == dirs.size()) break;
        const Vec3 out = dirs[m + 1];
        const Vec3 node = plan.Node(i1, j1);
        const bool right = glm::dot(out, RightOf(d)) > 0.5f;
        const bool straight = glm::dot(out, d) > 0.5f;
        // The lane runs on straight, so no point is needed, but the listed node still ends a
        // stretch and must have its marker.
        if (straight) {
            addJunction(i1, j1, d, Turn::Straight);
            markers.push_back(node + RightOf(d) * kLaneOffset);
            continue;
        }
        addJunction(i1, j1, d, right ? Turn::Right : Turn::Left);
        // The corner where the two lane lines meet, and an arc tangent to both.
        const Vec3 q = node + RightOf(d) * kLaneOffset + RightOf(out) * kLaneOffset;
        const float radius = right ? kRightTurnRadius : kLeftTurnRadius;
        const Vec3 tin = q - d * radius;
        const Vec3 centre = tin + (right ? RightOf(d) : -RightOf(d)) * radius;
        // Sweeps a quarter circle from tin to the exit lane. For +Z into +X, in x and z from the
        // node, it runs from (2, -7.5) to (7.5, -2) about (7.5, -7.5). Its midpoint stands for the
        // node in nodeS.
        for (int k = 0; k <= kArcSteps; ++k) {
            float a = 1.5707963f * static_cast<float>(k) / kArcSteps;
            r.points.push_back(centre + (tin - centre) * std::cos(a) + d * radius * std::sin(a));
            if (k == kArcSteps / 2) markers.push_back(r.points.back());
        }
    }
    const auto [ia, ja] = nodes[nodes.size() - 2];
    const auto [ib, jb] = nodes.back();
    // endAt counts from the junction just before the last node, even when the listed node before
    // it is further back.
    const Vec3 lastBlockStart = plan.Node(step(ib, ia), step(jb, ja));
    r.points.push_back(glm::mix(lastBlockStart, plan.Node(ib, jb), endAt) + RightOf(dirs.back()) * kLaneOffset);
    markers.push_back(r.points.back());

    r.cumulative.assign(1, 0.0f);
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        r.cumulative.push_back(r.cumulative.back() + glm::distance(r.points[i - 1], r.points[i]));
    }
    // Needs the finished cumulative. Each search starts at the previous result, so on a route that
    // passes a place twice a later marker is not matched to the earlier pass. The stop lines below
    // follow the same rule.
    float from = 0;
    for (const Vec3& m : markers) {
        from = r.Project(m, from, 1e6f);
        r.nodeS.push_back(from);
    }
    from = 0;
    for (RouteJunction& j : r.junctions) {
        j.s = r.Project(j.stopLine, from, 1e6f);
        from = j.s;
    }
    return r;
}

}  // namespace vd
