/*
 * Checks the panels once a frame, hides the overlays while one shows, and restores the noted ones
 * when the last panel goes.
 */
#include "levels/hud_cover.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace vd {

void HudCover::LateUpdate() {
    const bool covered = std::any_of(panels.begin(), panels.end(), [](const Handle<GameObject>& p) {
        const GameObject* o = p.get();
        return o && o->activeInHierarchy();
    });
    if (covered) {
        for (const Handle<GameObject>& h : overlays) {
            GameObject* o = h.get();
            if (!o || !o->activeSelf()) continue;
            // Noted on the first covered frame only; an overlay shown later is hidden but not
            // restored here.
            if (!covered_) hidden_.push_back(h);
            o->SetActive(false);
        }
    } else if (covered_) {
        for (const Handle<GameObject>& h : hidden_) {
            if (GameObject* o = h.get()) o->SetActive(true);
        }
        hidden_.clear();
    }
    covered_ = covered;
}

}  // namespace vd
