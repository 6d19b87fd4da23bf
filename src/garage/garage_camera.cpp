/*
 * Swings the camera round a vertical axis through target. Each LateUpdate takes the orbit of the
 * first view whose screen is active, or 0 when none is, and eases towards it.
 */
#include "garage/garage_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/probes.h"
#include "platform/core/time.h"

namespace vd {

void GarageCamera::Start() { home_ = transform().position(); }

void GarageCamera::LateUpdate() {
    float want = 0;
    for (const View& v : views) {
        if (GameObject* s = v.screen.get(); s && s->activeInHierarchy()) {
            want = v.orbit;
            break;
        }
    }
    // The exponential keeps the pace independent of frame rate: at speed 2.5, a 0.1 s frame closes
    // about 22% of the gap.
    orbit += (want - orbit) * (1 - std::exp(-speed * Time::unscaledDeltaTime()));
    const float a = glm::radians(orbit), c = std::cos(a), s = std::sin(a);
    const Vec3 d = home_ - target;
    // Turned from the offset recorded in Start, not from the last position, so rounding never
    // builds up.
    transform().SetPosition(target + Vec3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c));
    transform().LookAt(target);
}

const ProbeList kProbes{{"GarageCamera.orbit", FieldProbe(&GarageCamera::orbit)}};

}  // namespace vd
