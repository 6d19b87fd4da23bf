/*
 * Copies out the environment of the first enabled settings in the current world, or the defaults
 * when there are none.
 */
#include "platform/render/render_settings.h"

#include "platform/core/world.h"

namespace vd {

Environment RenderSettings::Current() {
    Environment env;
    if (World* w = World::Current()) {
        bool found = false;
        enabledSettings.ForEachIn(*w, [&](RenderSettings* s) {
            if (!found) env = s->environment;
            found = true;
        });
    }
    return env;
}

}  // namespace vd
