#pragma once
// The player's car after dark: tail lamps that glow, light thrown ahead, and the low beam and
// the tail lamps' red laid on the road as translucent pools that stay flat on the ground
// whatever the body does on its springs.
#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class Material;
class World;
struct Image;

// The low beam seen from above, drawn on a 13 m wide strip from the bumper 26 m out: a fan
// widening from the lamps, brightest some metres out, fading out before every edge.
const Image& LowBeamShape();

// Where a pool lies under a car: on the plane through the wheels' contact points, under the
// car's origin, facing the way the car faces.
struct GroundPose {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
};

// From the four contacts (front left, front right, rear left, rear right). With a wheel in the
// air the plane is not known: the pool keeps `lastHeight` (the ground's height under the origin
// along the car's up, negative below it, as the last grounded frame found it) and the car's tilt.
// `lastHeight` is updated whenever all four wheels are down.
GroundPose PoseOnGround(const Vec3& carPosition, const Quat& carRotation, const std::array<Vec3, 4>& contacts,
                        const std::array<bool, 4>& grounded, float& lastHeight);

// Keeps the car's road pools on the road and brightens the tail glow while the brake lamp shows.
class LowBeam : public Component {
public:
    Handle<GameObject> beam, tailGlow;  // pools drawn in the car's frame, origin under its origin
    Handle<GameObject> stop;            // the brake lamp
    float groundHeight = -0.45f;        // see PoseOnGround; the car's ride height when it starts

    void LateUpdate() override;

private:
    Material* GlowMaterial() const;
};

// Dresses a car made by MakePlayerCar for the night.
void AddNightLights(GameObject* car);

// Lit head and tail lamps on every traffic car in the world (the parked-car look's body), two
// shared meshes for all of them.
void AddTrafficLamps(World& world);

}  // namespace vd
