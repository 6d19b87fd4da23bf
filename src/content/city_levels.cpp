/*
 * Reads a city level's JSON, checks it against the city plan and turns it into a template function
 * that builds the level's objects under one root when called. ParseCityLevel checks the values,
 * LoadCityLevel adds the checks that need the plan, and the two level builders work out the route
 * once and keep it in the function they return. Positions along the road come from that route, as
 * distances in metres or as stretch units converted with AtStretch. Traffic is added only if a
 * CityMapInfo exists when the template is called, so the map has to be built first.
 */
#include "content/city_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/car_parts.h"
#include "content/city.h"
#include "content/level_data.h"
#include "content/parking_content.h"
#include "content/props.h"
#include "levels/beacon_fade.h"
#include "levels/level_buttons.h"  // LevelMoney, the reward a level carries
#include "levels/level_controller.h"
#include "progress/city_map_mode.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/text_resources.h"
#include "track/checkpoint.h"
#include "track/direction_signs.h"

namespace vd {
namespace {

using nlohmann::json;

// Bound of the loop in CityLevelPrefabs, counted from 1.
constexpr int kLevels = 40;

std::shared_ptr<Material> Glow(const char* name, const Vec3& c) { return PartMaterial(name, MaterialKind::Emissive, Vec4(c, 1), 0); }

// The pose is local to the parent. The level builders pass route points straight in, which land on
// the streets only while the level's root stays unmoved and unturned.
GameObject* Make(const char* name, GameObject* parent, const Vec3& p, float heading = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPose(p, EulerDegrees(Vec3(0, heading, 0)));
    return o;
}

// The box is centred on p, and its size is in the object's own frame: x across the heading, z
// along it. Callers lift p by half the height to stand the box on the road, as the 2 m high
// wrong-way zone is lifted by 1.
GameObject* Trigger(const char* name, GameObject* parent, const Vec3& p, float heading, const Vec3& size) {
    GameObject* o = Make(name, parent, p, heading);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
}

// A column of light seen over the roofs: where the car must go. It fades as the car comes near,
// so it never stands in the car on the spot.
void Beacon(GameObject* parent, const Vec3& colour, float height) {
    auto beam = Material::Make(colour.g > colour.r ? "BeaconGreen" : "BeaconGold", MaterialKind::Transparent, Vec4(colour, 0.85f));
    beam->SetColor("_EmissionColor", Vec4(colour, 1));
    // The cylinder is centred on its object, so half the height puts its foot at the parent's
    // origin: a 60 m beam sits at 30.
    GameObject* o = Make("beacon", parent, {0, height * 0.5f, 0});
    auto* r = o->AddComponent<MeshRenderer>(Mesh::Cylinder(0.45f, height, 8), beam);
    r->castShadows = false;
    parent->AddComponent<BeaconFade>()->beam = r->HandleAs<MeshRenderer>();
}

}  // namespace

// Returns at the first fault. It needs no plan, so whether the junctions exist and join up is left
// to BuildCityRoute, and the level's number is not set here.
std::optional<CityLevel> ParseCityLevel(std::string_view text, std::string_view mode, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<CityLevel> {
        if (error) *error = what;
        return std::nullopt;
    };
    std::optional<json> parsed = ParseLevelRoot(text, mode, error);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    CityLevel l;
    try {
        l.mode = std::string(mode);
        l.map = root.value("map", std::string());
        // Numbers are checked as read, before any is narrowed to its field's type.
        auto number = [&](const char* key, double def, double lo, double hi, double& out) {
            auto it = root.find(key);
            // A missing key takes the default. A value that is no number becomes lo - 1, so it
            // fails the range test like any bad number: "reward": "x" reads as -1, below 0.
            out = it == root.end() ? def : it->is_number() ? it->get<double>() : lo - 1;
            return out >= lo && out <= hi;
        };
        double reward, traffic, time, startAt, endAt;
        if (!number("reward", 100, 0, 100000, reward)) return fail("reward is out of range [0, 100000]");
        if (!number("traffic", 0, 0, 120, traffic)) return fail("traffic is out of range [0, 120]");
        if (!number("time", 90, 10, 900, time)) return fail("time is out of range [10, 900]");
        if (!number("startAt", 0.3, 0, 1, startAt) || !number("endAt", 0.6, 0, 1, endAt)) {
            return fail("startAt and endAt lie in [0, 1]");
        }
        // The range checks above keep these casts defined. Fractions are cut off, so a time of
        // 90.9 becomes 90.
        l.reward = static_cast<int>(reward);
        l.traffic = static_cast<int>(traffic);
        l.time = static_cast<int>(time);
        l.startAt = static_cast<float>(startAt);
        l.endAt = static_cast<float>(endAt);
        auto route = root.find("route");
        // Two junctions are the least that make one stretch.
        if (route == root.end() || !route->is_array() || route->size() < 2 || route->size() > 40) {
            return fail("route must list 2 to 40 junctions");
        }
        for (const json& n : *route) {
            if (!n.is_array() || n.size() != 2 || !n[0].is_number_integer() || !n[1].is_number_integer()) {
                return fail("a route junction is not [avenue, street]");
            }
            l.route.emplace_back(n[0].get<int>(), n[1].get<int>());
        }
        // A route of n junctions has n - 1 stretches, which is the highest position allowed: four
        // junctions take positions from 0 to 3.
        const float stretches = static_cast<float>(l.route.size() - 1);
        auto readStretches = [&](const char* key, std::vector<float>& out) -> bool {
            auto it = root.find(key);
            // A missing list is no fault here; the list stays empty and the caller decides whether
            // that will do.
            if (it == root.end()) return true;
            if (!it->is_array() || it->size() > 40) return false;
            for (const json& v : *it) {
                if (!v.is_number()) return false;
                double f = v.get<double>();
                if (!(f >= 0 && f <= stretches)) return false;
                out.push_back(static_cast<float>(f));
            }
            return true;
        };
        if (!readStretches("checkpoints", l.checkpoints)) return fail("checkpoints must be positions along the route");
        std::vector<float> pickups;
        // A missing and an empty list both mean no pickup. Anything else has to be exactly four,
        // because the level's array is fixed at four and the pickup is handed all of them.
        if (!readStretches("pickups", pickups) || (!pickups.empty() && pickups.size() != 4)) {
            return fail("pickups must be four positions along the route");
        }
        if (pickups.size() == 4) {
            std::copy(pickups.begin(), pickups.end(), l.pickups.begin());
            l.hasPickup = true;
        }
        if (mode == "checkpoint" && l.checkpoints.empty()) return fail("a checkpoint level needs checkpoints");
        // This holds for both modes. Equal neighbours pass. CheckpointLevelPrefab hands the points
        // over in list order, so the file's order is the driving order.
        if (!std::is_sorted(l.checkpoints.begin(), l.checkpoints.end())) return fail("checkpoints must run in route order");
    } catch (const json::exception&) {
        // Reached, for example, when "map" is there but is not a string: value() throws on a wrong
        // type, while the other fields test the type before reading.
        return fail("a value has the wrong type");
    }
    return l;
}

// Passes no error string, so a caller learns only that there is no route. A level that
// LoadCityLevel accepted for this plan has already passed the same build.
std::optional<CityRoute> RouteOfLevel(const CityLevel& level, const CityPlan& plan) {
    return BuildCityRoute(plan, level.route, level.startAt, level.endAt, nullptr);
}

std::optional<CityLevel> LoadCityLevel(std::string_view mode, int number, const CityPlan& plan) {
    return LoadLevelFile(mode, number, [&](std::string_view text, std::string* error) {
        std::optional<CityLevel> level = ParseCityLevel(text, mode, error);
        // Level numbers start at 1 but CityMapFor counts from 0, so level 1 asks for map index 0.
        if (level && level->map != CityMapFor(number - 1)) {
            *error = "it is played on " + std::string(CityMapFor(number - 1)) + ", not \"" + level->map + "\"";
            level.reset();
        }
        // The route is tried only on its own map, since junction indices mean nothing on another
        // grid. A level that belongs to a different map than the plan comes back with its route
        // untested.
        if (level && level->map == plan.name && !BuildCityRoute(plan, level->route, level->startAt, level->endAt, error)) {
            level.reset();
        }
        return level;
    });
}

// Gives an empty template when the route cannot be built. The returned function holds copies of
// the level, plan and route, so it can outlive the arguments and be called more than once, each
// call making a new set of objects.
Prefab CareerLevelPrefab(const CityLevel& level, const CityPlan& plan) {
    std::optional<CityRoute> maybeRoute = RouteOfLevel(level, plan);
    if (!maybeRoute) return {};
    return [level, plan, route = *maybeRoute]() -> GameObject* {
        char name[32];
        std::snprintf(name, sizeof name, "CareerLevel_%02d", level.number);
        GameObject* root = GameObject::Create(name);
        root->AddComponent<LevelMoney>()->levelMoney = level.reward;

        const float end = route.length();
        GameObject* finish = Make("finish", root, route.PointAt(end), HeadingOf(route.DirectionAt(end)));
        PlacedItem bay;
        bay.type = "bay";
        bay.length = 5.6f;
        bay.height = 3.2f;
        DressProp(*finish, bay);
        // The square the career's finish test measures, on the ground and over the roof.
        TargetSquare(*finish, kSpotHalfWidth, Glow("CareerTarget", {0.2f, 1.0f, 0.45f}),
                     PartMaterial("CareerTargetHalo", MaterialKind::Transparent, {0.2f, 1.0f, 0.45f, 0.55f}, 0));
        Beacon(finish, {0.2f, 1.0f, 0.45f}, 60);

        // Signs well ahead of each junction: which way the route goes there.
        for (const RouteJunction& j : route.junctions) {
            // The sign stands 22 m before the stop line. With the line at 25 it would be at 3,
            // almost on the start, so that junction gets none.
            float s = j.s - 22.0f;
            if (s < 4) continue;
            PlacedItem sign;
            // The type names the object and picks its dressing, so the component chosen below has
            // to follow the same turn.
            sign.type = j.turn == Turn::Right ? "sag" : j.turn == Turn::Left ? "sol" : "ileri";
            GameObject* o = Trigger(("yon_" + sign.type).c_str(), root, route.PointAt(s) + Vec3(0, 1.5f, 0),
                                    HeadingOf(route.DirectionAt(s)), {4.5f, 3.0f, 3.0f});
            if (j.turn == Turn::Right) o->AddComponent<yon_sag>();
            else if (j.turn == Turn::Left) o->AddComponent<yon_sol>();
            else o->AddComponent<yon_ileri>();
            DressProp(*o, sign);
        }

        // Wrong way: the oncoming lane of every stretch the route drives straight along.
        std::vector<std::pair<float, float>> stretches;
        float from = 0;
        for (const RouteJunction& j : route.junctions) {
            stretches.emplace_back(from, j.s - 6.0f);
            // The road being crossed sets the gap: driving along an avenue, that is the street's
            // width. For an 11 m road the next stretch starts 11 + 5 + 10 = 26 m after the stop
            // line.
            float cross = j.alongAvenue ? plan.streets[static_cast<std::size_t>(j.street)].width : plan.avenues[static_cast<std::size_t>(j.avenue)].width;
            from = j.s + cross + 2 * kStopLineBack + 10.0f;
        }
        stretches.emplace_back(from, end);
        for (auto [a, b] : stretches) {
            // Clamped to the route's end. If a then lies past b, the length is negative and the
            // test below drops the stretch along with the very short ones.
            b = std::min(b, end);
            if (b - a < 8) continue;
            float mid = (a + b) * 0.5f;
            float len = b - a;
            Vec3 d = route.DirectionAt(mid);
            // The route runs kLaneOffset right of the road's centre line, so twice that to the
            // left is the middle of the oncoming lane. The zone is 3 m wide and so stops 0.5 m
            // short of the centre line, which leaves a little room for drifting. One direction,
            // taken at the middle, serves the whole box because the stretch is straight.
            Vec3 centre = route.PointAt(mid) - RightOf(d) * (2 * kLaneOffset) + Vec3(0, 1.0f, 0);
            Trigger("wrongWay", root, centre, HeadingOf(d), {3.0f, 2.0f, len})->SetTag("fail");
        }

        if (CityMapInfo* map = FindObjectOfType<CityMapInfo>()) {
            // Keeps 40 m round the start free of cars. The level number is the seed, and the
            // default turn chance of 0 keeps cars to their roads unless held up.
            SpawnCityTraffic(*map, root, level.traffic, route.PointAt(0), 40, static_cast<unsigned>(level.number));
        }
        return root;
    };
}

// Works like CareerLevelPrefab but needs no copy of the plan, since everything it places is read
// off the route.
Prefab CheckpointLevelPrefab(const CityLevel& level, const CityPlan& plan) {
    std::optional<CityRoute> maybeRoute = RouteOfLevel(level, plan);
    if (!maybeRoute) return {};
    return [level, route = *maybeRoute]() -> GameObject* {
        char name[32];
        std::snprintf(name, sizeof name, "CheckpointLevel_%02d", level.number);
        GameObject* root = GameObject::Create(name);
        root->AddComponent<LevelMoney>()->levelMoney = level.reward;

        std::vector<Handle<GameObject>> positions;
        for (std::size_t k = 0; k < level.checkpoints.size(); ++k) {
            float s = route.AtStretch(level.checkpoints[k]);
            // These are bare positions with no collider; the trigger belongs to the marker from
            // CheckpointMarkerPrefab.
            positions.push_back(Make(("pt_" + std::to_string(k)).c_str(), root, route.PointAt(s))->handle());
        }
        GameObject* start = Make("carPos", root, route.PointAt(0) + Vec3(0, 0.45f, 0), HeadingOf(route.DirectionAt(0)));
        auto* cp = root->AddComponent<Checkpoint>();
        cp->levelTime = level.time;
        cp->pt = positions;
        cp->carPos = start->handle();

        if (level.hasPickup) {
            GameObject* pickup = Trigger("AddTime", root, route.PointAt(route.AtStretch(level.pickups[0])) + Vec3(0, 1.2f, 0), 0,
                                         {5.0f, 2.4f, 5.0f});
            auto* add = pickup->AddComponent<AddTime>();
            for (std::size_t k = 0; k < 4; ++k) {
                // The places hang on the root, not on the pickup, so they would stay put if the
                // pickup is moved from one to another.
                GameObject* place = Make(("place_" + std::to_string(k)).c_str(), root,
                                         route.PointAt(route.AtStretch(level.pickups[k])) + Vec3(0, 1.2f, 0));
                add->pos[k] = place->handle();
            }
            GameObject* look = Make("clock", pickup, Vec3(0.0f), 0);
            look->AddComponent<MeshRenderer>(Mesh::Cylinder(0.8f, 0.2f, 16), Glow("PickupCyan", {0.2f, 0.85f, 1.0f}))
                ->castShadows = false;
            // Tips the flat cylinder on its edge, so its round face stands upright like a clock.
            look->transform().SetLocalRotation(EulerDegrees(Vec3(90, 0, 0)));
        }

        if (CityMapInfo* map = FindObjectOfType<CityMapInfo>()) {
            // Adding 1000 keeps these seeds (1001 to 1040) apart from the career levels' 1 to 40.
            SpawnCityTraffic(*map, root, level.traffic, route.PointAt(0), 40, 1000u + static_cast<unsigned>(level.number));
        }
        return root;
    };
}

// The marker's origin is on the ground: the 4 m high box is centred at 2 and so spans 0 to 4. The
// "cp" tag is how CheckpointArrow finds it.
Prefab CheckpointMarkerPrefab() {
    return []() -> GameObject* {
        GameObject* marker = GameObject::Create("checkpoint");
        marker->SetTag("cp");
        auto* box = marker->AddComponent<BoxCollider>();
        box->size = {7.0f, 4.0f, 7.0f};
        box->center = {0, 2.0f, 0};
        box->isTrigger = true;
        marker->AddComponent<point>();
        // The gate's outline is the trigger's own footprint.
        TargetSquare(*marker, box->size.x * 0.5f, Glow("CheckpointGate", {1.0f, 0.78f, 0.15f}), nullptr, false);
        Beacon(marker, {1.0f, 0.78f, 0.15f}, 70);
        return marker;
    };
}

// Adds exactly one entry per number, empty where there is nothing to play, so level n stays at
// index n - 1. A mode other than "career" gets the checkpoint builder.
std::vector<Prefab> CityLevelPrefabs(std::string_view mode, const CityPlan& plan) {
    std::vector<Prefab> out;
    for (int n = 1; n <= kLevels; ++n) {
        // Levels of the other map are skipped before their files are read.
        if (CityMapFor(n - 1) != plan.name) {
            out.emplace_back();
            continue;
        }
        std::optional<CityLevel> level = LoadCityLevel(mode, n, plan);
        if (!level) out.emplace_back();
        else out.push_back(mode == "career" ? CareerLevelPrefab(*level, plan) : CheckpointLevelPrefab(*level, plan));
    }
    return out;
}

void CheckpointArrow::LateUpdate() {
    // The tag search runs only while no marker is held; after that the handle is reused.
    if (!marker_) {
        if (GameObject* m = GameObject::FindWithTag("cp")) marker_ = m->handle();
    }
    GameObject* c = car.get();
    GameObject* m = marker_.get();
    if (!c || !m) return;
    Vec3 from = c->transform().position();
    Vec3 to = m->transform().position() - from;
    // Height is dropped so the arrow stays level whatever the slope between car and marker.
    to.y = 0;
    // Almost on top of the marker there is no direction to normalise, so the arrow keeps its last
    // pose, position included, for that frame.
    if (glm::length(to) < 0.5f) return;
    transform().SetPose(from + Vec3(0, 2.3f, 0), LookRotation(glm::normalize(to)));
}

}  // namespace vd
