#pragma once
// Everything on the player's car that the garage swaps and the controls, cameras and gauges
// drive, held as handles so no one has to search the car by name. The content layer builds the
// car and fills these in; everything above the controls only reads them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/engine_sound_settings.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/resources/image.h"

namespace vd {

class TextMesh;
class Camera;
class VehicleController;

// How many alternatives each garage category carries on the car.
namespace CarCatalogue {
inline constexpr int kRimStyles = 21;
inline constexpr int kSpoilers = 21;
inline constexpr int kDecals = 22;
inline constexpr int kDetails = 21;
inline constexpr int kDetailOns = 21;
inline constexpr int kExhausts = 21;
inline constexpr int kCovers = 21;
inline constexpr int kDrivers = 11;
}  // namespace CarCatalogue

// The four rim objects of one rim style on a car, one per wheel (front left, front right,
// rear left, rear right).
struct FourJants {
    std::array<Handle<GameObject>, 4> jant;
};

struct PlayerCarParts {
    Handle<GameObject> car;
    Handle<VehicleController> vehicle;
    std::array<Handle<GameObject>, 4> wheels;  // the wheel visuals, front left first
    EngineSoundSettings engineSound;           // this car's engine-sound tuning

    // Alternatives in catalogue order; item 0 is the stock part (an empty object where the
    // stock car has none).
    std::array<FourJants, CarCatalogue::kRimStyles> rims;
    std::vector<Handle<GameObject>> spoilers;
    std::vector<Handle<GameObject>> decals;
    std::vector<Handle<GameObject>> details;
    std::vector<Handle<GameObject>> detailOns;
    std::vector<Handle<GameObject>> exhausts;
    std::vector<const Image*> covers;  // entry 0 is nullptr: no cover
    // The garage car carries every driver figure on its seat (see AddAllDrivers); a level car
    // spawns just the stored one and leaves this empty.
    std::vector<Handle<GameObject>> drivers;

    Handle<GameObject> neon;
    Handle<GameObject> plateFront, plateBack;  // the objects carrying the plate texts
    Handle<TextMesh> plateFrontText, plateBackText;
    Handle<GameObject> stop, reverseLight, leftSignal, rightSignal;
    Handle<GameObject> wiperL, wiperR;
    Handle<GameObject> interiorView, driverSeat;
    Handle<GameObject> ibreGaz, ibreHiz;
    // The mirror camera's Camera starts disabled, since a second view of the map costs a
    // software renderer dearly: whoever shows image_Mirror enables it.
    Handle<GameObject> camMirror, imageMirror;
    std::uint32_t mirrorTexture = 0;  // render-target id the mirror camera draws into

    std::shared_ptr<Material> bodyMaterial;   // "_Color", "_MainTex"
    std::shared_ptr<Material> glassMaterial;  // "_Color"
    std::shared_ptr<Material> neonMaterial;   // "_TintColor"
};

// Sits on the car's root object.
class CarParts : public Component {
public:
    PlayerCarParts parts;
};

// The mirror's screen: the in-car interface draws this texture as a raw image.
class MirrorScreen : public Component {
public:
    TextureRef texture;
};

// The parts of a car made by MakePlayerCar (nullptr for any other object).
inline PlayerCarParts* FindCarParts(GameObject* car) {
    CarParts* c = car ? car->GetComponent<CarParts>() : nullptr;
    return c ? &c->parts : nullptr;
}

}  // namespace vd
