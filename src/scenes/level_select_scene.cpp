#include "scenes/level_select_scene.h"

#include <string>
#include <vector>

#include "levels/level_buttons.h"
#include "levels/level_stars.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/idle_frames.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "localization/ui_kit.h"

namespace vd {

using namespace Palette;

void BuildLevelSelectScene(World& w, const LevelSelectScreen& screen) {
    GameObject* cam = w.CreateObject("Main Camera");
    cam->AddComponent<IdleFrames>();  // a still page of buttons
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0.09f, 0.11f, 0.16f, 1};

    GameObject* canvas = CreateCanvas(w, screen.canvasName);
    CreateLabel(canvas, "Title", {{0.5f, 1}, {0, -90}, {1200, 110}}, screen.titleKey, 80);
    GameObject* hint = CreateLockedHint(canvas, {{0.5f, 0}, {0, 60}, {1100, 80}});
    constexpr int kColumns = 8;
    std::vector<LevelButton*> buttons;
    for (int n = 1; n <= 40; ++n) {
        int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
        Vec2 pos{-770.0f + col * 220.0f, 320.0f - row * 160.0f};
        Button* b = CreateButton(canvas, std::to_string(n), {{0.5f, 0.5f}, pos, {190, 150}}, std::to_string(n),
                                 {0.18f, 0.40f, 0.78f, 1});
        LevelButton* level = screen.addButton ? screen.addButton(b->gameObject()) : nullptr;
        if (level) b->onClick.AddListener(level, [level] { level->Bas(); });
        buttons.push_back(level);
        if (screen.stars) {
            if (Transform* label = b->transform().Find("Text")) {
                label->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 22}, {180, 80});
            }
            UiImage* stars = CreateImage(&b->gameObject(), "Stars", {{0.5f, 0}, {0, 34}, {150, 50}}, {1, 1, 1, 1});
            stars->raycastTarget = false;
            stars->gameObject().AddComponent<LevelStar>();
        }
        if (n > 1) AddLevelLock(*b, screen.lockPrefix, H(hint));
    }
    CreateHandlerButton(canvas, "Back", {{0, 1}, {150, -90}, {220, 100}}, TextKeys::common_back,
                        [] { SceneManager::LoadScene(0); }, kGrey);
    // Drawn over the buttons: the hint, then the loading overlay on top of everything.
    hint->transform().SetParent(nullptr, false);
    hint->transform().SetParent(&canvas->transform(), false);
    GameObject* loading = CreateLoadingOverlay(canvas);
    for (LevelButton* level : buttons) {
        if (level) level->loading = loading->handle();
    }
}

}  // namespace vd
