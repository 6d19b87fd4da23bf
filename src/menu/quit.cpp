#include "menu/quit.h"

#include "menu/menu.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"

namespace vd {

void Quit::Update() {
    if (!Input::GetKeyDown(Key::Escape) && !Input::GetGamepadButtonDown(GamepadButton::Back)) return;
    Menu* m = Menu::instance.get();
    if (!m) return;
    GameObject* main = m->ana_menu.get();
    GameObject* question = m->confirmation.get();
    if (!main || !question) return;
    // Only from a resting menu: mid-slide the panels would be sent two ways at once.
    if (Tween::IsTweening(main) || Tween::IsTweening(question)) return;
    if (question->activeSelf() && !main->activeSelf()) m->NoSelect();
    else if (main->activeSelf() && !question->activeSelf()) m->OriantationQuit();
}

}  // namespace vd
