#pragma once
// "Stunt": a walled concrete park of things to jump and ride: kickers, a container jump, a bus
// jump, a loop, a half-pipe and a quarter-pipe wall along the far side.
#include "platform/core/math.h"

namespace vd {

class VehicleController;
class World;

struct StuntArenaLayout {
    static constexpr float kHalf = 150.0f;  // the walls stand this far out from the centre
    static constexpr float kLoopTopRadius = 4.5f;  // the tightest curve, over the top
    static constexpr float kLoopShift = 12.0f;  // the exit lane runs this far beside the entry
    Vec3 loopEntry{60, 0, -10};                // the loop's lowest point, entered along +Z
    // Metres of lane from the way in to the way out, and the heading that drives straight
    // through (the lane slants by the shift over its length).
    static float LoopLength();
    static float LoopHeading();
    Vec3 start{0, 0.6f, -128};
};

// Builds the map (sky, light, ground, features, walls); returns where the car starts.
Vec3 BuildStuntArena(World& world);

// The park's setting of the car: springs stiff enough that its body stays clear of the road in
// the kickers' and pipes' curves, where a road car's soft springs let its bumpers touch down.
// Only this map sets it; the garage's suspension travel stays the player's.
struct StuntCarSetting {
    float spring = 140000.0f;  // N/m per wheel
    float damper = 9000.0f;    // N s/m per wheel
};
void ApplyStuntCarSetting(VehicleController& car, const StuntCarSetting& setting = {});

}  // namespace vd
