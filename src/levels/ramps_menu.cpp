#include "levels/ramps_menu.h"

#include <algorithm>
#include <cmath>

#include "levels/level_buttons.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "track/track_triggers.h"

namespace vd {
namespace {
Vec2 Ground(const GameObject& o) {
    Vec3 p = o.transform().position();
    return {p.x, p.z};
}

// The part [lo, hi] of t in [0, 1] where |from + t * step - centre| < half on one axis.
bool Slab(float from, float step, float centre, float half, float& lo, float& hi) {
    if (std::fabs(step) < 1e-9f) return std::fabs(from - centre) < half;
    float t0 = (centre - half - from) / step, t1 = (centre + half - from) / step;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return lo < hi;
}
}  // namespace

bool PathCrossesSquare(Vec2 a, Vec2 b, Vec2 centre, float half) {
    float lo = 0, hi = 1;
    Vec2 d = b - a;
    return Slab(a.x, d.x, centre.x, half, lo, hi) && Slab(a.y, d.y, centre.y, half, lo, hi);
}

// Offline, the skip button turns non-interactable and asks all the same.
Ramps_Menu::Ramps_Menu()
    : SpotLevelController({.selectScene = 4,
                           .selected = &Level_Ramps::selectedLeveL_ramps,
                           .done = Keys::rampDone,
                           .skipOffline = OfflineVideo::DisableAndAsk},
                          kRampSpotHalfWidth, EndGameState) {}

void Ramps_Menu::Poll() {
    FinishControl();
    LevelFinish();
    GameOver();
}

void Ramps_Menu::FinishControl() {
    GameObject* f = finish.get();
    GameObject* c = car.get();
    if (!f || !c) return;
    Vec2 now = Ground(*c), spot = Ground(*f);
    deltaX = std::fabs(now.x - spot.x);
    deltaZ = std::fabs(now.y - spot.y);
    EndGameState = PathCrossesSquare(hasLast_ ? last_ : now, now, spot, degree);
    last_ = now;
    hasLast_ = true;
}

void Ramps_Menu::LevelFinish() {
    if (EndGameState && EndLevel()) ShowWin(1);
}

void Ramps_Menu::GameOver() {
    if (mission_failed::m_failed && EndLevel()) ShowLoss({});
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Ramps_Menu.EndGameState", ValueProbe(&Ramps_Menu::EndGameState)},
};
}  // namespace

}  // namespace vd
