#pragma once
// A level selection screen: a title, forty level buttons "1".."40" each carrying its mode's
// level button component, a padlock over every level whose predecessor is not finished, the
// loading overlay and the way back.
#include <functional>
#include <string>

namespace vd {

class World;
class GameObject;
class LevelButton;

struct LevelSelectScreen {
    std::string canvasName;
    const char* titleKey = nullptr;
    std::string lockPrefix;  // the mode's completion prefix: "career_", "cp_", ...
    // Puts the mode's level button component on a button object.
    std::function<LevelButton*(GameObject& button)> addButton;
};

void BuildLevelSelectScene(World& world, const LevelSelectScreen& screen);

}  // namespace vd
