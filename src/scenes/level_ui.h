#pragma once
// Pieces the level scenes share: localized labels, panels, buttons bound to handlers, the
// loading overlay.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace vd {

class GameObject;

// A label showing the text of a table key in the current language.
Text* CreateLabel(GameObject* parent, const std::string& name, const Box& box, const char* key, int fontSize = 40,
                  TextAnchor alignment = TextAnchor::MiddleCenter);
// A button named after its handler, with a localized caption.
Button* CreateHandlerButton(GameObject* parent, const std::string& handler, const Box& box, const char* captionKey,
                            std::function<void()> onClick, const Vec4& color = {0.20f, 0.45f, 0.85f, 1});
// A dimmed full-screen backdrop with a centred rounded panel; returns the panel's parent (the
// backdrop), named `name`, hidden.
GameObject* CreateModalPanel(GameObject* canvas, const std::string& name, Vec2 size, const Vec4& color);
// The loading overlay, hidden until a button shows it.
GameObject* CreateLoadingOverlay(GameObject* canvas);

}  // namespace vd
