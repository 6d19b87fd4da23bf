#pragma once
// "Stunt": a walled concrete park of things to jump and ride: kickers, a container jump, a bus
// jump, a loop, a half-pipe and a quarter-pipe wall along the far side.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class VehicleController;
class World;

// A wedge ramp: its size (width, height, length), where it stands and which way it rises.
struct StuntRamp {
    std::string name;
    Vec3 size{1.0f};
    Vec3 at{0.0f};
    float yaw = 0;       // 180: the tall end at +Z, so a car driving along +Z goes up it
    bool steel = false;  // a landing's steel rather than a ramp's orange
};

// A kicker: where its toe meets the ground (it rises along +Z), its width and its lip's height.
struct StuntKicker {
    Vec3 toe{0.0f};
    float width = 5, height = 1;
};

// Where everything in the park stands: the designer's file resources/maps/Stunt.json.
struct StuntArenaLayout {
    static constexpr float kHalf = 150.0f;  // the walls stand this far out from the centre
    static constexpr float kLoopShift = 12.0f;  // the exit lane runs this far beside the entry
    Vec3 loopEntry{60, 0, -10};                // the loop's lowest point, entered along +Z
    // Metres of lane from the way in to the way out, and the heading that drives straight
    // through (the lane slants by the shift over its length).
    static float LoopLength();
    static float LoopHeading();
    Vec3 start{0, 0.6f, -128};
    std::vector<float> lanes;  // x of each painted lane from the start line
    std::vector<StuntKicker> kickers;
    std::vector<StuntRamp> ramps;
    std::vector<Vec3> containers;  // the container jump's, side by side across its gap
    std::vector<Vec3> yard;        // stacks of two along the west wall
    std::vector<Vec3> buses;       // the bus jump's, side by side across its gap
    float halfPipeX = 112, halfPipeFrom = -90, halfPipeTo = 60;  // its centre line, and its ends in z
};

// Reads and checks a park (every place inside the walls, sizes in range); on a fault `error`
// names it.
std::optional<StuntArenaLayout> ParseStuntArena(std::string_view json, std::string* error);
// The park from "maps/Stunt"; when it is missing or faulty it logs why and gives the bare park,
// walls and loop, so the map still opens.
StuntArenaLayout LoadStuntArena();

// Builds the map (sky, light, ground, features, walls); returns where the car starts.
Vec3 BuildStuntArena(World& world, const StuntArenaLayout& layout);
Vec3 BuildStuntArena(World& world);

// The park's setting of the car: springs stiff enough that its body stays clear of the road in
// the kickers' and pipes' curves, where a road car's soft springs let its bumpers touch down.
// Only this map sets it; the garage's suspension travel stays the player's.
struct StuntCarSetting {
    float spring = 140000.0f;  // N/m per wheel
    float damper = 9000.0f;    // N s/m per wheel
};
void ApplyStuntCarSetting(VehicleController& car, const StuntCarSetting& setting = {});

// On the loop the car rides stiffer springs and much softer dampers. A damper reads how fast the
// body closes on the road under its wheel, and a car pitching round a curve as tight as the
// loop's closes at the rear and opens at the front as it turns: the park's dampers turn that into
// a push that holds the nose down until the front springs bottom out and the body strikes the
// loop on its way up. Off the loop those soft dampers would let the car bounce off the kickers.
inline constexpr StuntCarSetting kLoopCarSetting{400000.0f, 3000.0f};

// Gives the car the park's setting, and the loop's while it is on the loop.
class StuntCarSettings : public Component {
public:
    Handle<VehicleController> car;
    Vec2 loopFrom{0.0f}, loopTo{0.0f};  // the loop's ground plan, x and z
    void FixedUpdate() override;

private:
    bool onLoop_ = false;
};
void FitStuntCar(VehicleController& car, const StuntArenaLayout& park);

}  // namespace vd
