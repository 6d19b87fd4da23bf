#pragma once

namespace vd {

// "FreeMap" and "Drift": the town and the drift pad with the player's car, the in-car panel,
// the follow camera and their free-roam controllers.
void RegisterFreeRoamScenes();

}  // namespace vd
