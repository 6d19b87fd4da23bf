/*
 * Builds a town from a CityPlan: BuildCity() makes the sun, ground, markings, blocks, parked cars
 * and traffic network in that order, with all but the sun and the render settings under one root
 * object. The steps share a CityBuild, whose one random sequence ties buildings, park trees and
 * parked cars to the plan's seed. The network gives each road a closed lane, then each junction
 * its lights, stop lines and turning lanes, and records handles to lanes and lights in
 * CityMapInfo. UseEverydayLights(), Light() and SpawnCityTraffic() work from those records, so the
 * network has to be built before them.
 */
#include "content/city.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "controls/player_car_parts.h"
#include "content/mesh_kit.h"
#include "content/props.h"
#include "content/scenery.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// Metres from the asphalt at height 0 to the top of a block's pavement, on which its buildings and
// trees stand.
constexpr float kKerbHeight = 0.15f;
constexpr float kCitySpeed = 11.0f;  // m/s, 40 km/h
// A traffic car's length and the gap it keeps: the room one takes in a queue.
constexpr float kQueueRoom = 7.0f;
// m/s round a junction's corners: the right turn is the tighter one.
constexpr float kRightTurnSpeed = 5.0f, kLeftTurnSpeed = 7.0f;

// The size goes into the collider and not into a scale, and yaw is in degrees about the up axis.
// The object is returned so that the caller can give it the tag or component that makes the
// trigger mean something.
GameObject* Zone(GameObject* parent, const char* name, const Vec3& centre, const Vec3& size, float yaw) {
    GameObject* z = GameObject::Create(name, parent);
    z->transform().SetLocalPose(centre, EulerDegrees(Vec3(0, yaw, 0)));
    auto* box = z->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return z;
}

// The looks of the two towns: downtown is tall and cool, the old town low and warm.
struct Look {
    Vec3 asphalt, pavement, kerb, grass, wall;
    std::vector<Vec3> walls;
    std::vector<Vec3> buildingSizes;  // width, height, depth
    float setback;                    // from the kerb to the building line
    float treeEvery;                  // metres between street trees
};

// Any name but "oldtown", the empty one included, gets the downtown look. The braces fill Look in
// the order of its fields, so a field added in the middle has to be added to both lists.
Look LookOf(const std::string& look) {
    if (look == "oldtown") {
        return {{0.25f, 0.24f, 0.24f}, {0.72f, 0.62f, 0.5f}, {0.8f, 0.76f, 0.7f}, {0.38f, 0.55f, 0.28f}, {0.6f, 0.5f, 0.42f},
                {{0.85f, 0.55f, 0.4f}, {0.9f, 0.8f, 0.6f}, {0.78f, 0.45f, 0.32f}, {0.95f, 0.9f, 0.82f}, {0.7f, 0.62f, 0.4f},
                 {0.62f, 0.7f, 0.55f}},
                {{10, 7, 10}, {12, 9, 11}, {8, 6, 9}, {14, 10, 12}, {9, 12, 9}, {16, 8, 12}},
                2.5f,
                9.0f};
    }
    return {{0.19f, 0.2f, 0.22f}, {0.62f, 0.63f, 0.64f}, {0.78f, 0.78f, 0.76f}, {0.34f, 0.48f, 0.3f}, {0.55f, 0.57f, 0.6f},
            {{0.55f, 0.6f, 0.68f}, {0.72f, 0.74f, 0.78f}, {0.42f, 0.46f, 0.52f}, {0.84f, 0.82f, 0.78f}, {0.35f, 0.42f, 0.5f},
             {0.62f, 0.5f, 0.42f}},
            {{16, 24, 14}, {14, 36, 14}, {20, 18, 16}, {12, 48, 12}, {18, 30, 16}, {22, 14, 18}},
            4.0f,
            16.0f};
}

struct BuildingKind {
    Vec3 size;
    std::shared_ptr<Mesh> walls, windows;
};

// One pair of meshes for each building size, shared by the buildings of that size. Their origin is
// at ground level in the middle of the footprint, so a building is placed by the point it stands
// on.
std::vector<BuildingKind> Kinds(const Look& look) {
    std::vector<BuildingKind> out;
    for (const Vec3& s : look.buildingSizes) {
        MeshKit walls, windows;
        walls.Add(Mesh::Box(s), Pose({0, s.y * 0.5f, 0}));
        // A roof slab 0.5 m thick on top of the walls, overhanging them by 0.2 m on each side.
        walls.Add(Mesh::Box({s.x + 0.4f, 0.5f, s.z + 0.4f}), Pose({0, s.y + 0.25f, 0}));
        // A floor takes 3 m after the first 1.5 m: a height of 24 gives 22.5 / 3 = 7.5, so 7 rows
        // of windows, the top one centred at 20 m. A building too low for one whole floor still
        // gets one row.
        const int floors = std::max(1, static_cast<int>((s.y - 1.5f) / 3.0f));
        for (int f = 0; f < floors; ++f) {
            float y = 2.0f + f * 3.0f;
            // Each row is two boxes that run right through the building and stick out 3 cm beyond
            // the walls: this one shows on the front and back, the next on the two sides.
            windows.Add(Mesh::Box({s.x * 0.86f, 1.3f, s.z + 0.06f}), Pose({0, y, 0}));
            windows.Add(Mesh::Box({s.x + 0.06f, 1.3f, s.z * 0.86f}), Pose({0, y, 0}));
        }
        out.push_back({s, walls.Build(), windows.Build()});
    }
    return out;
}

// Cut lines of the blocks along one axis: the boundary, each road's two kerbs, the boundary.
std::vector<std::pair<float, float>> Cells(const std::vector<CityRoad>& roads, float lo, float hi) {
    std::vector<std::pair<float, float>> out;
    float from = lo;
    // The roads have to be in rising order of position. With bounds 0 and 100 and roads 10 wide at
    // 30 and 70 the cells are 0 to 25, 35 to 65 and 75 to 100: one more than there are roads, and
    // one cell for the whole length when there are none.
    for (const CityRoad& r : roads) {
        out.emplace_back(from, r.at - r.width * 0.5f);
        from = r.at + r.width * 0.5f;
    }
    out.emplace_back(from, hi);
    return out;
}

void AddSun(World& w, const std::string& look) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Linear;
    env.fogStart = 70;
    env.fogEnd = 195;  // the city camera's far plane is about 200 m: the fog hides its edge
    env.shadowDistance = 40;
    // Downtown keeps the environment's own sky and fog colours; the old town replaces them with
    // warmer ones.
    if (look == "oldtown") {
        env.skyHorizon = {0.93f, 0.84f, 0.72f};
        env.fogColor = {0.9f, 0.83f, 0.74f};
        env.skyZenith = {0.32f, 0.52f, 0.82f};
    }
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles(look == "oldtown" ? Vec3(32, 60, 0) : Vec3(52, -30, 0));
    Light* l = sun->AddComponent<Light>();
    l->shadows = true;
    l->intensity = look == "oldtown" ? 1.1f : 1.0f;
}

// A traffic loop along one road: up the right lane, round the end, back down the other lane.
TrafficLane* RoadLoop(GameObject* root, bool avenue, float at, float from, float to) {
    auto* lane = GameObject::Create(avenue ? "AvenueTraffic" : "StreetTraffic", root)->AddComponent<TrafficLane>();
    // Turns a place along the road and an offset across it into a world point, so that one list of
    // points serves both avenues and streets.
    auto P = [&](float along, float across) { return avenue ? Vec3(at + across, 0, along) : Vec3(along, 0, at + across); };
    // Facing +Z the right is +X; facing +X it is -Z.
    const float o = avenue ? kLaneOffset : -kLaneOffset;
    // The points run in driving order, since distances along the lane are measured that way by the
    // stop lines and exits.
    std::vector<Vec3> points;
    points.push_back(P(from, o));
    points.push_back(P(to, o));
    // A half circle about the road's centre line at its end. k stops short of 0 and 6 because
    // those are the ends of the two straights, already in the list. At k = 3 the lane is on the
    // centre line, kLaneOffset beyond `to`, so the loop reaches that much further than the range
    // it was given.
    for (int k = 1; k < 6; ++k) {
        float a = 3.1415926f * static_cast<float>(k) / 6;
        points.push_back(P(to + std::sin(a) * kLaneOffset, o * std::cos(a)));
    }
    points.push_back(P(to, -o));
    points.push_back(P(from, -o));
    // The same half circle at the near end. It stops one step before the first point, which is not
    // repeated: the flag passed to SetPoints() closes the loop.
    for (int k = 1; k < 6; ++k) {
        float a = 3.1415926f * static_cast<float>(k) / 6;
        points.push_back(P(from - std::sin(a) * kLaneOffset, -o * std::cos(a)));
    }
    lane->SetPoints(std::move(points), true);
    lane->speedLimit = kCitySpeed;
    // Round what stands in the lane by the oncoming lane, or squeezed along the kerb.
    lane->passOffsets = {2 * kLaneOffset, -2.0f};
    return lane;
}

// A point of the curve from a to c pulled towards b.
Vec3 Bend(const Vec3& a, const Vec3& b, const Vec3& c, float t) {
    // A quadratic curve: t = 0 gives a, t = 1 gives c, and t = 0.5 gives a quarter of a, half of b
    // and a quarter of c. It leaves a heading for b and arrives at c coming from b.
    return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
}

// The ways off a loop's approach to a junction: right and left onto the crossing road's loop,
// each a short lane round the corner from the junction's mouth to its far side. Turning left
// crosses the oncoming lane, whose traffic goes first.
void AddTurns(GameObject* net, const Vec3& node, const Vec3& in, float halfCross, float halfOwn, TrafficLane* inLoop,
              TrafficLane* crossLoop) {
    const Vec3 right = RightOf(in);
    // The place in the incoming lane level with the near edge of the crossing road. It is half a
    // metre or less from the loop only if the loop comes this far; otherwise there is nothing to
    // turn off from and no turn is made.
    const Vec3 mouth = node - in * halfCross + right * kLaneOffset;
    const float mouthAt = inLoop->Project(mouth);
    if (glm::distance(inLoop->PointAt(mouthAt), mouth) > 0.5f) return;
    for (float side : {1.0f, -1.0f}) {
        const Vec3 out = right * side;
        // In the right-hand lane of the crossing road, as seen by a car leaving along `out`, level
        // with the edge of the road it came from.
        const Vec3 far = node + out * halfOwn + RightOf(out) * kLaneOffset;
        // A loop that turns round short of this junction has no lane to turn into.
        const float farAt = crossLoop->Project(far);
        if (glm::distance(crossLoop->PointAt(farAt), far) > 0.5f) continue;
        // Where the line of the old lane meets the line of the new one, so the curve leaves and
        // joins along the lanes. Coming along +Z to a node at the origin, the corner is at x =
        // kLaneOffset, with z = -kLaneOffset for the right turn and z = +kLaneOffset for the left.
        const Vec3 corner = node + right * kLaneOffset + RightOf(out) * kLaneOffset;
        std::vector<Vec3> points;
        for (int k = 0; k <= 8; ++k) points.push_back(Bend(mouth, corner, far, static_cast<float>(k) / 8));
        auto* turn = GameObject::Create(side > 0 ? "RightTurn" : "LeftTurn", net)->AddComponent<TrafficLane>();
        turn->SetPoints(std::move(points));
        turn->speedLimit = side > 0 ? kRightTurnSpeed : kLeftTurnSpeed;
        // The turn ends in the crossing loop at farAt. Its length is known only once its points
        // are set, so this comes after SetPoints().
        turn->exits.push_back({turn->length(), crossLoop->HandleAs<TrafficLane>(), farAt});
        LaneExit way{mouthAt, turn->HandleAs<TrafficLane>(), 0};
        // Both directions of a road are one loop, so the oncoming lane a left turn crosses is
        // another stretch of inLoop itself. The turn gives way to the stretch from 45 m before the
        // crossing point up to that point; if the loop does not pass there, there is nothing to
        // wait for.
        if (side < 0) {
            const Vec3 crossing = node - right * kLaneOffset;
            const float at = inLoop->Project(crossing);
            if (glm::distance(inLoop->PointAt(at), crossing) < 0.5f) way.giveWay.push_back({inLoop->HandleAs<TrafficLane>(), at - 45.0f, at});
        }
        inLoop->exits.push_back(std::move(way));
    }
}

}  // namespace

// Goes from a light group up to its parent, which is the junction that holds the cycle. Both
// groups of a pair hang under the same junction, so the first is enough. An entry whose group,
// parent or junction component is gone is passed over.
void UseEverydayLights(CityMapInfo& map) {
    for (const auto& pair : map.lights) {
        TrafficLightGroup* g = pair[0].get();
        Transform* junction = g ? g->transform().parent() : nullptr;
        if (auto* j = junction ? junction->gameObject().GetComponent<TrafficJunction>() : nullptr) {
            j->SetCycle(kEverydayGreen, kEverydayYellow, kEverydayAllRed);
        }
    }
}

TrafficLightGroup* CityMapInfo::Light(int avenue, int street, bool alongAvenue) const {
    // The lights are stored avenue by avenue: with 3 streets, avenue 1 and street 2 give 1 * 3 + 2
    // = 5. AddCityTrafficNetwork() fills the list with the same formula and puts the avenue's
    // group first in each pair, so the two have to change together.
    std::size_t k = static_cast<std::size_t>(avenue) * plan.streets.size() + static_cast<std::size_t>(street);
    if (k >= lights.size()) return nullptr;
    return lights[k][alongAvenue ? 0 : 1].get();
}

void AddCityTrafficNetwork(GameObject* root, const CityPlan& plan, float minX, float maxX, float minZ, float maxZ,
                           CityMapInfo& out) {
    GameObject* net = GameObject::Create("traffic", root);
    auto housing = SceneryMaterial("SignalHousing", {0.12f, 0.13f, 0.14f}, 0.4f);
    auto poleMat = SceneryMaterial("SignalPole", {0.35f, 0.37f, 0.4f}, 0.5f);
    auto lampMesh = Mesh::Box({0.28f, 0.28f, 0.08f});
    std::shared_ptr<Material> lampMats[] = {SceneryMaterial("SignalRed", {1.0f, 0.12f, 0.08f}, 0, MaterialKind::Emissive),
                                            SceneryMaterial("SignalYellow", {1.0f, 0.75f, 0.1f}, 0, MaterialKind::Emissive),
                                            SceneryMaterial("SignalGreen", {0.15f, 1.0f, 0.35f}, 0, MaterialKind::Emissive)};
    MeshKit poles, heads;
    const int na = static_cast<int>(plan.avenues.size()), ns = static_cast<int>(plan.streets.size());
    // The lights are replaced as a whole, while the loops further down are appended to whatever
    // out.lanes already holds.
    out.lights.assign(static_cast<std::size_t>(na * ns), {});

    // Every loop is made before the first junction, because a junction's turns join the loops of
    // both its roads.
    std::vector<TrafficLane*> avenueLoops, streetLoops;
    for (const CityRoad& a : plan.avenues) {
        // The half circles at the ends reach kLaneOffset beyond the range passed in, so taking
        // that off here leaves kLoopEndGap between the loop and the edge of the town.
        avenueLoops.push_back(RoadLoop(net, true, a.at, minZ + kLoopEndGap + kLaneOffset, maxZ - kLoopEndGap - kLaneOffset));
    }
    for (const CityRoad& s : plan.streets) {
        streetLoops.push_back(RoadLoop(net, false, s.at, minX + kLoopEndGap + kLaneOffset, maxX - kLoopEndGap - kLaneOffset));
    }
    for (TrafficLane* l : avenueLoops) out.lanes.push_back(l->HandleAs<TrafficLane>());
    for (TrafficLane* l : streetLoops) out.lanes.push_back(l->HandleAs<TrafficLane>());

    for (int i = 0; i < na; ++i) {
        for (int j = 0; j < ns; ++j) {
            const CityRoad& av = plan.avenues[static_cast<std::size_t>(i)];
            const CityRoad& st = plan.streets[static_cast<std::size_t>(j)];
            const Vec3 node = plan.Node(i, j);
            GameObject* jo = GameObject::Create("Junction", net);
            // The offset below comes from the junction's indexes: (0, 0) starts at 0, (0, 1) at 13
            // % 12 * 5 = 5, (1, 0) at 35 and (1, 1) at 20 % 12 * 5 = 40. It stays within 0 to 55
            // in steps of 5.
            auto* junction = jo->AddComponent<TrafficJunction>();
            // Neighbouring junctions run out of step, as real ones do.
            junction->startOffset = static_cast<float>((i * 7 + j * 13) % 12) * 5.0f;
            TrafficLightGroup* groups[2];
            for (int g = 0; g < 2; ++g) {
                groups[g] = GameObject::Create(g == 0 ? "AvenueLights" : "StreetLights", jo)->AddComponent<TrafficLightGroup>();
                junction->groups.push_back(groups[g]->HandleAs<TrafficLightGroup>());
            }
            out.lights[static_cast<std::size_t>(i * ns + j)] = {groups[0]->HandleAs<TrafficLightGroup>(),
                                                                 groups[1]->HandleAs<TrafficLightGroup>()};
            // Four approaches: from the south and north along the avenue, west and east along the street.
            const Vec3 headings[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
            for (int k = 0; k < 4; ++k) {
                const Vec3 in = headings[k];
                // The first two headings drive along the avenue. For them halfCross, measured
                // along the way of travel, comes from the street's width and halfOwn, measured
                // across it, from the avenue's; for the other two it is the reverse.
                const bool alongAvenue = k < 2;
                TrafficLightGroup* group = groups[alongAvenue ? 0 : 1];
                const float halfCross = (alongAvenue ? st.width : av.width) * 0.5f;
                const float halfOwn = (alongAvenue ? av.width : st.width) * 0.5f;
                const Vec3 right = RightOf(in);
                const float yaw = HeadingOf(in);
                // The red-light zone: the incoming half of the road, across the junction's mouth.
                GameObject* zone = Zone(jo, "RedLightZone", node - in * (halfCross - 0.45f) + right * (halfOwn * 0.5f),
                                        {halfOwn - 0.6f, 2.0f, 1.5f}, yaw);
                // Zone() was given a centre at the node's height, so the box, 2 m high, is lifted
                // by half of that to stand on the road. On a road 12 m wide it covers 0.3 to 5.7 m
                // right of the centre line, which keeps it out of the oncoming half.
                zone->transform().SetLocalPosition(zone->transform().localPosition() + Vec3(0, 1.0f, 0));
                zone->AddComponent<t_light_red>();
                group->redLightZones.push_back(zone->handle());
                // The signal on the near right corner, facing the traffic it stops.
                const Vec3 base = node - in * (halfCross + 1.2f) + right * (halfOwn + 1.0f);
                // Poles and housings never change, so they are gathered into two meshes for the
                // whole town. The lamps below are objects of their own, as the light group holds a
                // handle to each.
                poles.Add(Mesh::Cylinder(0.1f, 3.4f, 6), Pose(base + Vec3(0, 1.7f, 0)));
                heads.Add(Mesh::Box({0.45f, 1.15f, 0.35f}), Pose(base + Vec3(0, 3.9f, 0), {0, yaw, 0}));
                for (int lamp = 0; lamp < 3; ++lamp) {
                    // Red is on top at 4.25 m, yellow at 3.9 and green at 3.55. The 0.2 m towards
                    // the oncoming driver puts the lamp's face just in front of the housing, which
                    // is 0.175 m deep on that side.
                    Vec3 p = base + Vec3(0, 4.25f - 0.35f * lamp, 0) - in * 0.2f;
                    GameObject* l = Draw(jo, "lamp", lampMesh, lampMats[lamp], p, Vec3(1.0f), yaw, false);
                    auto& list = lamp == 0 ? group->redLamps : lamp == 1 ? group->yellowLamps : group->greenLamps;
                    list.push_back(l->handle());
                }
                // Traffic on this approach waits at the stop line.
                TrafficLane* loop = alongAvenue ? avenueLoops[static_cast<std::size_t>(i)] : streetLoops[static_cast<std::size_t>(j)];
                Vec3 line = node - in * (halfCross + kStopLineBack) + right * kLaneOffset;
                // A loop that turns round short of this junction has no line here.
                const float at = loop->Project(line);
                // An approach the loop does not reach keeps its signal and red-light zone but gets
                // neither a stop line nor turns.
                if (glm::distance(loop->PointAt(at), line) > 1.0f) continue;
                // Past the line it needs the junction's depth and a car's room beyond it.
                const float exitRoom = 2 * halfCross + kStopLineBack + kQueueRoom;
                // With a crossing road 12 m wide the room asked for is 12 + kStopLineBack + 7 m,
                // measured from the line.
                loop->stopLines.push_back({at, group->HandleAs<TrafficLightGroup>(), exitRoom});
                AddTurns(net, node, in, halfCross, halfOwn, loop,
                         alongAvenue ? streetLoops[static_cast<std::size_t>(j)] : avenueLoops[static_cast<std::size_t>(i)]);
            }
        }
    }
    Draw(net, "signalPoles", poles.Build(), poleMat, Vec3(0.0f));
    Draw(net, "signalHeads", heads.Build(), housing, Vec3(0.0f));
}

namespace {

// What the parts of a city map share while it is built.
struct CityBuild {
    // A reference, so the plan passed to BuildCity() has to outlive this object, which lives just
    // for that call.
    const CityPlan& plan;
    const Look look;
    GameObject* root;
    // One sequence for every step: a draw added or removed anywhere changes the buildings, trees
    // and parked cars that come after it.
    Lcg rng;
    float minX, maxX, minZ, maxZ;
    // Meshes of size 1, so the scale given to Draw() is the size in metres.
    std::shared_ptr<Mesh> unitPlane = Mesh::Plane(1, 1), unitBox = Mesh::Box({1, 1, 1});

    // Whether a point along a road lies near one of the roads crossing it.
    bool NearJunction(bool avenue, float along) const {
        for (const CityRoad& r : avenue ? plan.streets : plan.avenues) {
            // The margin is 5 m beyond the kerb: a crossing road 10 m wide at 50 covers everything
            // between 40 and 60.
            if (std::fabs(along - r.at) < r.width * 0.5f + 5.0f) return true;
        }
        return false;
    }
};

// The asphalt of the whole town (blocks stand on it), grass beyond the wall; and the wall all
// round that no car gets past.
void AddCityGround(CityBuild& b) {
    auto asphalt = SceneryMaterial("CityAsphalt", b.look.asphalt, 0.15f);
    auto grass = SceneryMaterial("CityGrass", b.look.grass);
    auto wallMat = SceneryMaterial("CityBoundary", b.look.wall);
    const float minX = b.minX, maxX = b.maxX, minZ = b.minZ, maxZ = b.maxZ;
    GameObject* root = b.root;
    Draw(root, "asphalt", b.unitPlane, asphalt, {(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f}, {maxX - minX, 1, maxZ - minZ}, 0, false);
    const float far = 600;
    // The west and east strips run 600 m past the town at both ends and so fill the corners; the
    // south and north ones are just as wide as the town and do not overlap them.
    Draw(root, "grassWest", b.unitPlane, grass, {minX - far * 0.5f, -0.01f, (minZ + maxZ) * 0.5f}, {far, 1, maxZ - minZ + 2 * far}, 0, false);
    Draw(root, "grassEast", b.unitPlane, grass, {maxX + far * 0.5f, -0.01f, (minZ + maxZ) * 0.5f}, {far, 1, maxZ - minZ + 2 * far}, 0, false);
    Draw(root, "grassSouth", b.unitPlane, grass, {(minX + maxX) * 0.5f, -0.01f, minZ - far * 0.5f}, {maxX - minX, 1, far}, 0, false);
    Draw(root, "grassNorth", b.unitPlane, grass, {(minX + maxX) * 0.5f, -0.01f, maxZ + far * 0.5f}, {maxX - minX, 1, far}, 0, false);
    {
        GameObject* g = GameObject::Create("ground", root);
        auto* c = g->AddComponent<MeshCollider>();
        // The ground that can be driven on ends 40 m outside the boundary, far short of the grass
        // that is drawn.
        const float e = 40;
        c->vertices = {{minX - e, 0, minZ - e}, {maxX + e, 0, minZ - e}, {maxX + e, 0, maxZ + e}, {minX - e, 0, maxZ + e}};
        // Both triangles are wound alike, so that the cross product of their first two edges
        // points up.
        c->indices = {0, 2, 1, 0, 3, 2};
        c->groundKind = GroundKind::Asphalt;
    }
    // The sides are south, north, west and east. A wall is 1 m thick and centred 0.5 m outside the
    // boundary, so its inner face is on it; the 2 m of extra length closes the corners.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float len = alongX ? maxX - minX + 2 : maxZ - minZ + 2;
        Vec3 c = alongX ? Vec3((minX + maxX) * 0.5f, 1.5f, side == 0 ? minZ - 0.5f : maxZ + 0.5f)
                        : Vec3(side == 2 ? minX - 0.5f : maxX + 0.5f, 1.5f, (minZ + maxZ) * 0.5f);
        Vec3 size = alongX ? Vec3(len, 3, 1) : Vec3(1, 3, len);
        GameObject* wall = Draw(root, "boundary", b.unitBox, wallMat, c, size);
        wall->SetTag("engel");
        wall->AddComponent<BoxCollider>();  // a unit box, scaled with the wall
    }
}

// Markings: centre dashes, stop lines and zebra crossings, one mesh for the whole town.
void AddMarkings(CityBuild& b) {
    const CityPlan& plan = b.plan;
    auto paint = SceneryMaterial("CityPaint", {0.95f, 0.95f, 0.9f});
    MeshKit marks;
    auto dash = Mesh::Box({0.15f, 0.01f, 3.0f});
    for (const CityRoad& a : plan.avenues) {
        // A dash of 3 m every 8 m leaves gaps of 5 m. The paint is 1 cm thick and centred at 6 mm,
        // so its underside is 1 mm above the asphalt and does not coincide with it.
        for (float z = b.minZ + 4; z < b.maxZ - 4; z += 8) {
            if (!b.NearJunction(true, z)) marks.Add(*dash, Pose({a.at, 0.006f, z}));
        }
    }
    for (const CityRoad& s : plan.streets) {
        for (float x = b.minX + 4; x < b.maxX - 4; x += 8) {
            if (!b.NearJunction(false, x)) marks.Add(*dash, Pose({x, 0.006f, s.at}, {0, 90, 0}));
        }
    }
    auto stripe = Mesh::Box({0.5f, 0.01f, 2.4f});
    for (std::size_t i = 0; i < plan.avenues.size(); ++i) {
        for (std::size_t j = 0; j < plan.streets.size(); ++j) {
            const Vec3 node = plan.Node(static_cast<int>(i), static_cast<int>(j));
            const Vec3 headings[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
            for (int k = 0; k < 4; ++k) {
                const Vec3 in = headings[k];
                const float halfCross = (k < 2 ? plan.streets[j].width : plan.avenues[i].width) * 0.5f;
                const float own = k < 2 ? plan.avenues[i].width : plan.streets[j].width;
                const float yaw = HeadingOf(in);
                const Vec3 right = RightOf(in);
                // The crossing, then the stop line on the incoming half.
                for (float x = -own * 0.5f + 0.8f; x < own * 0.5f - 0.5f; x += 1.1f) {
                    // Stripes 0.5 m wide every 1.1 m. A road 12 m wide gets ten, centred from -5.2
                    // to 4.7 m across it. They run from 0.1 to 2.5 m outside the crossing road's
                    // edge.
                    marks.Add(*stripe, Pose(node - in * (halfCross + 1.3f) + right * x + Vec3(0, 0.006f, 0), {0, yaw, 0}));
                }
                // Covers the incoming half only. It is placed by the same kStopLineBack as the
                // traffic's own stop line, so that cars and paint stay together when that distance
                // changes.
                marks.Add(Mesh::Box({own * 0.5f - 0.3f, 0.01f, 0.35f}),
                          Pose(node - in * (halfCross + kStopLineBack + 0.2f) + right * (own * 0.25f) + Vec3(0, 0.006f, 0), {0, yaw, 0}));
            }
        }
    }
    Draw(b.root, "markings", marks.Build(), paint, Vec3(0.0f), Vec3(1.0f), 0, false);
}

// Made once by AddCityBlocks() and shared by all blocks. kinds and walls must not be empty, since
// AddCityBuildings() takes an index modulo their sizes.
struct CityLooks {
    std::shared_ptr<Material> pavement, kerb, windows, trunkMat, crownMat, lawn;
    std::vector<std::shared_ptr<Material>> walls;
    std::vector<BuildingKind> kinds;
    std::shared_ptr<Mesh> trunk = Mesh::Cylinder(0.18f, 2.4f, 6), crown = Mesh::Cone(1.6f, 4.2f, 7);
};

// Buildings along each side of a block, facing the street.
void AddCityBuildings(CityBuild& b, const CityLooks& looks, GameObject* block, float x0, float z0, const Vec3& size) {
    const float x1 = x0 + size.x, z1 = z0 + size.z;
    // Sides 0 and 2 are the rows along x at z0 and z1, sides 1 and 3 the rows along z at x0 and
    // x1.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side % 2 == 0;
        const float span = alongX ? size.x : size.z;
        // Rows along z begin and end 20 m from the block's ends instead of 2, leaving the corners
        // to the rows along x.
        float t = alongX ? 2.0f : 2.0f + 18.0f;
        const float end = alongX ? span - 2.0f : span - 20.0f;
        while (true) {
            // The modulo keeps the index inside the list even if the product comes out as the
            // list's size.
            const BuildingKind& bk = looks.kinds[static_cast<std::size_t>(b.rng.Next() * looks.kinds.size()) % looks.kinds.size()];
            // Rows along z are turned by 90 degrees, which swaps the building's width and depth as
            // seen from the block.
            float wdt = alongX ? bk.size.x : bk.size.z, dep = alongX ? bk.size.z : bk.size.x;
            // The first pick that does not fit ends the row; no smaller building is tried in its
            // place.
            if (t + wdt > end) break;
            // Keeps a row to its own half of the block, so that opposite rows do not meet: a
            // building 16 m deep with a setback of 4 m needs a block at least 40 m deep.
            if (dep + b.look.setback > (alongX ? size.z : size.x) * 0.5f) break;
            float along = (alongX ? x0 : z0) + t + wdt * 0.5f;
            float off = b.look.setback + dep * 0.5f;
            Vec3 p = side == 0 ? Vec3(along, kKerbHeight, z0 + off)
                   : side == 2 ? Vec3(along, kKerbHeight, z1 - off)
                   : side == 1 ? Vec3(x0 + off, kKerbHeight, along)
                               : Vec3(x1 - off, kKerbHeight, along);
            GameObject* o = Draw(block, "building", bk.walls, looks.walls[static_cast<std::size_t>(b.rng.Next() * looks.walls.size()) % looks.walls.size()],
                                 p, Vec3(1.0f), alongX ? 0.0f : 90.0f);
            Draw(o, "windows", bk.windows, looks.windows, Vec3(0.0f), Vec3(1.0f), 0, false);
            o->SetTag("engel");
            auto* c = o->AddComponent<BoxCollider>();
            // The size is the unturned one because the collider turns with the building. Its
            // centre is raised by half the height, as the building's origin is at its foot.
            c->size = bk.size;
            c->center = {0, bk.size.y * 0.5f, 0};
            t += wdt + b.rng.Range(1.0f, 4.0f);
        }
    }
}

// One block: a raised pavement inside its kerb, a fail zone over it, buildings set back and
// street trees, or a park of trees.
void AddCityBlock(CityBuild& b, const CityLooks& looks, GameObject* blocks, std::size_t ci, std::size_t cj, float x0, float x1,
                  float z0, float z1) {
    const Vec3 centre((x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f);
    const Vec3 size(x1 - x0, kKerbHeight, z1 - z0);
    // Parks are named by cell and not by road: cell 0 lies between the boundary and the first
    // road, in the order Cells() gives.
    const bool park = std::find(b.plan.parks.begin(), b.plan.parks.end(),
                                std::make_pair(static_cast<int>(ci), static_cast<int>(cj))) != b.plan.parks.end();
    GameObject* block = GameObject::Create("block", blocks);
    GameObject* slab = Draw(block, "pavement", b.unitBox, park ? looks.lawn : looks.pavement, centre + Vec3(0, kKerbHeight * 0.5f, 0), size);
    slab->AddComponent<BoxCollider>();
    slab->SetTag("engel");
    // The kerb is 0.3 m wide, lies outside the block's own size and stands 2 cm above the
    // pavement. The two pieces along x are longer by its width at each end, to fill the corners.
    const float k = 0.3f, kh = kKerbHeight + 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        Draw(block, "kerb", b.unitBox, looks.kerb, centre + Vec3(0, kh * 0.5f, side * (size.z + k) * 0.5f), {size.x + 2 * k, kh, k});
        Draw(block, "kerb", b.unitBox, looks.kerb, centre + Vec3(side * (size.x + k) * 0.5f, kh * 0.5f, 0), {k, kh, size.z});
    }
    // The zone begins 0.2 m above the road and 0.2 m in from the edge of the block, so touching
    // the kerb from the road does not yet reach it.
    Zone(block, "pavementZone", centre + Vec3(0, 1.2f, 0), {size.x - 0.4f, 2.0f, size.z - 0.4f}, 0)->SetTag("fail");
    if (park) {
        // One tree for each 90 square metres, rounded down: a park of 40 by 36 m gets 16.
        const int trees = static_cast<int>(size.x * size.z / 90.0f);
        for (int n = 0; n < trees; ++n) {
            Vec3 p(b.rng.Range(x0 + 4, x1 - 4), kKerbHeight, b.rng.Range(z0 + 4, z1 - 4));
            Draw(block, "trunk", looks.trunk, looks.trunkMat, p + Vec3(0, 1.2f, 0));
            Draw(block, "crown", looks.crown, looks.crownMat, p + Vec3(0, 1.8f, 0), Vec3(b.rng.Range(0.8f, 1.4f)));
        }
        return;
    }
    AddCityBuildings(b, looks, block, x0, z0, size);
    // Street trees stand along the two edges that run in x. Downtown, with one every 16 m, a block
    // 60 m wide has them at 6, 22 and 38 m; the next, at 54, is no longer below the limit.
    for (float x = x0 + 6; x < x1 - 6; x += b.look.treeEvery) {
        for (float z : {z0 + 1.2f, z1 - 1.2f}) {
            Draw(block, "trunk", looks.trunk, looks.trunkMat, {x, kKerbHeight + 1.2f, z});
            Draw(block, "crown", looks.crown, looks.crownMat, {x, kKerbHeight + 1.8f, z}, Vec3(0.8f));
        }
    }
}

void AddCityBlocks(CityBuild& b) {
    CityLooks looks;
    looks.pavement = SceneryMaterial("CityPavement", b.look.pavement);
    looks.kerb = SceneryMaterial("CityKerb", b.look.kerb);
    looks.kinds = Kinds(b.look);
    for (std::size_t k = 0; k < b.look.walls.size(); ++k) {
        looks.walls.push_back(SceneryMaterial(("CityWall" + std::to_string(k)).c_str(), b.look.walls[k]));
    }
    looks.windows = SceneryMaterial("CityWindows", {0.15f, 0.2f, 0.28f}, 0.9f);
    looks.trunkMat = SceneryMaterial("CityTrunk", {0.38f, 0.27f, 0.18f});
    looks.crownMat = SceneryMaterial("CityCrown", b.plan.look == "oldtown" ? Vec3(0.28f, 0.5f, 0.2f) : Vec3(0.2f, 0.42f, 0.24f));
    looks.lawn = SceneryMaterial("CityLawn", b.look.grass);
    GameObject* blocks = GameObject::Create("blocks", b.root);
    // Avenues cut the town along x and streets along z, so 2 avenues and 3 streets make 3 * 4 = 12
    // blocks. The order of the loops is also the order in which the blocks draw random numbers.
    const auto xs = Cells(b.plan.avenues, b.minX, b.maxX), zs = Cells(b.plan.streets, b.minZ, b.maxZ);
    for (std::size_t ci = 0; ci < xs.size(); ++ci) {
        for (std::size_t cj = 0; cj < zs.size(); ++cj) AddCityBlock(b, looks, blocks, ci, cj, xs[ci].first, xs[ci].second, zs[cj].first, zs[cj].second);
    }
}

// Parked rows along the wide roads, clear of the junctions and their crossings.
void AddParkedRows(CityBuild& b) {
    GameObject* parked = GameObject::Create("parked", b.root);
    // Runs on from road to road, so neighbouring cars are given different numbers.
    int colour = 0;
    auto parkRow = [&](bool avenue, const CityRoad& r) {
        const float lo = avenue ? b.minZ : b.minX, hi = avenue ? b.maxZ : b.maxX;
        auto nearCrossing = [&](float t) {
            for (const CityRoad& c : avenue ? b.plan.streets : b.plan.avenues) {
                if (std::fabs(t - c.at) < c.width * 0.5f + 9.0f) return true;
            }
            return false;
        };
        for (float side : {-1.0f, 1.0f}) {
            for (float t = lo + 10; t < hi - 10; t += b.rng.Range(6.5f, 11.0f)) {
                // A skipped place still goes through the loop's step, which draws the next
                // distance, so the row moves on past the junction.
                if (b.NearJunction(avenue, t) || nearCrossing(t)) continue;
                const float across = r.at + side * (r.width * 0.5f - 1.2f);
                Vec3 p = avenue ? Vec3(across, 0, t) : Vec3(t, 0, across);
                // Cars face the way their side of the road drives: +Z on the right of an avenue,
                // and -X on the +Z side of a street.
                float heading = avenue ? (side > 0 ? 0.0f : 180.0f) : (side > 0 ? -90.0f : 90.0f);
                MakeParkedCar(parked, p, heading, colour++);
            }
        }
    };
    for (const CityRoad& a : b.plan.avenues) if (a.parked) parkRow(true, a);
    for (const CityRoad& s : b.plan.streets) if (s.parked) parkRow(false, s);
}

}  // namespace

CityMapInfo* BuildCity(World& w, const CityPlan& plan) {
    AddSun(w, plan.look);
    GameObject* root = w.CreateObject(plan.name.empty() ? std::string("City") : plan.name);
    auto* info = root->AddComponent<CityMapInfo>();
    // Kept on the map because Light() and SpawnCityTraffic() read the plan from there later.
    info->plan = plan;
    CityBuild b{plan, LookOf(plan.look), root, Lcg{plan.seed * 2654435761u + 12345u}, plan.minX(), plan.maxX(), plan.minZ(), plan.maxZ()};
    AddCityGround(b);
    AddMarkings(b);
    AddCityBlocks(b);
    AddParkedRows(b);
    AddCityTrafficNetwork(root, plan, b.minX, b.maxX, b.minZ, b.maxZ, *info);
    return info;
}

Vec3 OpenMapStart(const CityPlan& plan) {
    // In the avenue's +Z lane, 25 m past the first street's edge: 31 m from the node for a street
    // 12 m wide. The plan needs at least one avenue and one street.
    return plan.Node(0, 0) + Vec3(kLaneOffset, 0, plan.streets[0].width * 0.5f + 25);
}

// Spreads up to count cars evenly over the joined length of all lanes, with some scatter, and
// moves each one on from places that are blocked or taken. The same map, seed and settings give
// the same places. Without lanes, length or a positive count it does nothing.
void SpawnCityTraffic(CityMapInfo& map, GameObject* parent, int count, const Vec3& keepClear, float clearRadius, unsigned seed,
                      float turnChance, bool passOnGreen) {
    std::vector<TrafficLane*> lanes;
    float total = 0;
    for (const auto& h : map.lanes) {
        if (TrafficLane* l = h.get()) {
            lanes.push_back(l);
            total += l->length();
        }
    }
    if (lanes.empty() || count <= 0 || total <= 0) return;
    Lcg rng{seed * 747796405u + 2891336453u};
    const CityPlan& plan = map.plan;
    auto blocked = [&](const Vec3& p) {
        // Measured on the ground plane, so a difference in height does not count.
        if (glm::distance(Vec2(p.x, p.z), Vec2(keepClear.x, keepClear.z)) < clearRadius) return true;
        // as_const gives both pointers the same type, which the braced list needs: plan is const
        // here and map is not. A place is blocked only when it is within 8 m of the kerbs of both
        // roads, which is to say around their junction.
        for (const std::vector<CityRoad>* avenues : {&plan.avenues, &std::as_const(map.quietAvenues)}) {
            for (const CityRoad& a : *avenues) {
                for (const CityRoad& s : plan.streets) {
                    if (std::fabs(p.x - a.at) < a.width * 0.5f + 8 && std::fabs(p.z - s.at) < s.width * 0.5f + 8) return true;
                }
            }
        }
        return false;
    };
    const float spacing = total / static_cast<float>(count);
    std::vector<std::pair<TrafficLane*, float>> taken;
    auto crowded = [&](TrafficLane* lane, float at) {
        for (auto [l, a] : taken) {
            if (l == lane && std::fabs(a - at) < 10.0f) return true;
        }
        return false;
    };
    int placed = 0;
    for (int k = 0; k < count; ++k) {
        // With 1000 m of lanes and 20 cars the spacing is 50 m, and car 3 starts its search
        // between 160 and 190 m.
        float d = (static_cast<float>(k) + rng.Range(0.2f, 0.8f)) * spacing;
        // Walk on along the lanes until the spot is clear.
        for (float tried = 0; tried < total; tried += 3.0f) {
            // The distance wraps round at the total, then is turned into a lane and a place on it:
            // with lanes of 300 and 200 m, 350 is 50 m along the second. A car that has tried the
            // whole length in steps of 3 m without finding room is left out.
            float at = std::fmod(d + tried, total);
            std::size_t li = 0;
            while (li + 1 < lanes.size() && at > lanes[li]->length()) at -= lanes[li++]->length();
            TrafficLane* lane = lanes[li];
            if (blocked(lane->PointAt(at)) || crowded(lane, at)) continue;
            taken.emplace_back(lane, at);
            GameObject* car = MakeTrafficCar(parent->world(), "TrafficCar_" + std::to_string(placed), lane, at);
            car->transform().SetParent(&parent->transform());
            auto* tc = car->GetComponent<TrafficCar>();
            // Between 8.8 and 11 m/s, so the cars do not all move in step.
            tc->maxSpeed = kCitySpeed * rng.Range(0.8f, 1.0f);
            tc->turnChance = turnChance;
            tc->passOnGreen = passOnGreen;
            // Made from the car's number, so each car gets its own seed and the same one on the
            // next run; the unsigned arithmetic may wrap.
            tc->seed = seed * 2654435761u + static_cast<unsigned>(placed) * 40503u + 1u;
            AddParkedCarLook(*car, placed + k * 3);
            ++placed;
            break;
        }
    }
}

}  // namespace vd
