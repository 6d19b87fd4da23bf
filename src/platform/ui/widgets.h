#pragma once
// Builders for the usual widget shapes, so scenes read as what they show. Each returns the
// widget on its own object, already under its parent; positions are anchored positions.
#include <string>

#include "platform/core/math.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace vd {

class World;
class GameObject;

struct Box {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

GameObject* CreateCanvas(World& world, const std::string& name, int sortOrder = 0);
GameObject* CreateUiObject(GameObject* parent, const std::string& name, const Box& box);
UiImage* CreateImage(GameObject* parent, const std::string& name, const Box& box, const Vec4& color,
                     const Sprite& sprite = {});
Text* CreateText(GameObject* parent, const std::string& name, const Box& box, const std::string& text,
                 int fontSize = 28, TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded panel with a centred label named "Text".
Button* CreateButton(GameObject* parent, const std::string& name, const Box& box, const std::string& label,
                     const Vec4& color = {0.20f, 0.45f, 0.85f, 1});
// Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(GameObject* parent, const std::string& name, const Box& box, float minValue, float maxValue,
                     float value);
// A box with a "Checkmark" and a label.
Toggle* CreateToggle(GameObject* parent, const std::string& name, const Box& box, const std::string& label, bool on);
// A field with "Placeholder", "Text" and "Caret".
InputField* CreateInputField(GameObject* parent, const std::string& name, const Box& box,
                             const std::string& placeholder, int characterLimit = 0);

}  // namespace vd
