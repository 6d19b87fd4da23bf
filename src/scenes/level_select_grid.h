#pragma once
// A mode's level selection screen: the title, 40 level buttons named "1" to "40" in a grid,
// a padlock overlay on every button whose previous level is not finished yet, the back button
// and the loading overlay the buttons show.
#include <functional>

namespace vd {

class World;
class GameObject;
class LevelButton;

struct LevelSelectGrid {
    const char* canvasName;
    const char* titleKey;
    const char* lockPrefix;  // the mode's completion family: "lap_", "ramps_", ...
    // Adds the mode's level button component to a button's object.
    std::function<LevelButton*(GameObject& button)> addLevelButton;
};

void BuildLevelSelectGrid(World& w, const LevelSelectGrid& grid);

}  // namespace vd
