#pragma once
// Tells the player where to stop: the target bay's glow turns from amber to green while the car
// stands inside the square the win test uses, and the chevron over the bay (there so the bay can
// be found from the start) goes once the car is close, so it never hides the car.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class GameManager;
class Material;

class FinishSpotLight : public Component {
public:
    Handle<GameManager> manager;
    Vec4 outside{1.0f, 0.72f, 0.15f, 1};
    Vec4 inside{0.2f, 1.0f, 0.35f, 1};
    float beaconHideDistance = 9.0f;  // metres from the bay's centre
    float haloAlpha = 0.55f;          // the see-through square over the roof

    void Start() override;
    void Update() override;

    bool lit() const { return lit_; }

private:
    void Paint(const Vec4& colour);
    Handle<GameObject> finish_, beacon_;
    std::vector<Material*> glow_, halo_;
    bool lit_ = false;
};

}  // namespace vd
