#pragma once
// The garage camera swings round the turntable to the side of the car where a screen's parts
// sit (the decals and the two sets of body details are on its flanks), and back for the other
// screens, so the player sees what a preview changes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;

class GarageCamera : public Component {
public:
    struct View {
        Handle<GameObject> screen;  // while it is shown, the camera stands at `orbit`
        float orbit = 0;            // degrees round the turntable's axis from the camera's place
    };
    std::vector<View> views;
    Vec3 target{0, 0.55f, 0};
    float speed = 2.5f;  // how quickly the camera closes on its place, per second
    float orbit = 0;     // where it stands now

    void Start() override;
    void LateUpdate() override;

private:
    Vec3 home_{0};
};

}  // namespace vd
