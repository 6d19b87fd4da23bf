/*
 * Animates object transforms over time from one shared list of tween states. The factories append
 * a state and hand back a Tween that holds only its id; setters look the state up by that id. Once
 * a frame AfterUpdate counts down delays, captures the start value, advances time through loops
 * and writes the eased value to the transform. Finished and killed tweens are only marked dead at
 * first, then erased together after the walk, and completions run after that.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265358979f;

// One tween's settings and progress. from and to mean nothing until begun is set, which happens on
// the first step after the delay.
struct TweenState {
    std::uint64_t id = 0;
    Handle<GameObject> target;
    TweenProperty property = TweenProperty::Position;
    bool relative = false;
    Vec3 value{0};  // the destination, or the amount for relative tweens
    Vec3 from{0};
    Vec3 to{0};
    bool begun = false;
    // Yoyo flips this after each play; the time fraction is mirrored while from and to stay as
    // they are.
    bool reverse = false;
    float duration = 1;
    double elapsed = 0;  // double: sixty steps of 1/60 s must make a whole second
    double delay = 0;
    Ease ease = Ease::OutExpo;
    LoopType loop = LoopType::None;
    int playsLeft = 1;  // -1: endless
    bool ignoreTimeScale = false;
    bool dead = false;
    Callback onComplete;
};

// system is a plain pointer to the installed TweenSystem, which registers and removes itself; the
// store does not own it.
struct TweenStore {
    std::vector<TweenState> tweens;
    std::uint64_t nextId = 1;
    TweenSystem* system = nullptr;
};

// The function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
TweenStore& Store() {
    static TweenStore store;
    return store;
}

// Returns null for an erased or dead tween, which turns the setters into no-ops. The pointer holds
// only until the vector changes, so use it at once and don't keep it.
TweenState* FindTween(std::uint64_t id) {
    auto& v = Store().tweens;
    // Settings are chained onto the tween just made, which sits at the back.
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (it->id == id) return it->dead ? nullptr : &*it;
    }
    return nullptr;
}

Vec3 Read(Transform& t, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position: return t.position();
        case TweenProperty::LocalPosition: return t.localPosition();
        case TweenProperty::Rotation: return t.eulerAngles();
        case TweenProperty::LocalRotation: return t.localEulerAngles();
        case TweenProperty::Scale: return t.localScale();
    }
    return Vec3(0);
}

void Write(Transform& t, TweenProperty p, const Vec3& v) {
    switch (p) {
        case TweenProperty::Position: t.SetPosition(v); break;
        case TweenProperty::LocalPosition: t.SetLocalPosition(v); break;
        case TweenProperty::Rotation: t.SetEulerAngles(v); break;
        case TweenProperty::LocalRotation: t.SetLocalEulerAngles(v); break;
        case TweenProperty::Scale: t.SetLocalScale(v); break;
    }
}

// Four parabolas, each shifted to its own low point and lifted by its constant so that they meet
// at 1. At t = 0.5 the second one applies: t becomes about -0.045, which gives 0.0156 + 0.75 =
// 0.7656.
float Bounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

// Turns a fraction of time into a fraction of the way. The curves go from 0 to 1, apart from
// Punch, which returns to 0; Back and Elastic leave that range on the way, so callers must not
// expect a result within it.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // c1 sets how far the back curves overshoot. c3 is c1 + 1 so that InBack ends at c3 - c1 = 1;
    // c2 is the larger amount used by the two-sided curve.
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // The power never reaches zero: at t = 0 it is 2^-10, about 0.001, so the end is pinned by
        // hand to avoid a small jump.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        // The out curve mirrored in both time and value.
        case Ease::InBounce: return 1 - Bounce(1 - t);
        case Ease::OutBounce: return Bounce(t);
        case Ease::Punch:
            // Out and back: peaks early, settles at the start value.
            if (t == 0 || t == 1) return 0;
            // Three full sine swings under a fading envelope. The first reaches about 0.6 of the
            // way near t = 0.065, and later ones swing to both sides of the start.
            return std::pow(2.0f, -10 * t) * std::sin(t * kPi * 6);
    }
    return t;
}

// All factories come through here. A null object still gets an id, but its state is born dead, so
// chained setters do nothing and the next AfterUpdate erases it. A negative or non-finite duration
// becomes 0.
Tween Tween::Create(GameObject* o, TweenProperty p, const Vec3& v, float duration, bool relative) {
    TweenStore& s = Store();
    TweenState st;
    st.id = s.nextId++;
    if (o) st.target = o->handle();
    else st.dead = true;
    st.property = p;
    st.relative = relative;
    st.value = v;
    st.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    s.tweens.push_back(std::move(st));
    // st has been moved from, so the id is read from the stored state.
    return Tween(s.tweens.back().id);
}

Tween Tween::Move(GameObject* o, const Vec3& to, float d) { return Create(o, TweenProperty::Position, to, d, false); }
Tween Tween::MoveLocal(GameObject* o, const Vec3& to, float d) { return Create(o, TweenProperty::LocalPosition, to, d, false); }
Tween Tween::Rotate(GameObject* o, const Vec3& to, float d) { return Create(o, TweenProperty::Rotation, to, d, false); }
Tween Tween::RotateLocal(GameObject* o, const Vec3& to, float d) { return Create(o, TweenProperty::LocalRotation, to, d, false); }
Tween Tween::Scale(GameObject* o, const Vec3& to, float d) { return Create(o, TweenProperty::Scale, to, d, false); }
Tween Tween::MoveBy(GameObject* o, const Vec3& by, float d) { return Create(o, TweenProperty::Position, by, d, true); }
Tween Tween::MoveLocalBy(GameObject* o, const Vec3& by, float d) { return Create(o, TweenProperty::LocalPosition, by, d, true); }
Tween Tween::RotateBy(GameObject* o, const Vec3& by, float d) { return Create(o, TweenProperty::Rotation, by, d, true); }
Tween Tween::RotateLocalBy(GameObject* o, const Vec3& by, float d) { return Create(o, TweenProperty::LocalRotation, by, d, true); }
// Here the amount is a factor: AfterUpdate multiplies the starting scale by it, so 2 doubles the
// size, while the other relative tweens add.
Tween Tween::ScaleBy(GameObject* o, const Vec3& by, float d) { return Create(o, TweenProperty::Scale, by, d, true); }

// Marks the tweens and returns how many; the next AfterUpdate erases them. Null is turned away
// first because it would equal the target of a tween whose object is gone.
int Tween::Kill(GameObject* o) {
    int n = 0;
    if (!o) return 0;
    for (TweenState& t : Store().tweens) {
        if (!t.dead && t.target.get() == o) {
            t.dead = true;
            ++n;
        }
    }
    return n;
}

bool Tween::IsTweening(GameObject* o) {
    for (const TweenState& t : Store().tweens) {
        if (!t.dead && o && t.target.get() == o) return true;
    }
    return false;
}

int Tween::ActiveCount() {
    int n = 0;
    // Adds 0 or 1; a tween whose object is gone but which is not yet swept does not count.
    for (const TweenState& t : Store().tweens) n += !t.dead && t.target;
    return n;
}

void Tween::KillAll() { Store().tweens.clear(); }

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* t = FindTween(id_)) t->ease = ease;
    return *this;
}
Tween& Tween::SetLoop(LoopType type, int count) {
    if (TweenState* t = FindTween(id_)) {
        t->loop = type;
        // None is one play whatever the count. Otherwise a negative count is endless and 0 is
        // raised to 1.
        t->playsLeft = type == LoopType::None ? 1 : (count < 0 ? -1 : std::max(count, 1));
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenState* t = FindTween(id_)) t->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenState* t = FindTween(id_)) t->ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    if (TweenState* t = FindTween(id_)) t->onComplete = std::move(callback);
    return *this;
}
bool Tween::alive() const { return FindTween(id_) != nullptr; }

TweenSystem::TweenSystem() { Store().system = this; }
TweenSystem::~TweenSystem() {
    // If a newer system has registered meanwhile, its entry stays.
    if (Store().system == this) Store().system = nullptr;
}
TweenSystem* TweenSystem::Current() { return Store().system; }

void TweenSystem::AfterUpdate(float dt) {
    auto& tweens = Store().tweens;
    std::vector<Callback> completed;
    // Capped, so a long stall does not make tweens on unscaled time leap ahead.
    const float unscaled = std::min(Time::unscaledDeltaTime(), Time::kMaxDeltaTime);
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        // A reference into the vector: nothing in this loop may add or remove tweens, or t would
        // dangle.
        TweenState& t = tweens[i];
        if (t.dead) continue;
        GameObject* o = t.target.get();
        if (!o) {
            t.dead = true;  // its object is gone: nothing to finish
            continue;
        }
        double step = t.ignoreTimeScale ? unscaled : dt;
        if (t.delay > 0) {
            t.delay -= step;
            if (t.delay > 0) continue;
            // The time past the end of the delay goes into the play: with 0.01 s left, a step of
            // 0.03 s starts it 0.02 s in.
            step = -t.delay;
            t.delay = 0;
        }
        Transform& tr = o->transform();
        if (!t.begun) {
            t.begun = true;
            t.from = Read(tr, t.property);
            if (t.relative) {
                t.to = t.property == TweenProperty::Scale ? t.from * t.value : t.from + t.value;
            } else {
                t.to = t.value;
            }
        }
        t.elapsed += step;
        bool finished = false;
        // Uses up every play that ended within this step. An endless tween of 1 s with elapsed at
        // 2.5 goes round twice and keeps 0.5, so loops do not drift. playsLeft of -1 is never
        // counted down.
        while (t.duration <= 0 || t.elapsed >= t.duration) {
            if (t.playsLeft > 0 && --t.playsLeft == 0) {
                finished = true;
                break;
            }
            t.elapsed = t.duration > 0 ? t.elapsed - t.duration : 0;
            if (t.loop == LoopType::Yoyo) {
                t.reverse = !t.reverse;
            } else if (t.loop == LoopType::Incremental) {
                // The span moves on by its own length: 0 to 10 becomes 10 to 20, then 20 to 30.
                Vec3 d = t.to - t.from;
                t.from = t.to;
                t.to += d;
            }
            // A play of no length would keep this loop running for ever, so it takes one play per
            // frame.
            if (t.duration <= 0) break;
        }
        // A finished tween is set to exactly 1, whatever time was left over. After a yoyo of two
        // plays reverse is set, so this becomes 0 and the object ends where it began.
        float k = finished ? 1.0f : (t.duration > 0 ? static_cast<float>(t.elapsed / t.duration) : 1.0f);
        float e = Evaluate(t.ease, t.reverse ? 1 - k : k);
        Write(tr, t.property, t.from + (t.to - t.from) * e);
        if (finished) {
            t.dead = true;
            // Moved out because the state is erased before the callback runs.
            if (t.onComplete) completed.push_back(std::move(t.onComplete));
        }
    }
    std::erase_if(tweens, [](const TweenState& t) { return t.dead; });
    // Completions run last: they may start new tweens or destroy objects.
    for (const Callback& c : completed) c();
}

}  // namespace vd
