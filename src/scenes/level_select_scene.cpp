#include "scenes/level_select_scene.h"

#include <string>

#include "levels/level_buttons.h"
#include "levels/level_stars.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "scenes/level_ui.h"

namespace vd {
namespace {

using namespace Palette;

// A padlock drawn from panels: the shackle behind, the body in front.
void Padlock(GameObject* lock) {
    UiImage* shackle = CreateImage(lock, "Shackle", {{0.5f, 0.5f}, {0, 22}, {46, 50}}, {0.85f, 0.82f, 0.72f, 1},
                                   Sprites::RoundedPanel());
    shackle->type = ImageType::Sliced;
    shackle->raycastTarget = false;
    UiImage* hole = CreateImage(&shackle->gameObject(), "Hole", {{0.5f, 0.5f}, {0, -2}, {26, 34}}, {0.09f, 0.1f, 0.14f, 1},
                                Sprites::RoundedPanel());
    hole->type = ImageType::Sliced;
    hole->raycastTarget = false;
    UiImage* body = CreateImage(lock, "Padlock", {{0.5f, 0.5f}, {0, -8}, {70, 54}}, kGold, Sprites::RoundedPanel());
    body->type = ImageType::Sliced;
    body->raycastTarget = false;
    UiImage* key = CreateImage(&body->gameObject(), "Keyhole", {{0.5f, 0.5f}, {0, 0}, {12, 22}}, {0.2f, 0.15f, 0.05f, 1},
                               Sprites::Circle());
    key->raycastTarget = false;
}

}  // namespace

void BuildLevelSelectScene(World& w, const LevelSelectScreen& screen) {
    GameObject* cam = w.CreateObject("Main Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0.09f, 0.11f, 0.16f, 1};

    GameObject* canvas = CreateCanvas(w, screen.canvasName);
    CreateLabel(canvas, "Title", {{0.5f, 1}, {0, -90}, {1200, 110}}, screen.titleKey, 80);
    constexpr int kColumns = 8;
    std::vector<LevelButton*> buttons;
    for (int n = 1; n <= 40; ++n) {
        int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
        Vec2 pos{-770.0f + col * 220.0f, 300.0f - row * 170.0f};
        Button* b = CreateButton(canvas, std::to_string(n), {{0.5f, 0.5f}, pos, {190, 150}}, std::to_string(n), kBlue);
        LevelButton* level = screen.addButton ? screen.addButton(b->gameObject()) : nullptr;
        if (level) b->onClick.AddListener(level, [level] { level->Bas(); });
        buttons.push_back(level);
        if (n > 1) {
            UiImage* lock = CreateImage(&b->gameObject(), "Lock", {{0.5f, 0.5f}, {0, 0}, {190, 150}}, {0, 0, 0, 0.6f},
                                        Sprites::RoundedPanel());
            lock->type = ImageType::Sliced;
            lock->raycastTarget = false;
            lock->gameObject().AddComponent<Locks>()->str = screen.lockPrefix;
            Padlock(&lock->gameObject());
        }
    }
    CreateHandlerButton(canvas, "Back", {{0, 1}, {150, -90}, {220, 100}}, TextKeys::common_back,
                        [] { SceneManager::LoadScene(0); }, kGrey);
    // Drawn over everything: the overlay comes last.
    GameObject* loading = CreateLoadingOverlay(canvas);
    for (LevelButton* level : buttons) {
        if (level) level->loading = loading->handle();
    }
}

}  // namespace vd
