#pragma once
// The pause menu and the result panels own the screen: while one of them shows, the pieces of
// the driving view that sit over the road (the mirror, the sign arrows, the drift score) are
// not drawn over it. What the cover hid comes back with the game; what their owners drive
// frame by frame they drive again from there.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;

class HudCover : public Component {
public:
    std::vector<Handle<GameObject>> panels;    // the pause menu, the result panels
    std::vector<Handle<GameObject>> overlays;  // the mirror's picture, sign arrows, drift score

    // After every Update, so an owner that showed its piece this frame is overruled before
    // anything is drawn.
    void LateUpdate() override;
    bool covered() const { return covered_; }

private:
    std::vector<Handle<GameObject>> hidden_;  // shown when the cover came
    bool covered_ = false;
};

}  // namespace vd
