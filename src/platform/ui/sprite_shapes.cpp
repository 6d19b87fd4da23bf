/*
 * Computes signed distances in pixels and samples them at pixel centres into white images whose
 * alpha holds the shape. Because the distances are in pixels, Draw can turn them directly into a
 * soft edge one pixel wide. Draw also keeps the images alive, so a sprite can carry a plain
 * pointer.
 */
#include "platform/ui/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vd::shapes {

float Box(Vec2 p, Vec2 center, Vec2 half, float radius) {
    // The box is shrunk by the radius and the distance grown back by it, so half is the full
    // extent including the rounding.
    Vec2 q = glm::abs(p - center) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Disc(Vec2 p, Vec2 center, float r) { return glm::length(p - center) - r; }

float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The clamp gives the round ends; a and b must differ, or this divides by zero.
    float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

float Arc(Vec2 p, Vec2 c, float r, float t, float from, float to) {
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) * 57.29578f;
    // atan2 returns -180 to 180: for an arc from 90 to 270, -170 becomes 190 and falls inside.
    if (a < from) a += 360;
    float ring = std::fabs(glm::length(d) - r) - t;
    if (a >= from && a <= to) return ring;
    auto end = [&](float deg) {
        float rad = deg / 57.29578f;
        return Disc(p, c + Vec2(std::cos(rad), std::sin(rad)) * r, t);
    };
    return std::min(end(from), end(to));
}

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 q, Vec2 s, Vec2 e) {
        Vec2 dir = e - s, n = glm::normalize(Vec2(dir.y, -dir.x));
        return glm::dot(q - s, n);
    };
    // The third corner shows which side is inside, so the winding does not matter.
    float sign = side(c, a, b) > 0 ? -1.0f : 1.0f;
    return std::max({sign * side(p, a, b), sign * side(p, b, c), sign * side(p, c, a)});
}

Sprite Draw(int w, int h, const Shape& shape, Vec4 border) {
    static std::vector<std::unique_ptr<Image>> images;  // live as long as the process
    auto img = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            std::uint8_t* px = img->Pixel(x, y);
            px[0] = px[1] = px[2] = 255;
            // An edge through the pixel centre (d = 0) gives alpha 128; half a pixel inward gives
            // 255, half a pixel outward 0.
            px[3] = static_cast<std::uint8_t>(Clamp01(0.5f - d) * 255.0f + 0.5f);
        }
    }
    Sprite s;
    s.texture = img.get();
    s.border = border;
    // Moving the owner leaves the image at the same address, so s.texture stays valid.
    images.push_back(std::move(img));
    return s;
}

}  // namespace vd::shapes
