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
    // A half size of 31 leaves a pixel around the panel for the soft edge. The border of 20 covers
    // that margin plus the radius of 16, so the curves stay in the corners that do not stretch.
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Box(p, {32, 32}, {31, 31}, 16); }, Vec4(20));
    return s;
}

namespace {
// `top` in its colour over `under` in its: the colour and cover of the two drawn one over the
// other. Where neither covers, the colour is the lower one's, so filtering leaves no fringe.
void PutOver(std::uint8_t* px, const Vec4& top, float topCover, const Vec4& under, float underCover) {
    float t = top.a * topCover, u = under.a * underCover;
    float a = t + u * (1 - t);
    Vec3 c = a > 0 ? (Vec3(top) * t + Vec3(under) * u * (1 - t)) / a : Vec3(under);
    for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(Clamp01(c[k]) * 255.0f + 0.5f);
    px[3] = static_cast<std::uint8_t>(Clamp01(a) * 255.0f + 0.5f);
}

// Pictures made in colour, each once, alive as long as the process; a list, so they stay put.
struct Layered {
    Vec4 top, under;
    int inset;
    std::unique_ptr<Image> image;
    Sprite sprite;
};
std::list<Layered>& LayeredMade() {
    static std::list<Layered> made;
    return made;
}
const Sprite* FindLayered(const Vec4& top, const Vec4& under, int inset) {
    for (const Layered& d : LayeredMade()) {
        if (d.top == top && d.under == under && d.inset == inset) return &d.sprite;
    }
    return nullptr;
}
const Sprite& KeepLayered(const Vec4& top, const Vec4& under, int inset, std::unique_ptr<Image> image, Vec4 border) {
    Sprite sprite;
    sprite.texture = image.get();
    sprite.border = border;
    LayeredMade().push_back({top, under, inset, std::move(image), sprite});
    return LayeredMade().back().sprite;
}
}  // namespace

const Sprite& Sprites::RimmedPanel(const Vec4& outer, const Vec4& inner, int inset) {
    // The inner panel's corner stays inside the 20-texel corner slices up to an inset of 3.
    inset = std::clamp(inset, 0, 3);
    if (const Sprite* s = FindLayered(inner, outer, inset)) return *s;
    auto img = std::make_unique<Image>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float in = Clamp01(0.5f - Box(p, {32, 32}, Vec2(31.0f - inset), 16));
            float out = Clamp01(0.5f - Box(p, {32, 32}, {31, 31}, 16));
            PutOver(img->Pixel(x, y), inner, in, outer, out);
        }
    }
    return KeepLayered(inner, outer, inset, std::move(img), Vec4(20));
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
        // 0.707 is the cosine of 45 degrees: the edges slope back from the tip at (124, 64) to y 4
        // and 124 at x = 64. The shaft reaches x = 80, so the two overlap.
        float head = std::max({64.0f - p.x, 0.707f * q.x + 0.707f * q.y, 0.707f * q.x - 0.707f * q.y});
        return Union(shaft, head);
    });
    return s;
}

const Sprite& Sprites::Pedal() {
    static Sprite s = Draw(128, 192, [](Vec2 p) {
        float body = Box(p, {64, 96}, {58, 90}, 18);
        // Starts far outside everything, so the first Union takes the first groove.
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
    constexpr int m = kSteeringWheelEdge, size = kSteeringWheelSize + 2 * m;
    if (const Sprite* s = FindLayered(wheel, edge, m)) return *s;
    auto img = std::make_unique<Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The two layers' cover as sprites of their own would hold it at this texel.
            float d = WheelShape(Vec2(x + 0.5f - m, y + 0.5f - m));
            PutOver(img->Pixel(x, y), wheel, Clamp01(0.5f - d), edge, Clamp01(0.5f - (d - m)));
        }
    }
    return KeepLayered(wheel, edge, m, std::move(img), Vec4(0));
}

const Sprite& Sprites::GearKnob() {
    static Sprite s = Draw(128, 192, [](Vec2 p) {
        float knob = Disc(p, {64, 52}, 46);
        float shaft = Box(p, {64, 140}, {14, 48}, 6);
        // The absolute value turns the disc's edge into a band, radii 26 to 34, which is cut out
        // of the knob.
        float ring = std::fabs(Disc(p, {64, 52}, 30)) - 4.0f;
        return Cut(Union(knob, shaft), ring);
    });
    return s;
}

const Sprite& Sprites::CheckMark() {
    // Both strokes share the point (26, 48), where their round ends form the corner.
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Union(Segment(p, {12, 34}, {26, 48}, 6), Segment(p, {26, 48}, {52, 16}, 6)); });
    return s;
}

const Sprite& Sprites::Cross() {
    static Sprite s = Draw(64, 64, [](Vec2 p) { return Union(Segment(p, {14, 14}, {50, 50}, 5), Segment(p, {50, 14}, {14, 50}, 5)); });
    return s;
}

}  // namespace vd
