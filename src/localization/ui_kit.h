#pragma once
// The interface pieces every screen and the in-car panel share: localized labels, panels,
// buttons bound to handlers, the loading overlay.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace vd {

class GameObject;

// The game's interface colours, one set for every screen.
namespace Palette {
inline constexpr Vec4 kPanel{0.10f, 0.12f, 0.17f, 0.96f};
inline constexpr Vec4 kGreen{0.16f, 0.62f, 0.34f, 1};
inline constexpr Vec4 kOrange{0.90f, 0.50f, 0.12f, 1};
inline constexpr Vec4 kBlue{0.20f, 0.45f, 0.85f, 1};
inline constexpr Vec4 kGrey{0.32f, 0.36f, 0.44f, 1};
inline constexpr Vec4 kRed{0.75f, 0.22f, 0.22f, 1};
inline constexpr Vec4 kGold{1.0f, 0.80f, 0.25f, 1};
}  // namespace Palette

inline Handle<GameObject> H(GameObject* o) { return o ? o->handle() : Handle<GameObject>(); }

// A label showing the text of a table key in the current language.
Text* CreateLabel(GameObject* parent, const std::string& name, const Box& box, const char* key, int fontSize = 40,
                  TextAnchor alignment = TextAnchor::MiddleCenter);
// Room kept between a button's caption and its left and right edges, canvas units.
inline constexpr float kCaptionMargin = 20.0f;
// The smallest a caption shrinks to, canvas units: 14 pixels on a 1024x768 screen.
inline constexpr int kReadableCaption = 26;

// A button named after its handler, with a localized caption that wraps, then shrinks, to fit.
Button* CreateHandlerButton(GameObject* parent, const std::string& handler, const Box& box, const char* captionKey,
                            std::function<void()> onClick, const Vec4& color = {0.20f, 0.45f, 0.85f, 1});
// A menu panel's head row in a column: its back button on the left, the title in the room left
// between it and the room kept for the coin box in the top right corner.
void PanelHead(GameObject* column, const std::string& back, const char* titleKey, std::function<void()> run);
// A dimmed full-screen backdrop with a centred rounded panel; returns the panel's parent (the
// backdrop), named `name`, hidden.
GameObject* CreateModalPanel(GameObject* canvas, const std::string& name, Vec2 size, const Vec4& color);
// Shows the label that names a number on screen only while the number shows (the checkpoint
// clock's "Time", hidden on the career map that shares the canvas but runs no clock).
class CaptionOf : public Component {
public:
    Handle<GameObject> caption;
    Handle<Text> value;
    void LateUpdate() override;
};

// The loading overlay, hidden until a button shows it.
GameObject* CreateLoadingOverlay(GameObject* canvas);

}  // namespace vd
