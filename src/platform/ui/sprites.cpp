#include "platform/ui/sprites.h"

#include "platform/ui/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace vd {

using namespace shapes;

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

namespace {
// The wheel as a shape in its own 256-texel square.
float WheelShape(Vec2 p) {
    const Vec2 c{128, 128};
    float ring = std::fabs(glm::length(p - c) - 110.0f) - 14.0f;
    float hub = Disc(p, c, 34);
    float spokes = Union(Segment(p, c, {20, 128}, 11), Segment(p, c, {236, 128}, 11));
    spokes = Union(spokes, Segment(p, c, {128, 236}, 11));
    float marker = Box(p, {128, 18}, {8, 12}, 3);  // the top mark shows how far it is turned
    return Cut(Union(Union(ring, hub), spokes), marker);
}
}  // namespace

const Sprite& Sprites::SteeringWheel() {
    static Sprite s = Draw(kSteeringWheelSize, kSteeringWheelSize, WheelShape);
    return s;
}

const Sprite& Sprites::SteeringWheelOnEdge(const Vec4& wheel, const Vec4& edge) {
    struct Made {
        Vec4 wheel, edge;
        std::unique_ptr<Image> image;
        Sprite sprite;
    };
    static std::list<Made> made;  // live as long as the process; a list, so sprites stay put
    for (const Made& d : made) {
        if (d.wheel == wheel && d.edge == edge) return d.sprite;
    }
    constexpr int m = kSteeringWheelEdge, size = kSteeringWheelSize + 2 * m;
    auto img = std::make_unique<Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The two layers' coverage as their own sprites would hold it at this texel.
            float d = WheelShape(Vec2(x + 0.5f - m, y + 0.5f - m));
            float top = wheel.a * Clamp01(0.5f - d), under = edge.a * Clamp01(0.5f - (d - m));
            float a = top + under * (1 - top);
            // Where nothing is drawn the colour is the outline's, so filtering leaves no fringe.
            Vec3 c = a > 0 ? (Vec3(wheel) * top + Vec3(edge) * under * (1 - top)) / a : Vec3(edge);
            std::uint8_t* px = img->Pixel(x, y);
            for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(Clamp01(c[k]) * 255.0f + 0.5f);
            px[3] = static_cast<std::uint8_t>(Clamp01(a) * 255.0f + 0.5f);
        }
    }
    Sprite sprite;
    sprite.texture = img.get();
    made.push_back({wheel, edge, std::move(img), sprite});
    return made.back().sprite;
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
