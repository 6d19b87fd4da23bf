#pragma once
#include <string_view>

#include "platform/core/scene_manager.h"

namespace vd {

// Every scene of the game: the selection screens and the menu by build index, the level and
// map scenes by name. A scene that is not built yet has no builder and cannot be loaded.
struct CatalogueEntry {
    std::string_view name;
    int buildIndex;
};

inline constexpr CatalogueEntry kSceneCatalogue[] = {
    {"MainMenu", 0},         {"SelectCheckpoint", 1}, {"SelectParking", 2}, {"SelectCareer", 3},
    {"SelectRamp", 4},       {"SelectLap", 15},       {"Parking", -1},      {"Lap", -1},
    {"Ramp", -1},            {"Free_0", -1},          {"Free_1", -1},       {"FreeMap", -1},
    {"Drift", -1},           {"Night", -1},           {"Stunt", -1},        {"Race", -1},
};

// Registers a catalogue scene under its name and build index.
void RegisterCatalogueScene(std::string_view name, SceneBuilder builder);
// Registers every scene this build has, the catalogue's and the diagnostic ones.
void RegisterScenes();

}  // namespace vd
