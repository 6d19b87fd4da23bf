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
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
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
    // The page: Back and the title along the top, the forty levels in the middle, and a strip
    // kept free at the foot for the locked hint, so the hint never lands on a level.
    GameObject* page = CreateUiObject(canvas, "Page", {});
    page->GetComponent<RectTransform>()->Stretch();
    auto* column = page->AddComponent<BoxContainer>();
    column->vertical = true;
    column->spacing = 20;
    column->padding = {40, 40, 35, 20};

    GameObject* head = &CreateBox(page, "Head", false, 30)->gameObject();
    Want(head, {0, 110});
    Button* back = CreateHandlerButton(head, "Back", {{0.5f, 0.5f}, {0, 0}, {220, 100}}, TextKeys::common_back,
                                       [] { SceneManager::LoadScene(0); }, kGrey);
    Want(&back->gameObject(), {220, 100}, 0, false);
    Want(&CreateLabel(head, "Title", {}, screen.titleKey, 80)->gameObject(), {0, 110}, 1);
    // As wide as Back, so the title stands in the middle of the screen.
    Want(CreateUiObject(head, "Room", {}), {220, 0});

    // The levels keep their size on every shape; the block stands in the middle of its room.
    auto* grid = CreateUiObject(page, "Levels", {})->AddComponent<GridContainer>();
    grid->columns = 8;
    grid->spacing = 30;
    grid->rowSpacing = 10;
    grid->fillWidth = false;
    grid->mainAlign = LayoutAlign::Center;
    grid->crossAlign = LayoutAlign::Center;
    Want(&grid->gameObject(), {0, 0}, 1);

    BoxContainer* foot = CreateBox(page, "Foot", false, 0);
    foot->mainAlign = LayoutAlign::Center;
    Want(&foot->gameObject(), {0, 80});
    GameObject* hint = CreateLockedHint(&foot->gameObject(), {{0.5f, 0.5f}, {0, 0}, {1100, 80}});
    Want(hint, {1100, 80}, 0, false);

    const Vec2 buttonSize{190, 150};
    std::vector<LevelButton*> buttons;
    for (int n = 1; n <= 40; ++n) {
        Button* b = CreateButton(&grid->gameObject(), std::to_string(n), {{0.5f, 0.5f}, {0, 0}, buttonSize},
                                 std::to_string(n), {0.18f, 0.40f, 0.78f, 1});
        Want(&b->gameObject(), buttonSize, 0, false);
        LevelButton* level = screen.addButton ? screen.addButton(b->gameObject()) : nullptr;
        if (level) b->onClick.AddListener(level, [level] { level->Bas(); });
        buttons.push_back(level);
        if (screen.stars) {
            // The number over the level's stars.
            auto* column = b->gameObject().AddComponent<BoxContainer>();
            column->vertical = true;
            column->padding = {0, 0, 13, 7};
            if (Transform* label = b->transform().Find("Text")) Want(&label->gameObject(), {180, 80}, 0, false);
            UiImage* stars = CreateImage(&b->gameObject(), "Stars", {}, {1, 1, 1, 1});
            Want(&stars->gameObject(), {150, 50}, 0, false);
            stars->raycastTarget = false;
            stars->gameObject().AddComponent<LevelStar>();
        }
        // The padlock's shade lies over the whole button, not in its column.
        if (n > 1) Want(AddLevelLock(*b, screen.lockPrefix, H(hint)), {0, 0})->ignore = true;
    }
    GameObject* loading = CreateLoadingOverlay(canvas);
    for (LevelButton* level : buttons) {
        if (level) level->loading = loading->handle();
    }
}

}  // namespace vd
