#pragma once
// Signed-distance shapes (pixels, negative inside, y down) and the rasterizer that turns one
// into an anti-aliased white sprite. Every procedural picture of the interface is made of these.
#include <functional>

#include "platform/core/math.h"
#include "platform/ui/sprites.h"

namespace vd::shapes {

using Shape = std::function<float(Vec2)>;

float Box(Vec2 p, Vec2 center, Vec2 half, float radius);
float Disc(Vec2 p, Vec2 center, float r);
float Segment(Vec2 p, Vec2 a, Vec2 b, float r);
// A ring of radius r and half thickness t, kept where the angle from +x (clockwise, y down)
// lies within [from, to] degrees, with round ends.
float Arc(Vec2 p, Vec2 c, float r, float t, float from, float to);
// A triangle by its three corners (either winding).
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Cut(float a, float b) { return a > -b ? a : -b; }

// Draws the shape into a new w x h image kept for the whole process.
Sprite Draw(int w, int h, const Shape& shape, Vec4 border = Vec4(0));

}  // namespace vd::shapes
