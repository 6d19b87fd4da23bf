#pragma once
// Move, rotate and scale tweens on objects, driven by the game clock (scaled time), with the
// easing curves, loops and completion callbacks the menus and props use.
#include <cstdint>
#include <functional>

#include "platform/core/callback.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    InBounce, OutBounce,
    Punch,
};
float Evaluate(Ease ease, float t);  // t in [0, 1]

enum class LoopType {
    None,         // play once
    Restart,      // jump back to the start each loop
    Yoyo,         // forwards, then backwards
    Incremental,  // each loop continues from where the last ended
};

enum class TweenProperty { Position, LocalPosition, Rotation, LocalRotation, Scale };

// A reference to a running tween, for chaining settings right after it was made. Setters on a
// tween that has finished or been killed do nothing.
class Tween {
public:
    static constexpr float kDefaultDuration = 1.0f;

    // To a value. Rotations are euler degrees and turn the long way when asked (0 to 360 is a
    // whole turn).
    static Tween Move(GameObject* o, const Vec3& to, float duration = kDefaultDuration);
    static Tween MoveLocal(GameObject* o, const Vec3& to, float duration = kDefaultDuration);
    static Tween Rotate(GameObject* o, const Vec3& toDegrees, float duration = kDefaultDuration);
    static Tween RotateLocal(GameObject* o, const Vec3& toDegrees, float duration = kDefaultDuration);
    static Tween Scale(GameObject* o, const Vec3& to, float duration = kDefaultDuration);
    // By an amount, from where the object is when the tween starts.
    static Tween MoveBy(GameObject* o, const Vec3& by, float duration = kDefaultDuration);
    static Tween MoveLocalBy(GameObject* o, const Vec3& by, float duration = kDefaultDuration);
    static Tween RotateBy(GameObject* o, const Vec3& byDegrees, float duration = kDefaultDuration);
    static Tween RotateLocalBy(GameObject* o, const Vec3& byDegrees, float duration = kDefaultDuration);
    static Tween ScaleBy(GameObject* o, const Vec3& by, float duration = kDefaultDuration);

    // Stops every tween of the object where it is; no completion runs.
    static int Kill(GameObject* o);
    static bool IsTweening(GameObject* o);
    static int ActiveCount();
    static void KillAll();

    Tween& SetEase(Ease ease);
    // count: number of plays; -1 is endless. Yoyo counts each way as one play.
    Tween& SetLoop(LoopType type, int count = -1);
    Tween& SetDelay(float seconds);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Runs once when the tween ends on its own. A callback bound to an owner is dropped when
    // that owner is gone by then.
    Tween& OnComplete(Callback callback);
    std::uint64_t id() const { return id_; }
    bool alive() const;

private:
    explicit Tween(std::uint64_t id) : id_(id) {}
    static Tween Create(GameObject* o, TweenProperty p, const Vec3& v, float duration, bool relative);
    std::uint64_t id_;
    friend class TweenSystem;
};

// Advances every tween once a frame after Update. One instance is installed by the app.
class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    void AfterUpdate(float dt) override;
    static TweenSystem* Current();
};

}  // namespace vd
