#include "menu/fullscreen_toggle.h"

#include "platform/core/game_object.h"
#include "platform/render/window.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd {
namespace {

bool StoredFullscreen() { return Prefs::GetInt(Keys::fullscreen.name, Keys::fullscreen.def) != 0; }

}  // namespace

void FullscreenToggle::Update() {
    // F11 switches the window from anywhere; the tick follows it.
    bool on = Window::Main() ? Window::Main()->fullscreen() : StoredFullscreen();
    if (GameObject* t = tick.get(); t && t->activeSelf() != on) t->SetActive(on);
}

void FullscreenToggle::Fullscreen() {
    bool on = !(Window::Main() ? Window::Main()->fullscreen() : StoredFullscreen());
    // The window stores the choice when it changes; with no window the choice waits for one.
    if (Window* w = Window::Main()) w->SetFullscreen(on);
    else Prefs::SetInt(Keys::fullscreen.name, on ? 1 : 0);
}

}  // namespace vd
