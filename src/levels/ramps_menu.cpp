#include "levels/ramps_menu.h"

#include <algorithm>
#include <cmath>

#include "controls/speed_readout.h"
#include "levels/level_buttons.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "track/track_triggers.h"

namespace vd {
namespace {
Vec2 Ground(const GameObject& o) {
    Vec3 p = o.transform().position();
    return {p.x, p.z};
}

// The part [lo, hi] of t in [0, 1] where |from + t * step - centre| < half on one axis.
bool Slab(float from, float step, float centre, float half, float& lo, float& hi) {
    // With almost no movement on this axis the division would blow up; the path is then inside the
    // slab for its whole length or not at all.
    if (std::fabs(step) < 1e-9f) return std::fabs(from - centre) < half;
    float t0 = (centre - half - from) / step, t1 = (centre + half - from) / step;
    // Moving in the negative direction reaches the far side first, so the two times are put in
    // order.
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    // Strict, so merely touching an edge or corner (lo == hi) does not count.
    return lo < hi;
}
}  // namespace

bool PathCrossesSquare(Vec2 a, Vec2 b, Vec2 centre, float half) {
    float lo = 0, hi = 1;
    Vec2 d = b - a;
    // Both calls narrow the same lo and hi, so the path must be inside on both axes at the same
    // moment. From (-1, 0) to (1, 0) with half 0.1 round the origin, x leaves [0.45, 0.55]; y does
    // not move and lies within 0.1, so the result is true.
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
    StuckControl();
    GameOver();
    TakeOffHint();
}

void Ramps_Menu::FinishControl() {
    GameObject* f = finish.get();
    GameObject* c = car.get();
    if (!f || !c) return;
    Vec2 now = Ground(*c), spot = Ground(*f);
    deltaX = std::fabs(now.x - spot.x);
    deltaZ = std::fabs(now.y - spot.y);
    // The first test has no earlier position, so it uses a path of zero length, which amounts to
    // testing the point itself.
    EndGameState = PathCrossesSquare(hasLast_ ? last_ : now, now, spot, degree);
    last_ = now;
    hasLast_ = true;
}

void Ramps_Menu::LevelFinish() {
    if (EndGameState && EndRamp()) ShowWin(1);
}

void Ramps_Menu::StuckControl() {
    GameObject* c = car.get();
    Rigidbody* body = c ? c->GetComponent<Rigidbody>() : nullptr;
    // Once the level has its result the car may stand where it likes.
    if (!body || !boolCheck) return;
    const float speed = glm::length(body->velocity());
    // A car waiting at the start for its driver is not stuck.
    moved_ = moved_ || speed > kMoving;
    stillFor_ = moved_ && speed < kAtRest ? stillFor_ + Time::deltaTime() : 0;
    if (stillFor_ >= kStuckSeconds) stuck_ = true;
}

const Ramps_Menu::TakeOff* Ramps_Menu::NextTakeOff(Vec2 at, Vec2 heading) const {
    const TakeOff* next = nullptr;
    float nearest = kSignAhead;
    for (const TakeOff& k : takeOffs) {
        const Vec2 to = k.at - at;
        const float d = glm::length(to);
        // Ahead of the car and driven the way the car goes: a kicker already passed, or one on
        // the far side of a turn coming the other way, is not the next.
        if (d < nearest && glm::dot(to, heading) > 0 && glm::dot(k.direction, heading) > 0.5f) {
            nearest = d;
            next = &k;
        }
    }
    return next;
}

void Ramps_Menu::TakeOffHint() {
    GameObject* c = car.get();
    // Once the level has its result the readout is not asked to judge a jump any more.
    if (!c || !boolCheck) return;
    const Vec3 f = c->transform().forward();
    const Vec2 heading = glm::length(Vec2(f.x, f.z)) > 1e-3f ? glm::normalize(Vec2(f.x, f.z)) : Vec2(0, 1);
    const TakeOff* next = NextTakeOff(Ground(*c), heading);
    if (SpeedReadout* r = readout.get()) r->wantedSpeed = next ? next->speed : 0;
}

void Ramps_Menu::GameOver() {
    if (!(mission_failed::m_failed || stuck_) || !EndRamp()) return;
    // Both in one frame: the fall is what happened, the standing still only its result.
    ShowLoss(mission_failed::m_failed ? reasonFell : reasonStuck);
}

bool Ramps_Menu::EndRamp() {
    if (!EndLevel()) return false;
    if (SpeedReadout* r = readout.get()) r->wantedSpeed = 0;
    return true;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Ramps_Menu.EndGameState", ValueProbe(&Ramps_Menu::EndGameState)},
};
}  // namespace

}  // namespace vd
