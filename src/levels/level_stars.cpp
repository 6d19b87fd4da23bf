/*
 * Turns the number in a button's name into a settings key, then shows the stored stars or decides
 * whether the padlock stays. The components sit on children of the button, so each reads its
 * parent's name in Start, and the name must be final by then. The star and padlock pictures are
 * computed from shapes in code on first use and shared from then on.
 */
#include "levels/level_stars.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sprite_shapes.h"
#include "platform/ui/widgets.h"

namespace vd {
namespace {

// Succeeds only if the whole string is a number. On failure `out` may still have changed: "12a"
// returns false but leaves 12, while "abc" leaves the old value.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

const std::string& ParentName(const Component& c) {
    static const std::string none;
    Transform* p = c.transform().parent();
    return p ? p->gameObject().name() : none;
}

// Inside a five-pointed star of outer radius 1 centred on the origin, point up.
bool InStar(float x, float y) {
    constexpr float kPi = 3.14159265f;
    float angle = std::atan2(x, y);  // 0 at the top
    float r = std::hypot(x, y);
    float sector = 2 * kPi / 5;
    // Folds the point into half of one star arm, so a single edge test serves all ten: 100 degrees
    // becomes 28, and 50 becomes 72 - 50 = 22.
    float a = std::fmod(std::fabs(angle), sector);
    if (a > sector / 2) a = sector - a;
    // The edge from the tip (radius 1, angle 0) to the notch (radius 0.45, angle sector/2).
    float inner = 0.45f;
    float tx = 0, ty = 1, nx = inner * std::sin(sector / 2), ny = inner * std::cos(sector / 2);
    float px = r * std::sin(a), py = r * std::cos(a);
    float cross = (nx - tx) * (py - ty) - (ny - ty) * (px - tx);
    // The cross product is negative on the origin's side of the edge (at the origin it is -nx) and
    // zero on the edge itself, which counts as inside.
    return cross <= 0;
}

std::unique_ptr<Image> DrawStarRow(int filled) {
    constexpr int kW = 192, kH = 64, kSamples = 4;
    auto img = std::make_unique<Image>(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int slot = x / 64;
            int inside = 0, rim = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Maps a sample to star units centred in its 64-pixel slot. A radius of 28
                    // pixels leaves a 4-pixel margin; py is flipped because image rows run
                    // downwards.
                    float px = (x % 64 + (sx + 0.5f) / kSamples - 32.0f) / 28.0f;
                    float py = (32.0f - (y + (sy + 0.5f) / kSamples)) / 28.0f;
                    if (InStar(px, py)) {
                        ++rim;
                        // Dividing by 0.82 tests against a star shrunk to 82 percent, which
                        // separates the core from the rim.
                        if (InStar(px / 0.82f, py / 0.82f)) ++inside;
                    }
                }
            }
            std::uint8_t* p = img->Pixel(x, y);
            float cover = rim / float(kSamples * kSamples);
            float core = inside / float(kSamples * kSamples);
            bool gold = slot < filled;
            // A filled star is gold with a darker rim; an empty one a grey outline.
            float r = gold ? 1.0f : 0.55f, g = gold ? 0.78f : 0.57f, b = gold ? 0.15f : 0.62f;
            float shade = gold ? (0.75f + 0.25f * core) : 1.0f;
            // An empty star's rim is opaque and its core keeps 1 - 0.85 = 0.15 alpha.
            float alpha = gold ? cover : (cover - core * 0.85f);
            p[0] = static_cast<std::uint8_t>(255 * r * shade);
            p[1] = static_cast<std::uint8_t>(255 * g * shade);
            p[2] = static_cast<std::uint8_t>(255 * b * shade);
            p[3] = static_cast<std::uint8_t>(255 * std::max(0.0f, alpha));
        }
    }
    return img;
}

}  // namespace

const std::array<Sprite, 4>& StarRowSprites() {
    // Owns the pixels that the sprites merely point at, so it must live as long as they do.
    static std::array<std::unique_ptr<Image>, 4> images;
    static std::array<Sprite, 4> sprites = [] {
        std::array<Sprite, 4> s;
        for (int k = 0; k < 4; ++k) {
            images[static_cast<std::size_t>(k)] = DrawStarRow(k);
            s[static_cast<std::size_t>(k)].texture = images[static_cast<std::size_t>(k)].get();
        }
        return s;
    }();
    return sprites;
}

namespace {
void ShowStars(UiImage* image, const std::array<Sprite, 4>& tex, int stored) {
    if (!image) return;
    // A stored value outside 0..3 can only come from a foreign settings file: show no stars.
    image->sprite = tex[static_cast<std::size_t>(stored >= 0 && stored <= 3 ? stored : 0)];
}
}  // namespace

void LevelStar::Start() {
    if (auto* img = GetComponent<UiImage>()) theImage = img->HandleAs<UiImage>();
    levelName = ParentName(*this);
    int n = 0;
    ParseInt(levelName, n);
    i = n - 1;
    // Button "5" reads key "p_4". A name without a leading number leaves n at 0 and reads "p_-1".
    lvl = "p_" + std::to_string(n - 1);
    ShowStars(theImage.get(), starTex, Prefs::GetInt(lvl, 0));
}

void LevelStars::Start() {
    levelName = ParentName(*this);
    if (!ParseInt(levelName, i)) {
        Log::Info("parsing failed");
        // Undoes a partial parse, so a bad name falls back to index 0.
        i = 0;
    }
    lvl = "p_" + std::to_string(i);
    str_i = Prefs::GetInt(lvl, 0);
    ShowStars(theImage.get(), starTex, str_i);
}

const Sprite& PadlockSprite() {
    using namespace shapes;
    static Sprite s = Draw(64, 64, [](Vec2 p) {
        float body = shapes::Box(p, {32, 41}, {19, 15}, 4);
        float shackle = Arc(p, {32, 26}, 11, 3.5f, 180, 360);
        // The legs stand at x = 32 - 11 and 32 + 11, continuing the ends of the shackle's arc.
        float legs = Union(Segment(p, {21, 26}, {21, 30}, 3.5f), Segment(p, {43, 26}, {43, 30}, 3.5f));
        float keyhole = Union(Disc(p, {32, 38}, 4), shapes::Box(p, {32, 45}, {1.8f, 5}, 1));
        return Union(Cut(body, keyhole), Union(shackle, legs));
    });
    return s;
}

void Locks::ShowHint() {
    GameObject* h = hint.get();
    if (!h) return;
    h->SetActive(true);
    // Cancels the countdown of an earlier press; otherwise presses at 0 and 2 seconds would hide
    // the hint at 3 instead of 5.
    StopAllRoutines();
    // The handle is a parameter, not a capture: the coroutine keeps its parameters, but this
    // temporary lambda and its captures are gone before the wait ends.
    StartRoutine([](Handle<GameObject> shown) -> Routine {
        co_await WaitForSeconds{kHintSeconds};
        if (GameObject* o = shown.get()) o->SetActive(false);
    }(hint));
}

void Locks::Start() {
    levelName = ParentName(*this);
    int n = 0;
    ParseInt(levelName, n);
    i = n - 2;
    // Button "3" checks index 1, which is level 2. A finished level removes the lock before the
    // button is ever disabled.
    lvl = str + std::to_string(n - 2);
    if (Prefs::GetInt(lvl, 0) != 0) {
        Destroy(&gameObject());
        return;
    }
    if (Transform* p = transform().parent()) {
        if (auto* b = p->gameObject().GetComponent<Button>()) {
            go = b->HandleAs<Button>();
            b->interactable = false;
        }
    }
}

}  // namespace vd
