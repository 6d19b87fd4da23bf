#pragma once
// Spawners copy the chosen level's content into a level scene while the scene is created, so
// the level controller finds it when it starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace vd {

// Spawns entry `index` of `contents` at the origin, unrotated; nothing for a negative index or
// one past the list.
void SpawnLevelContent(const std::vector<Prefab>& contents, int index);

class level_secim_park : public Component {
public:
    std::vector<Prefab> lvl_park;
    void Awake() override;
};

class level_secim_ramp : public Component {
public:
    std::vector<Prefab> lvl_ramp;
    void Awake() override;
};

class level_secimi_lap : public Component {
public:
    std::vector<Prefab> lvl_lap;
    void Awake() override;
};

class Camera;

// The city maps' spawner: the mode flags of the menu choose which controller runs and which
// level list the chosen index is read from.
class level_secimi : public Component {
public:
    std::vector<Prefab> lvl_checkpoint;
    std::vector<Prefab> lvl_career;
    Prefab cp_icon;                     // the checkpoint marker the route moves into place
    Handle<GameObject> spawner;         // switched on for career levels only
    Handle<GameObject> gameManager_cp;
    Handle<GameObject> gameManager_career;
    Handle<Camera> cam;
    void Awake() override;
};

}  // namespace vd
