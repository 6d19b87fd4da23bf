/*
 * Builds the panel icons from simple shapes on a 128 by 128 grid. Each lambda gives Draw a signed
 * distance for one point, negative inside the shape; Union joins pieces and Cut takes one out of
 * another. The static locals are drawn on the first call and shared by reference afterwards, while
 * ArrowLeft returns its own copy.
 */
#include "controls/panel_sprites.h"

#include "platform/ui/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vd {

using namespace shapes;

const Sprite& PanelSprites::Horn() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        float body = Box(p, {30, 64}, {12, 16}, 3);
        float cone = Triangle(p, {36, 52}, {36, 76}, {70, 100});
        // Shares the edge (36, 52) to (70, 100) with the first triangle, so the two together make
        // the flared cone.
        cone = Union(cone, Triangle(p, {36, 52}, {70, 28}, {70, 100}));
        float waves = Union(Arc(p, {70, 64}, 22, 4, -45, 45), Arc(p, {70, 64}, 40, 4, -45, 45));
        return Union(Union(body, cone), waves);
    });
    return s;
}

const Sprite& PanelSprites::Hazard() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        float outer = Triangle(p, {64, 14}, {118, 108}, {10, 108});
        float hole = Triangle(p, {64, 34}, {101, 98}, {27, 98});
        float inner = Cut(Triangle(p, {64, 50}, {86, 90}, {42, 90}), Triangle(p, {64, 62}, {76, 84}, {52, 84}));
        return Union(Cut(outer, hole), inner);
    });
    return s;
}

const Sprite& PanelSprites::Wiper() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        // Angles turn from +x towards +y, so this span centres on 270 degrees, the side of smaller
        // y where the arm points.
        float screen = Arc(p, {64, 112}, 80, 4, 215, 325);
        float arm = Segment(p, {64, 108}, {36, 44}, 5);
        float blade = Segment(p, {26, 50}, {48, 36}, 4);
        float hub = Disc(p, {64, 108}, 9);
        return Union(Union(screen, arm), Union(blade, hub));
    });
    return s;
}

const Sprite& PanelSprites::Camera() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        float body = Box(p, {64, 70}, {50, 34}, 10);
        float hump = Box(p, {64, 34}, {20, 10}, 4);
        float lens = Cut(Disc(p, {64, 70}, 24), Disc(p, {64, 70}, 15));
        return Union(Cut(Union(body, hump), Disc(p, {64, 70}, 24)), lens);
    });
    return s;
}

const Sprite& PanelSprites::Reset() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        float arc = Arc(p, {64, 66}, 38, 7, -30, 250);
        // Sits on the arc's -30 degree end, near (97, 47).
        float head = Triangle(p, {82, 10}, {112, 40}, {76, 50});
        return Union(arc, head);
    });
    return s;
}

const Sprite& PanelSprites::Pause() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        return Union(Box(p, {44, 64}, {13, 42}, 5), Box(p, {84, 64}, {13, 42}, 5));
    });
    return s;
}

const Sprite& PanelSprites::Ring() {
    // Keeps the points within 5 of radius 56, a band from 51 to 61.
    static Sprite s = Draw(128, 128, [](Vec2 p) { return std::fabs(Disc(p, {64, 64}, 56)) - 5; });
    return s;
}

const Sprite& PanelSprites::Phone() {
    static Sprite s = Draw(128, 128, [](Vec2 p) {
        // turned 20 degrees about the centre
        Vec2 c{64, 64}, d = p - c;
        float a = 20.0f / 57.29578f;
        // Turns the point back by 20 degrees so that the upright boxes come out tilted; the waves
        // use p and stay level.
        Vec2 q = c + Vec2(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
        float body = Cut(Box(q, c, {28, 50}, 9), Box(q, {64, 60}, {21, 36}, 3));
        float waves = Union(Arc(p, c, 58, 3, 150, 210), Arc(p, c, 58, 3, -30, 30));
        return Union(body, waves);
    });
    return s;
}

Sprite PanelSprites::ArrowLeft() {
    Sprite s = Sprites::Arrow();
    // Swapped on the copy, so the sprite behind Sprites::Arrow keeps its direction.
    std::swap(s.uvMin.x, s.uvMax.x);
    return s;
}

}  // namespace vd
