#pragma once
// The building blocks of a city map, reusable by every map that has streets: the road grid
// with kerbs, pavements, crossings and markings; blocks of buildings; signalled junctions with
// their light groups and red-light zones; one traffic loop per road; parked rows; a boundary
// wall. BuildCity puts a whole plan down; SpawnCityTraffic fills its lanes with traffic.
#include <array>
#include <vector>

#include "content/city_plan.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class TrafficLane;
class TrafficLightGroup;
class World;

// On the map's root: what level content and the drivers on the map need to find.
class CityMapInfo : public Component {
public:
    CityPlan plan;
    // Per junction (avenue * streets + street): the light groups of the approaches along the
    // avenue (0) and along the street (1).
    std::vector<std::array<Handle<TrafficLightGroup>, 2>> lights;
    std::vector<Handle<TrafficLane>> lanes;
    // Avenues that cross the streets but carry no traffic and no lights of their own: their
    // crossings are junctions all the same, where no car may start.
    std::vector<CityRoad> quietAvenues;

    TrafficLightGroup* Light(int avenue, int street, bool alongAvenue) const;
};

// Builds the plan's map (sun, sky, ground, roads, blocks, junctions, lanes, boundary) under a
// root named after the plan.
CityMapInfo* BuildCity(World& world, const CityPlan& plan);

// Where the player's car stands on a city map opened with no level: in the first avenue's
// northbound lane, a good way past the south-west corner junction.
Vec3 OpenMapStart(const CityPlan& plan);

// Puts `count` traffic cars on the map's lanes, spread out, none inside a junction, none
// within `clearRadius` of `keepClear` (where the player starts) and none on another; fewer only
// when the lanes have no room left. Each car turns off at that share of the junctions it comes
// to (`seed` draws which); at none, it keeps to its road unless held up. With `passOnGreen`
// (the free drive's), a car held up may pass across a junction whose light it sees green.
void SpawnCityTraffic(CityMapInfo& map, GameObject* parent, int count, const Vec3& keepClear, float clearRadius,
                      unsigned seed, float turnChance = 0, bool passOnGreen = false);
// The share of junctions the free drive's everyday traffic turns off at.
inline constexpr float kEverydayTurnChance = 0.2f;
// The free drive's lights, seconds: a red no longer than a driver sits through without fuming
// (the other way's green and yellow and the clearing time either side), and a moment with every
// way red so the last car through on yellow is out of the junction first. The levels keep the
// long cycle their red-light zones are timed against.
inline constexpr float kEverydayGreen = 18.0f, kEverydayYellow = 3.0f, kEverydayAllRed = 1.0f;
// The longest a car that stops as its light turns yellow waits for green under those lights.
inline constexpr float kEverydayLongestRed = kEverydayYellow + 2 * kEverydayAllRed + kEverydayGreen + kEverydayYellow;
// Runs every junction of the map on the free drive's lights.
void UseEverydayLights(CityMapInfo& map);

// The traffic loops turn round this far inside the bounds they are given (short of the wall).
inline constexpr float kLoopEndGap = 4.0f;

// The traffic on a set of roads, for maps laid out elsewhere: a loop per road (up one side,
// round the end, back down the other) with its stop lines, and a signalled junction where an
// avenue crosses a street, with ways round its corners from each loop onto the other. The lights go in `lights` as CityMapInfo keeps them.
void AddCityTrafficNetwork(GameObject* root, const CityPlan& plan, float minX, float maxX, float minZ, float maxZ,
                           CityMapInfo& out);

}  // namespace vd
