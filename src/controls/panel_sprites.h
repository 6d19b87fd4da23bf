#pragma once
// The in-car panel's icons, drawn in code as white shapes (the image colour tints them), made
// once per process.
#include "platform/ui/sprites.h"

namespace vd {

class PanelSprites {
public:
    static const Sprite& Horn();        // a loudspeaker with sound waves
    static const Sprite& Hazard();      // a triangle in a triangle
    static const Sprite& Wiper();       // a blade sweeping an arc
    static const Sprite& Camera();
    static const Sprite& Reset();       // a circular arrow
    static const Sprite& Pause();       // two bars
    static const Sprite& Ring();        // a glowing rim for a lit button
    static const Sprite& Phone();       // a tilted phone, for tilt steering
    // The arrow pointing left: the same picture read mirrored.
    static Sprite ArrowLeft();
};

}  // namespace vd
