#pragma once
#include "platform/core/component.h"

namespace vd {

class World;

// The test track: flat asphalt with an off-road patch, boundary walls, a ramp, a loop of six
// traffic cars through a junction with two light groups, and the player's car "Car_0" driven
// from the keyboard. A diagnostic scene, loaded with --scene Proving.
void BuildProvingScene(World& world);

class ProvingScene {
public:
    // Dresses the scene with meshes once a renderer exists; the physics scene stands without it.
    inline static void (*visuals)(World& world) = nullptr;
};

// Stands in for the on-screen controls: arrows or WASD write the shared pedal flags and the
// steering angle the way the touch controls will. Down brakes while rolling forwards and
// reverses once stopped; Space is the handbrake.
class ProvingKeyboard : public Component {
public:
    float steerRate = 1500.0f;  // degrees of steering wheel per second
    void Update() override;
    void OnDisable() override;
};

}  // namespace vd
