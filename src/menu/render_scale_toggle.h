#pragma once
// The Settings panel's switch for the 3D view's resolution: Auto lets the game draw the view
// below the screen's resolution while frames run long (the interface stays sharp), Full
// resolution always draws it pixel for pixel. The choice is stored and holds from the next frame.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class UILocalization;

class RenderScaleToggle : public Component {
public:
    Handle<UILocalization> caption;  // names the current choice

    void Start() override;
    void RenderScale();  // the switch's handler: the other choice

    // The stored choice, and what the window's renderer is told at start.
    static bool StoredFullResolution();
    static void ApplyStored();

private:
    void ShowChoice();
};

}  // namespace vd
