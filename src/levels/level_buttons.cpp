#include "levels/level_buttons.h"

#include <charconv>

#include "platform/core/game_object.h"
#include "progress/city_map_mode.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"

namespace vd {

void LevelButton::Start() {
    Selected() = -1;
    OnScreenStart();
}

void LevelButton::Update() {
    if (Input::GetKeyDown(Key::Escape)) SceneManager::LoadScene(0);
}

void LevelButton::Bas() {
    levelName = gameObject().name();
    int n = 0;
    auto [end, ec] = std::from_chars(levelName.data(), levelName.data() + levelName.size(), n);
    if (ec == std::errc() && end == levelName.data() + levelName.size()) Selected() = n - 1;
    if (GameObject* o = loading.get()) o->SetActive(true);
    LoadLevelScene();
}

void Level_Park::LoadLevelScene() { SceneManager::LoadScene("Parking"); }
void Level_Lap::LoadLevelScene() { SceneManager::LoadScene("Lap"); }
void Level_Ramps::LoadLevelScene() { SceneManager::LoadScene("Ramp"); }
void Level_Career::LoadLevelScene() { SceneManager::LoadScene(CityMapFor(selectedLeveL_career)); }
void Level_Cp::LoadLevelScene() { SceneManager::LoadScene(CityMapFor(selectedLeveL_cp)); }

void Level_Career::OnScreenStart() {
    CityMapMode::career = true;
    CityMapMode::checkpoint = false;
}

void Level_Cp::OnScreenStart() {
    CityMapMode::career = false;
    CityMapMode::checkpoint = true;
}

}  // namespace vd
