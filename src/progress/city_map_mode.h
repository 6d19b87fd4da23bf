#pragma once
// Which of the two modes the city maps are opened in. The menu raises a flag when the player
// opens the career or checkpoint selection, the selection screens raise it again, and the city
// maps' spawner reads it; it lives here, below all three, so none of them reaches upwards.
#include "platform/core/probes.h"

namespace vd {

struct CityMapMode {
    inline static bool career = false;
    inline static bool checkpoint = false;
};

// The menu shows the same two flags as its own ("Menu.career").
inline const ProbeList kCityMapModeProbes{
    {"CityMapMode.career", ValueProbe(&CityMapMode::career)},
    {"CityMapMode.checkpoint", ValueProbe(&CityMapMode::checkpoint)},
    {"Menu.career", ValueProbe(&CityMapMode::career)},
    {"Menu.checkpoint", ValueProbe(&CityMapMode::checkpoint)},
};

// The city map a career or checkpoint level is played on, by the lowest bit of its index:
// odd (and -1) "Free_0", even "Free_1".
inline const char* CityMapFor(int levelIndex) { return (levelIndex & 1) ? "Free_0" : "Free_1"; }

}  // namespace vd
