/*
 * Turns the plain data of a parking level into a template that builds its game objects on demand.
 * The template holds its own copy of the level, and each run makes a fresh root with the bay,
 * obstacles, pins, signs and marks under it. Colliders and triggers are made here, while looks
 * come from one shared dresser. That dresser is read when a template runs, so it has to be
 * installed before a level is spawned, not before it is loaded.
 */
#include "content/parking_content.h"

#include <algorithm>

#include "levels/level_buttons.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// Built on first use, so installing a dresser does not depend on static initialisation order. It
// starts empty, which Dress treats as nothing to do.
PropDresser& Dresser() {
    static PropDresser dresser;
    return dresser;
}

GameObject* Place(const char* name, GameObject* parent, const PlacedItem& item, float y) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPose(Vec3(item.x, y, item.z), EulerDegrees(Vec3(0, item.heading, 0)));
    return o;
}

void Dress(GameObject* o, const PlacedItem& item) {
    if (Dresser()) Dresser()(*o, item);
}

}  // namespace

void SetPropDresser(PropDresser dresser) { Dresser() = std::move(dresser); }
void DressProp(GameObject& prop, const PlacedItem& item) { Dress(&prop, item); }

Vec3 ObstacleSize(const PlacedItem& item) {
    const std::string& t = item.type;
    // Zero or negative means not set: a wall with length 6 and height 0 comes out as 0.3 x 1.2 x
    // 6.
    auto len = [&](float def) { return item.length > 0 ? item.length : def; };
    auto high = [&](float def) { return item.height > 0 ? item.height : def; };
    if (t == "cone") return {0.45f, 0.75f, 0.45f};
    if (t == "barrier") return {0.35f, high(1.0f), len(2.0f)};
    if (t == "kerb") return {0.3f, high(0.18f), len(4.0f)};
    if (t == "wall") return {0.3f, high(1.2f), len(4.0f)};
    if (t == "pillar") return {0.6f, high(3.0f), 0.6f};
    // Parked cars by shape: sedan, hatchback, estate, van.
    static constexpr Vec3 kCars[kParkedCarShapes] = {
        {1.86f, 1.45f, 4.45f}, {1.76f, 1.5f, 3.95f}, {1.92f, 1.7f, 4.75f}, {2.0f, 2.1f, 5.1f}};
    // A type not matched above is sized as a parked car; the clamp keeps a bad shape inside the
    // table, so -1 gives the first entry.
    return kCars[std::clamp(item.shape, 0, kParkedCarShapes - 1)];
}

Prefab ParkingLevelPrefab(const ParkingLevel& level) {
    return [level]() -> GameObject* {
        char name[32];
        std::snprintf(name, sizeof name, "ParkingLevel_%02d", level.number);
        GameObject* root = GameObject::Create(name);
        root->AddComponent<LevelMoney>()->levelMoney = level.reward;

        PlacedItem bay = level.finish;
        bay.type = "spot";
        bay.length = level.bayLength;
        bay.width = level.bayWidth;
        Dress(Place("finish", root, bay, 0.0f), bay);

        for (const PlacedItem& item : level.obstacles) {
            Vec3 size = ObstacleSize(item);
            // Raised by half its height to stand on the ground: a default wall, 1.2 high, is
            // centred at 0.6.
            GameObject* o = Place(item.type.c_str(), root, item, size.y * 0.5f);
            o->SetTag("engel");
            o->AddComponent<BoxCollider>()->size = size;
            Dress(o, item);
        }
        for (const PlacedItem& item : level.pins) {
            GameObject* o = Place("pin", root, item, 1.0f);
            auto* zone = o->AddComponent<BoxCollider>();
            zone->size = {1.4f, 2.0f, 1.4f};
            zone->isTrigger = true;
            o->AddComponent<DestroyPin>()->timer = level.time;
            PlacedItem pin = item;
            pin.type = "pin";
            Dress(o, pin);
        }
        for (const PlacedItem& item : level.signs) {
            GameObject* o = Place(("yon_" + item.type).c_str(), root, item, 1.5f);
            // Across the lane, and long enough that its arrow stays up for a second or two.
            auto* zone = o->AddComponent<BoxCollider>();
            zone->size = {6.0f, 3.0f, 8.0f};
            zone->isTrigger = true;
            // Any type other than these two gets the yon_sol trigger.
            if (item.type == "ileri") o->AddComponent<yon_ileri>();
            else if (item.type == "sag") o->AddComponent<yon_sag>();
            else o->AddComponent<yon_sol>();
            Dress(o, item);
        }
        for (const PlacedItem& item : level.marks) Dress(Place(item.type == "bay" ? "paintedBay" : "paintedArrow", root, item, 0.0f), item);
        return root;
    };
}

std::vector<Prefab> ParkingLevelPrefabs() {
    std::vector<Prefab> out;
    for (int n = 1; n <= 40; ++n) {
        std::optional<ParkingLevel> level = LoadParkingLevel(n);
        // A failed level still takes its slot, so level n stays at index n - 1.
        out.push_back(level ? ParkingLevelPrefab(*level) : Prefab());
    }
    return out;
}

}  // namespace vd
