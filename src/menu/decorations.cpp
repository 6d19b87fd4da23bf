/*
 * Turns the game clock into two effects, a camera background that steps through a colour list and
 * an object scale that swings between two limits, and offers one value of each to scripts.
 */
#include "menu/decorations.h"

#include <cmath>

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace vd {

void CamBackgraund::Start() {
    if (!m_Colors.empty()) nextIndex = (index + 1) % static_cast<int>(m_Colors.size());
}

void CamBackgraund::Update() {
    // With no colours there is nothing to fade to: the camera keeps its own background.
    const int n = static_cast<int>(m_Colors.size());
    if (n == 0) return;
    const float now = static_cast<float>(Time::time());
    // A speed of zero or less counts as a finished fade, so the pair of colours steps on every
    // frame and nothing is blended.
    progress = speed > 0 ? (now - startTime) / speed : 1.0f;
    if (progress < 1) {
        if (Camera* cam = Camera::main()) {
            const Vec4& from = m_Colors[static_cast<std::size_t>(((index % n) + n) % n)];
            const Vec4& to = m_Colors[static_cast<std::size_t>(((nextIndex % n) + n) % n)];
            cam->backgroundColor = from + (to - from) * progress;
        }
        return;
    }
    // `nextIndex` is worked out from the old `index`, so it must come first: with three colours,
    // index 1 gives the new pair 2 and 0.
    nextIndex = (index + 2) % n;
    index = (index + 1) % n;
    startTime = now;
}

float PingPong::effect(float t, float max, float min) {
    const float length = max - min;
    const float x = t - min;
    if (length <= 0) return min;  // nothing to swing between
    // Folds x into the range 0 to 2 * length, negative x included, and the next line mirrors it:
    // limits 1 and 1.2 with t at 1.3 give r = 0.3 and a result of 1.1.
    const float r = x - 2 * length * std::floor(x / (2 * length));
    return length - std::abs(r - length) + min;
}

void PingPong::Update() {
    const float t = static_cast<float>(Time::time()) / timer;
    const float e = effect(t, maxValue, minValue);
    transform().SetLocalScale({e, e, 1});
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"PingPong.scale", []() -> std::optional<std::string> {
         PingPong* p = FindObjectOfType<PingPong>(true);
         if (!p) return std::nullopt;
         return ProbeText(p->transform().localScale().x);
     }},
    {"CamBackgraund.index", []() -> std::optional<std::string> {
         CamBackgraund* c = FindObjectOfType<CamBackgraund>(true);
         if (!c) return std::nullopt;
         return ProbeText(c->index);
     }},
};
}  // namespace

}  // namespace vd
