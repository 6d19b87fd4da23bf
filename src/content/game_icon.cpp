#include "content/game_icon.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy) and corner r.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float dx = std::abs(x - cx) - (hx - r), dy = std::abs(y - cy) - (hy - r);
    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Coverage of a shape from its distance, one pixel of soft edge.
float Cover(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }

}  // namespace

Image DrawGameIcon(int size) {
    Image img(size, size);
    const float px = 1.0f / static_cast<float>(size);
    const Rgb skyTop{0.10f, 0.12f, 0.30f}, skyLow{0.95f, 0.50f, 0.25f};
    const Rgb road{0.16f, 0.17f, 0.20f}, stripe{0.98f, 0.88f, 0.45f};
    const Rgb body{1.00f, 0.55f, 0.10f}, glass{0.55f, 0.75f, 0.95f}, tyre{0.06f, 0.06f, 0.07f}, rim{0.80f, 0.82f, 0.86f};
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Unit square, y up.
            float x = (static_cast<float>(i) + 0.5f) * px, y = 1.0f - (static_cast<float>(j) + 0.5f) * px;
            Rgb c = Mix(skyLow, skyTop, std::clamp((y - 0.35f) / 0.65f, 0.0f, 1.0f));
            // The sun low on the horizon.
            c = Mix(c, Rgb{1.0f, 0.85f, 0.55f}, Cover(Circle(x, y, 0.76f, 0.66f, 0.12f), px));
            // The road, its centre line in dashes.
            if (y < 0.36f) {
                c = road;
                if (std::abs(y - 0.15f) < 0.018f && std::fmod(x + 0.05f, 0.22f) < 0.13f) c = stripe;
            }
            // The car: body, cabin with its window, two wheels.
            c = Mix(c, body, Cover(RoundedBox(x, y, 0.50f, 0.40f, 0.36f, 0.085f, 0.05f), px));
            c = Mix(c, body, Cover(RoundedBox(x, y, 0.47f, 0.52f, 0.20f, 0.075f, 0.06f), px));
            c = Mix(c, glass, Cover(RoundedBox(x, y, 0.47f, 0.525f, 0.16f, 0.048f, 0.035f), px));
            for (float wx : {0.30f, 0.70f}) {
                c = Mix(c, tyre, Cover(Circle(x, y, wx, 0.31f, 0.075f), px));
                c = Mix(c, rim, Cover(Circle(x, y, wx, 0.31f, 0.034f), px));
            }
            // The rounded square the icon sits on.
            float inside = Cover(RoundedBox(x, y, 0.5f, 0.5f, 0.48f, 0.48f, 0.16f), px);
            std::uint8_t* p = img.Pixel(i, j);
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(inside * 255));
        }
    }
    return img;
}

}  // namespace vd
