#pragma once
// The back key on the main menu (Escape, or a gamepad's Back): it asks whether to quit, and a
// second press takes the question away again. Elsewhere in the menu it does nothing, so a
// slip of the key never ends the game.
#include "platform/core/component.h"

namespace vd {

class Quit : public Component {
public:
    void Update() override;
};

}  // namespace vd
