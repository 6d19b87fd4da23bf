/*
 * Instantiates one level prefab while the scene wakes, picked by the class-wide index that the
 * selection screen left behind. The three single-mode spawners differ only in their list and
 * index. The city one also reads the CityMapMode flags, which decide the view distance, the list,
 * and which game manager is switched on while the other is switched off.
 */
#include "levels/level_spawners.h"

#include <string>

#include "levels/level_buttons.h"
#include "platform/core/game_object.h"
#include "progress/city_map_mode.h"
#include "cameras/camera_controller.h"
#include "platform/render/camera.h"
#include "platform/log/log.h"

namespace vd {

void SpawnLevelContent(const std::vector<Prefab>& contents, int index) {
    // A negative index, such as the initial -1, is passed over silently; returning here also keeps
    // the casts below from wrapping it to a huge value.
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= contents.size() || !contents[static_cast<std::size_t>(index)]) {
        Log::Error("No level content for index " + std::to_string(index));
        return;
    }
    Instantiate(contents[static_cast<std::size_t>(index)], nullptr, Vec3(0.0f), QuatIdentity());
}

void level_secim_park::Awake() { SpawnLevelContent(lvl_park, Level_Park::selectedLeveL_park); }
void level_secim_ramp::Awake() { SpawnLevelContent(lvl_ramp, Level_Ramps::selectedLeveL_ramps); }
void level_secimi_lap::Awake() { SpawnLevelContent(lvl_lap, Level_Lap::selectedLeveL_lap); }

void level_secimi::Awake() {
    auto show = [](const Handle<GameObject>& h, bool on) {
        if (GameObject* o = h.get()) o->SetActive(on);
    };
    // The game's camera rig sets its camera's far plane every frame from its views' settings,
    // so the mode's distance goes there too.
    auto farClip = [this](float metres) {
        Camera* c = cam.get();
        if (!c) return;
        c->farClipPlane = metres;
        Transform* rig = c->transform().parent();
        CameraController* controller = rig ? rig->gameObject().GetComponent<CameraController>() : nullptr;
        if (controller) controller->farClipPlanes[0] = controller->farClipPlanes[1] = metres;
    };
    // Checkpoint is tested first, so it wins if both flags are set; with neither set, nothing is
    // spawned or switched.
    if (CityMapMode::checkpoint) {
        farClip(198);
        show(gameManager_career, false);
        show(gameManager_cp, true);
        SpawnLevelContent(lvl_checkpoint, Level_Cp::selectedLeveL_cp);
        if (cp_icon) Instantiate(cp_icon, nullptr, Vec3(0.0f), QuatIdentity());
    } else if (CityMapMode::career) {
        farClip(210);
        SpawnLevelContent(lvl_career, Level_Career::selectedLeveL_career);
        show(spawner, true);
        show(gameManager_cp, false);
        show(gameManager_career, true);
    }
}

}  // namespace vd
