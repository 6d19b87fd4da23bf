#include "platform/render/render_settings.h"

#include "platform/core/world.h"

namespace vd {

Environment RenderSettings::Current() {
    if (World* w = World::Current()) {
        if (RenderSettings* s = w->FindObjectOfType<RenderSettings>()) return s->environment;
    }
    return {};
}

}  // namespace vd
