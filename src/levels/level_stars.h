#pragma once
// Stars and locks on the level buttons of the selection screens.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/sprites.h"

namespace vd {

class UiImage;
class Button;

// Three star slots with 0, 1, 2 or 3 of them filled, drawn once per process.
const std::array<Sprite, 4>& StarRowSprites();

// On a parking level button named n: shows the stars stored for level index n - 1.
class LevelStar : public Component {
public:
    Handle<UiImage> theImage;
    std::string levelName;
    std::string lvl;
    std::array<Sprite, 4> starTex = StarRowSprites();
    int i = 0;
    void Start() override;
};

// The same for screens whose buttons name the index itself: shows the stars of index n.
class LevelStars : public Component {
public:
    Handle<UiImage> theImage;
    std::string lvl;
    std::string levelName;
    std::array<Sprite, 4> starTex = StarRowSprites();
    int i = 0;
    int str_i = 0;
    void Start() override;
};

// A lock over level button n: it goes once level n - 1 of its mode is finished; until then the
// button cannot be pressed, and pressing the lock shows the screen's locked hint for a while.
class Locks : public Component {
public:
    static constexpr float kHintSeconds = 3.0f;

    std::string str;  // the mode's completion prefix: "p_", "career_", "cp_", "ramps_", "lap_"
    std::string levelName;
    std::string lvl;
    int i = 0;
    Handle<Button> go;
    Handle<GameObject> hint;  // the screen's "select_locked_hint" label, hidden until wanted
    void Start() override;
    void ShowHint();
};

// A padlock, white (an image's colour tints it), drawn once per process.
const Sprite& PadlockSprite();


}  // namespace vd
