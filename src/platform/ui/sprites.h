#pragma once
// The interface's pictures, drawn in code as white anti-aliased shapes (an image's colour tints
// them), made once per process.
#include "platform/core/math.h"
#include "platform/resources/image.h"

namespace vd {

struct Sprite {
    const Image* texture = nullptr;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    // 9-slice borders in texture pixels: left, bottom, right, top. The corners keep their size,
    // the edges and the middle stretch.
    Vec4 border{0};
    float pixelsPerUnit = 1;  // texture pixels per canvas unit for the borders
    explicit operator bool() const { return texture != nullptr; }
};

class Sprites {
public:
    static const Sprite& RoundedPanel();  // 9-slice, corner radius 16
    // RoundedPanel() in `outer`'s colour with the same panel `inset` (at most 3) texels inside
    // it in `inner`'s laid over it, in colour, one 9-slice picture: drawn untinted over a
    // rectangle it looks as the two panels drawn over it and over it inset by as many canvas
    // units, for half the blended pixels. Made once per colour pair and inset.
    static const Sprite& RimmedPanel(const Vec4& outer, const Vec4& inner, int inset);
    static const Sprite& Circle();
    static const Sprite& Arrow();          // points right
    static const Sprite& Pedal();
    static const Sprite& SteeringWheel();
    // The wheel in `wheel`'s colour over its outline (the wheel grown by kSteeringWheelEdge
    // texels all round) in `edge`'s, on a square as much wider each side, in colour: drawn
    // untinted over the wheel's rectangle widened in proportion it looks as the outline and the
    // wheel drawn one over the other, for half the blended pixels. Made once per colour pair.
    static const Sprite& SteeringWheelOnEdge(const Vec4& wheel, const Vec4& edge);
    static constexpr int kSteeringWheelSize = 256, kSteeringWheelEdge = 5;
    static const Sprite& GearKnob();
    static const Sprite& CheckMark();
    static const Sprite& Cross();
};

}  // namespace vd
