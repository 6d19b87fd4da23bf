/*
 * Links trigger zones on the road to arrows on the screen through four static flags. A zone raises
 * its flag while the player is inside, and OkManager::Update copies the flags to the arrow objects
 * every frame.
 */
#include "track/direction_signs.h"

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace vd {

// Statics outlive a scene, so a flag left raised by an earlier run is cleared here.
void OkManager::Start() { ileri_git = saga_don = sola_don = sign = false; }

void OkManager::Update() {
    auto show = [](const Handle<GameObject>& h, bool on) {
        // Skips empty handles and calls SetActive only on a change.
        if (GameObject* o = h.get(); o && o->activeSelf() != on) o->SetActive(on);
    };
    show(sag, saga_don);
    show(sol, sola_don);
    show(ileri, ileri_git);
    show(yon_sign, sign);
}

void DirectionZone::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) Flag() = true;
}

void DirectionZone::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Zones of one kind share this flag without counting, so leaving one lowers it for all of
    // them.
    Flag() = false;
    Destroy(&gameObject());
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"OkManager.ileri_git", ValueProbe(&OkManager::ileri_git)},
    {"OkManager.saga_don", ValueProbe(&OkManager::saga_don)},
    {"OkManager.sola_don", ValueProbe(&OkManager::sola_don)},
    {"OkManager.sign", ValueProbe(&OkManager::sign)},
};
}  // namespace

}  // namespace vd
