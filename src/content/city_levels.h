#pragma once
// Career and checkpoint levels on the city maps: resources/levels/career/NN.json and
// resources/levels/checkpoint/NN.json. A level names its map (odd numbers "Free_1", even
// "Free_0", as the level buttons choose), its route through the grid, the traffic it puts on
// the streets and its reward; a checkpoint level adds its time, its checkpoints and the four
// places of its time pickup, all as positions along the route.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/city_plan.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace vd {

struct CityLevel {
    std::string mode;  // "career" or "checkpoint"
    int number = 0;    // 1-based
    std::string map;
    int reward = 100;
    int traffic = 0;   // traffic cars on the map
    int time = 90;     // checkpoint: seconds on the bar
    std::vector<std::pair<int, int>> route;  // junctions (avenue, street)
    float startAt = 0.3f, endAt = 0.6f;      // along the first and the last block
    std::vector<float> checkpoints;          // route stretches: 1.5 is halfway along the second
    std::array<float, 4> pickups{};          // the time pickup's four places, likewise
    bool hasPickup = false;
};

// Parses and checks a level file of `mode`; the first fault goes to `error`.
std::optional<CityLevel> ParseCityLevel(std::string_view json, std::string_view mode, std::string* error);
// Loads level `number` of `mode`; checks it belongs to the map its number opens and that its
// route runs on that map. Logs and returns nothing otherwise.
std::optional<CityLevel> LoadCityLevel(std::string_view mode, int number, const CityPlan& plan);
// The route a level drives on its map.
std::optional<CityRoute> RouteOfLevel(const CityLevel& level, const CityPlan& plan);

// The content the city maps' spawner copies: a career level (start, the "finish" spot with its
// beacon, direction signs, wrong-way zones on the oncoming lanes, traffic), a checkpoint level
// (its Checkpoint route with the car's start, the time pickup, traffic) and the marker.
Prefab CareerLevelPrefab(const CityLevel& level, const CityPlan& plan);
Prefab CheckpointLevelPrefab(const CityLevel& level, const CityPlan& plan);
Prefab CheckpointMarkerPrefab();
// The forty levels of a mode as the map's spawner lists them; the levels of the other map and
// faulty files are empty templates.
std::vector<Prefab> CityLevelPrefabs(std::string_view mode, const CityPlan& plan);

// An arrow over the car that points at the checkpoint marker.
class CheckpointArrow : public Component {
public:
    Handle<GameObject> car;
    void LateUpdate() override;

private:
    Handle<GameObject> marker_;
};

}  // namespace vd
