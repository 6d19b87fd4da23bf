#include "platform/ui/sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vd {
namespace {

// Signed distance in pixels: negative inside.
using Shape = std::function<float(Vec2)>;

float Box(Vec2 p, Vec2 center, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - center) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Disc(Vec2 p, Vec2 center, float r) { return glm::length(p - center) - r; }
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

Sprite Draw(int w, int h, const Shape& shape, Vec4 border = Vec4(0)) {
    static std::vector<std::unique_ptr<Image>> images;  // live as long as the process
    auto img = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            std::uint8_t* px = img->Pixel(x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(Clamp01(0.5f - d) * 255.0f + 0.5f);
        }
    }
    Sprite s;
    s.texture = img.get();
    s.border = border;
    images.push_back(std::move(img));
    return s;
}

}  // namespace

const Sprite& Sprites::RoundedPanel() {
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Box(p, {32, 32}, {31, 31}, 16); }, Vec4(20));
    return s;
}

const Sprite& Sprites::Circle() {
    static Sprite s = Draw(128, 128, [](Vec2 p) { return Disc(p, {64, 64}, 63); });
    return s;
}

const Sprite& Sprites::Arrow() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        float shaft = Box(p, {46, 64}, {34, 14}, 4);
        // the head: a triangle pointing right, as the intersection of three half planes
        Vec2 q = p - Vec2(124, 64);
        float head = std::max({64.0f - p.x, 0.707f * q.x + 0.707f * q.y, 0.707f * q.x - 0.707f * q.y});
        return Union(shaft, head);
    });
    return s;
}

const Sprite& Sprites::Pedal() {
    static Sprite s = Draw(128, 192, [](Vec2 p) {
        float body = Box(p, {64, 96}, {58, 90}, 18);
        float grooves = 1e9f;
        for (int i = 0; i < 5; ++i) grooves = Union(grooves, Box(p, {64, 40.0f + i * 28.0f}, {38, 5}, 5));
        return Cut(body, grooves);
    });
    return s;
}

const Sprite& Sprites::SteeringWheel() {
    static Sprite s = Draw(256, 256, [](Vec2 p) {
        const Vec2 c{128, 128};
        float ring = std::fabs(glm::length(p - c) - 110.0f) - 14.0f;
        float hub = Disc(p, c, 34);
        float spokes = Union(Segment(p, c, {20, 128}, 11), Segment(p, c, {236, 128}, 11));
        spokes = Union(spokes, Segment(p, c, {128, 236}, 11));
        float marker = Box(p, {128, 18}, {8, 12}, 3);  // the top mark shows how far it is turned
        return Cut(Union(Union(ring, hub), spokes), marker);
    });
    return s;
}

const Sprite& Sprites::GearKnob() {
    static Sprite s = Draw(128, 192, [](Vec2 p) {
        float knob = Disc(p, {64, 52}, 46);
        float shaft = Box(p, {64, 140}, {14, 48}, 6);
        float ring = std::fabs(Disc(p, {64, 52}, 30)) - 4.0f;
        return Cut(Union(knob, shaft), ring);
    });
    return s;
}

const Sprite& Sprites::CheckMark() {
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Union(Segment(p, {12, 34}, {26, 48}, 6), Segment(p, {26, 48}, {52, 16}, 6)); });
    return s;
}

const Sprite& Sprites::Cross() {
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Union(Segment(p, {14, 14}, {50, 50}, 5), Segment(p, {50, 14}, {14, 50}, 5)); });
    return s;
}

}  // namespace vd
