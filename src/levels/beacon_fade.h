#pragma once
// A column of light over a target shows the way from afar, but stood on the target it would
// stand in the car: it fades out as the player's car comes near, and back as it goes.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class MeshRenderer;

class BeaconFade : public Component {
public:
    Handle<MeshRenderer> beam;  // its material is its own, so it fades alone
    Handle<GameObject> car;     // default: the object tagged "Player"
    float clearDistance = 8;    // metres, on the ground: no beam at all nearer than this
    float fullDistance = 30;    // and all of it from here
    float alpha = 0.85f;        // the beam's own see-through at full

    void Start() override;
    void Update() override;
    float shown() const { return shown_; }

private:
    float shown_ = 1;
};

}  // namespace vd
