#include "levels/level_spawners.h"

#include <string>

#include "levels/level_buttons.h"
#include "platform/log/log.h"

namespace vd {

void SpawnLevelContent(const std::vector<Prefab>& contents, int index) {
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

}  // namespace vd
