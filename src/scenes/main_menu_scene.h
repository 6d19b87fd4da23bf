#pragma once

namespace vd {

class World;

// The main menu (build index 0): its panels, the garage car on its turntable, the map locks.
void BuildMainMenuScene(World& world);

}  // namespace vd
