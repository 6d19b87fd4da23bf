#pragma once
// A level selection screen, the same for every mode: a title, forty level buttons "1".."40"
// each carrying its mode's level button component, a padlock over every level whose
// predecessor is not finished (a press on it shows the locked hint), the loading overlay and
// the way back.
#include <functional>
#include <string>

namespace vd {

class World;
class GameObject;
class LevelButton;

struct LevelSelectScreen {
    std::string canvasName;
    const char* titleKey = nullptr;
    std::string lockPrefix;  // the mode's completion prefix: "p_", "career_", "cp_", ...
    // Puts the mode's level button component on a button object.
    std::function<LevelButton*(GameObject& button)> addButton;
    bool stars = false;  // parking levels show the stars they were won with
};

void BuildLevelSelectScene(World& world, const LevelSelectScreen& screen);

}  // namespace vd
