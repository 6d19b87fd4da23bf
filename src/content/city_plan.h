#pragma once
// The street plan of a city map and the routes driven on it. A plan is a grid: avenues run
// along Z, streets along X, each a two-way road with one lane each way (traffic keeps right),
// crossing at signalled junctions. Plans are data (resources/maps/<name>.json); the maps, the
// career and checkpoint levels and the level check all work from the same plan.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace vd {

struct CityRoad {
    float at = 0;      // the centre line: x of an avenue, z of a street
    float width = 11;  // kerb to kerb
    bool parked = false;  // a row of parked cars along each kerb
};

struct CityPlan {
    std::string name;                // the scene: "Free_0", "Free_1"
    std::string look = "downtown";   // "downtown" or "oldtown"
    std::vector<CityRoad> avenues;   // west to east
    std::vector<CityRoad> streets;   // south to north
    float margin = 45;               // the outer blocks between the last road and the boundary
    std::vector<std::pair<int, int>> parks;  // blocks (cell x, cell z) laid out as parks
    unsigned seed = 1;

    float minX() const { return avenues.front().at - margin; }
    float maxX() const { return avenues.back().at + margin; }
    float minZ() const { return streets.front().at - margin; }
    float maxZ() const { return streets.back().at + margin; }
    // Junction centre of avenue i and street j.
    Vec3 Node(int i, int j) const;
};

// Lane centres sit this far right of a road's centre line.
inline constexpr float kLaneOffset = 2.0f;
// Traffic waits with its front this far before the crossing road's kerb line.
inline constexpr float kStopLineBack = 2.5f;

// Parses and checks a plan (at least two avenues and two streets, in order, roads not
// overlapping); on a fault `error` names it.
std::optional<CityPlan> ParseCityPlan(std::string_view json, std::string* error);
// "maps/<name>" from the resources; logs and returns nothing when it is missing or faulty.
std::optional<CityPlan> LoadCityPlan(std::string_view name);

// The right of a flat heading: +X when facing +Z.
inline Vec3 RightOf(const Vec3& forward) { return {forward.z, 0, -forward.x}; }
// Degrees about the vertical, 0 facing +Z, 90 facing +X.
float HeadingOf(const Vec3& forward);

enum class Turn { Straight, Right, Left };

// A junction a route drives through, with the line it must wait at.
struct RouteJunction {
    int avenue = 0, street = 0;
    bool alongAvenue = true;  // approaching along Z (the avenue's lights)
    Turn turn = Turn::Straight;
    Vec3 incoming{0.0f};      // heading on the way in
    Vec3 stopLine{0.0f};      // lane centre at the stop line
    float s = 0;              // route distance of the stop line
};

// A route through the grid: the lane centre line from a start on the first stretch to an end
// on the last, with rounded turns.
struct CityRoute {
    std::vector<Vec3> points;
    std::vector<float> cumulative;
    std::vector<RouteJunction> junctions;  // in driving order
    std::vector<float> nodeS;              // route distance at each node's junction centre (approx.)

    float length() const { return cumulative.empty() ? 0 : cumulative.back(); }
    Vec3 PointAt(float s) const;
    Vec3 DirectionAt(float s) const;
    // Route distance of the point nearest p, searched from `from` forwards over `window` metres.
    float Project(const Vec3& p, float from, float window) const;
    // The route distance a position in stretch units names: 1.5 = halfway along the second stretch.
    float AtStretch(float stretch) const;
};

// Nodes are junctions (avenue, street); neighbours share one index. startAt is a fraction
// along the first block the route drives (from its first node to the next junction), endAt
// along the last block (from the junction before the last node to it). Fails for a U-turn, a diagonal or an unknown node.
std::optional<CityRoute> BuildCityRoute(const CityPlan& plan, const std::vector<std::pair<int, int>>& nodes,
                                        float startAt, float endAt, std::string* error);

}  // namespace vd
