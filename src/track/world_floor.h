#pragma once
// On the player's car: a car that has got below the world (through a gap in the ground, off a
// jump over the edge) is put back where it last stood on its wheels on the road, stopped and
// upright. Every map has walls round it; this is the net under them.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vd {

class VehicleController;

class WorldFloor : public Component {
public:
    float floorHeight = -25;    // metres: below this the car is lost
    float dropHeight = 1.0f;    // lifted this much above the road pose, to land on its wheels

    // The road pose kept so far: where the car was last upright with every wheel on asphalt.
    Vec3 roadPosition{0.0f};
    float roadHeading = 0;      // degrees about the vertical
    int rescues = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    VehicleController* Car() const;
    void Remember(const VehicleController& car);
};

}  // namespace vd
