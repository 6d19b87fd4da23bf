#pragma once

namespace vd {

class World;

// The parking level selection (build index 2): forty level buttons "1" to "40" with their stars
// and locks, a back button and the loading overlay.
void BuildSelectParkingScene(World& world);
// "Parking": the lot, the player's car at the chosen level's start, the level content, the
// level controller with its time bar and result panels.
void BuildParkingScene(World& world);

}  // namespace vd
