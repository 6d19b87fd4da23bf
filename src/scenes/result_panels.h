#pragma once
// The win and lose panels and the pause menu, one kit for every level mode: each is a column of
// title, what the mode adds (stars, reasons, a count), the reward or skip offer and a row of
// exits that share the panel's width, so every mode's panel is laid out alike in every language.
#include <functional>

#include "platform/core/handle.h"

namespace vd {

class Button;
class GameObject;
class Text;
class button_ic;

// The handlers a panel's buttons call; a panel shows a button only for the handlers it has.
struct ResultExits {
    std::function<void()> next, restart, levelSelect, menu;
    std::function<void()> bonus;  // the win panel's double-reward video
    std::function<void()> skip;   // the lose panel's skip-level video
};

struct ResultPanel {
    GameObject* root = nullptr;   // the backdrop, named as the controller's field; hidden
    GameObject* panel = nullptr;  // the column the contents stand in
    GameObject* slot = nullptr;   // under the title: stars, reasons or a count, one shown at a time
    Handle<Text> giveMoney;       // the coins won (win panel)
    Handle<Button> offer;         // the double-reward or skip button
};

ResultPanel BuildWinPanel(GameObject* canvas, const char* name, const char* titleKey, const ResultExits& exits);
ResultPanel BuildLosePanel(GameObject* canvas, const char* name, const char* titleKey, const ResultExits& exits);
// A reason line in a lose panel's slot, hidden until the controller shows it.
Handle<GameObject> AddReason(const ResultPanel& panel, const char* name, const char* key);
// The pause menu: resume, restart, the garage and the main menu, bound to `buttons`.
GameObject* BuildPauseMenu(GameObject* canvas, button_ic* buttons);

}  // namespace vd
