#include "garage/rotate.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace vd {

void Rotate::Start() {
    // Each repetition rewinds to where it began, so the spin never drifts.
    Tween::RotateLocalBy(&gameObject(), {0, 180, 0}).SetEase(Ease::Linear).SetLoop(LoopType::Restart);
    if (GameObject* a = alt.get()) {
        Tween::MoveLocalBy(a, {0, -0.8f, 0}).SetEase(Ease::Linear).SetLoop(LoopType::Yoyo);
    }
}

}  // namespace vd
