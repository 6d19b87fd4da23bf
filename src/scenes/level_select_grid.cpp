/*
 * Builds a menu of forty numbered level buttons in rows of eight, with a title, a back button and
 * a loading overlay. The caller's grid description supplies the canvas name, title, lock prefix
 * and the function that attaches the level component, so one layout can serve different sets of
 * levels.
 */
#include "scenes/level_select_grid.h"

#include <string>

#include "levels/level_buttons.h"
#include "levels/level_stars.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/sprites.h"
#include "scenes/level_ui.h"

namespace vd {

void BuildLevelSelectGrid(World& w, const LevelSelectGrid& grid) {
    auto* c = w.CreateObject("Main Camera")->AddComponent<Camera>();
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0.09f, 0.11f, 0.16f, 1};

    GameObject* canvas = CreateCanvas(w, grid.canvasName);
    CreateLabel(canvas, "Title", {{0.5f, 1}, {0, -90}, {1200, 110}}, grid.titleKey, 80);
    // Made before the loop because each level component is given its handle.
    GameObject* loading = CreateLoadingOverlay(canvas);

    constexpr int kColumns = 8;
    for (int n = 1; n <= 40; ++n) {
        int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
        // Centres run from -770 to 770 across, evenly about the middle. Level 10 has column 1 and
        // row 1, which gives (-550, 130).
        Vec2 pos{-770.0f + col * 220.0f, 300.0f - row * 170.0f};
        Button* b = CreateButton(canvas, std::to_string(n), {{0.5f, 0.5f}, pos, {190, 150}}, std::to_string(n),
                                 Palette::kBlue);
        LevelButton* level = grid.addLevelButton(b->gameObject());
        level->loading = loading->handle();
        b->onClick.AddListener(level, [level] { level->Bas(); });
        // Level 1 gets no lock.
        if (n > 1) {
            UiImage* lock = CreateImage(&b->gameObject(), "Lock", {{0.5f, 0.5f}, {0, 0}, {190, 150}}, {0, 0, 0, 0.55f},
                                        Sprites::RoundedPanel());
            lock->type = ImageType::Sliced;
            // Lets presses through to the button underneath.
            lock->raycastTarget = false;
            lock->gameObject().AddComponent<Locks>()->str = grid.lockPrefix;
        }
    }
    CreateHandlerButton(canvas, "Back", {{0, 1}, {150, -90}, {220, 100}}, TextKeys::common_back,
                        [] { SceneManager::LoadScene(0); }, Palette::kGrey);
    // Drawn over the buttons: the overlay must be the last child.
    loading->transform().SetParent(nullptr, false);
    loading->transform().SetParent(&canvas->transform(), false);
}

}  // namespace vd
