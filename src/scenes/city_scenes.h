#pragma once

namespace vd {

class World;

// The career and checkpoint selection screens (build indices 3 and 1) and the two city maps
// "Free_0" and "Free_1", each carrying both controllers.
void RegisterCityScenes();

}  // namespace vd
