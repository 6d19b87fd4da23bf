#pragma once
// The builders of the car's garage alternatives and the looks the garage draws them by.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/player_car_parts.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/resources/image.h"

namespace vd {

class GameObject;
class TextMesh;
class Camera;
class VehicleController;

// Builders of the alternatives, each hidden but item 0, in catalogue order.
std::array<FourJants, CarCatalogue::kRimStyles> AddRims(const std::array<GameObject*, 4>& wheelVisuals);
std::vector<Handle<GameObject>> AddSpoilers(GameObject& car, const std::shared_ptr<Material>& body);
std::vector<Handle<GameObject>> AddDecals(GameObject& car);
std::vector<Handle<GameObject>> AddDetails(GameObject& car, const std::shared_ptr<Material>& body);
std::vector<Handle<GameObject>> AddDetailOns(GameObject& car);
std::vector<Handle<GameObject>> AddExhausts(GameObject& car);

// What a rim style looks like, for the garage's picture of it (outside 0..20: style 0).
struct RimLook {
    int spokes;  // 0: a solid disc
    bool twin;   // spokes in pairs
    Vec3 colour;
};
RimLook RimLookOf(int style);

// A decal's outlines as seen from the side (x along the car, front at +x; y up, metres) and
// its colour, for the garage's picture of it (outside 0..21: decal 0, which has none).
struct DecalLook {
    std::vector<std::vector<Vec2>> shapes;
    Vec3 colour;
};
const DecalLook& DecalLookOf(int decal);

// The procedural body covers (stripes, camo, checks, flames, carbon ...), made once per run;
// entry 0 is nullptr.
const std::vector<const Image*>& CoverTextures();

// A shared material of the car's trim and parts by name, made once per run.
std::shared_ptr<Material> PartMaterial(const char* name, MaterialKind kind, const Vec4& colour, float gloss = 0.3f);

}  // namespace vd
