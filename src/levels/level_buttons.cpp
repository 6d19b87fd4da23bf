/*
 * Turns a press on a level button into a stored index and a scene load, and builds the lock that
 * stands in the way of a press. The base class fixes the order of steps, and each mode supplies
 * its own field and scene. The index is static, so it outlives the selection screen and is still
 * there when the level scene starts.
 */
#include "levels/level_buttons.h"

#include <charconv>

#include "levels/level_stars.h"
#include "localization/text_keys.h"
#include "localization/ui_localization.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "progress/city_map_mode.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sprites.h"

namespace vd {

// Returns the shade, which is the parent of the padlock and holds the press handler, so the caller
// has the whole lock in one object.
GameObject* AddLevelLock(Button& levelButton, const std::string& prefix, Handle<GameObject> hint) {
    const Vec2 size = levelButton.GetComponent<RectTransform>()->sizeDelta;
    UiImage* shade = CreateImage(&levelButton.gameObject(), "Lock", {{0.5f, 0.5f}, {0, 0}, size}, {0, 0, 0, 0.5f},
                                 Sprites::RoundedPanel());
    shade->type = ImageType::Sliced;
    // Over the whole button whatever size its container gives it.
    shade->GetComponent<RectTransform>()->Stretch();
    // In the corner, so the number and the (empty) stars stay readable.
    const float side = size.y * 0.36f;
    // A button 100 high gets a padlock of side 36 whose centre lies 24 in from the corner on both
    // axes, which leaves a margin of 6.
    UiImage* icon = CreateImage(&shade->gameObject(), "Padlock", {{1, 1}, {-side * 0.5f - 6, -side * 0.5f - 6}, {side, side}},
                                {1.0f, 0.85f, 0.35f, 1}, PadlockSprite());
    // The padlock lies over the shade and must let the pointer through to it.
    icon->raycastTarget = false;
    // The shade takes the press the dimmed button would not: it answers with the hint.
    auto* locks = shade->gameObject().AddComponent<Locks>();
    locks->str = prefix;
    locks->hint = std::move(hint);
    // Keyboard and pad players skip locked levels, as they skip every dimmed button.
    auto* press = shade->gameObject().AddComponent<Button>();
    press->navigable = false;
    press->onClick.AddListener(locks, [locks] { locks->ShowHint(); });
    return &shade->gameObject();
}

GameObject* CreateLockedHint(GameObject* canvas, const Box& box) {
    UiImage* back = CreateImage(canvas, "LockedHint", box, {0, 0, 0, 0.7f}, Sprites::RoundedPanel());
    back->type = ImageType::Sliced;
    // The hint only informs, so it must not catch presses meant for what lies behind it.
    back->raycastTarget = false;
    Text* t = CreateText(&back->gameObject(), "Text", {}, "", 40);
    t->GetComponent<RectTransform>()->Stretch({24, 8}, {24, 8});
    t->gameObject().AddComponent<UILocalization>()->Key = TextKeys::select_locked_hint;
    back->gameObject().SetActive(false);
    return &back->gameObject();
}

void LevelButton::Start() {
    // Opening the selection screen forgets the last choice; -1 means no level.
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
    // The whole name must be a number: "7" stores 6, while "7b" or an empty name leaves the index
    // as it was. The scene loads in both cases.
    if (ec == std::errc() && end == levelName.data() + levelName.size()) Selected() = n - 1;
    if (GameObject* o = loading.get()) o->SetActive(true);
    LoadLevelScene();
}

void Level_Park::LoadLevelScene() { SceneManager::LoadScene("Parking"); }
void Level_Lap::LoadLevelScene() { SceneManager::LoadScene("Lap"); }
void Level_Ramps::LoadLevelScene() { SceneManager::LoadScene("Ramp"); }
// Reads the index just stored, so the index must be written before the load: button "1" stores 0,
// which is even and gives "Free_1".
void Level_Career::LoadLevelScene() { SceneManager::LoadScene(CityMapFor(selectedLeveL_career)); }
void Level_Cp::LoadLevelScene() { SceneManager::LoadScene(CityMapFor(selectedLeveL_cp)); }

void Level_Career::OnScreenStart() {
    // Both flags are static, so each mode writes both; otherwise the other mode's flag would stay
    // set.
    CityMapMode::career = true;
    CityMapMode::checkpoint = false;
}

void Level_Cp::OnScreenStart() {
    CityMapMode::career = false;
    CityMapMode::checkpoint = true;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Level_Park.selectedLeveL_park", ValueProbe(&Level_Park::selectedLeveL_park)},
    {"Level_Career.selectedLeveL_career", ValueProbe(&Level_Career::selectedLeveL_career)},
    {"Level_Cp.selectedLeveL_cp", ValueProbe(&Level_Cp::selectedLeveL_cp)},
    {"Level_Lap.selectedLeveL_lap", ValueProbe(&Level_Lap::selectedLeveL_lap)},
    {"Level_Ramps.selectedLeveL_ramps", ValueProbe(&Level_Ramps::selectedLeveL_ramps)},
};
}  // namespace

}  // namespace vd
