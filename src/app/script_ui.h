#pragma once
// The script commands that act through the interface: tap, press, release, touch, tilt, type,
// and the expectations on active objects, interactable widgets and texts. Taps and presses go
// down through the same input and event system as a player's fingers.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vd {

class ScriptRunner;

void AddUiCommands(ScriptRunner& runner);
// Where a tap on the object at `path` lands (touch pixels, origin bottom left), as "tap" aims;
// false with the reason when it cannot be tapped now.
bool AimAt(const std::string& path, float& x, float& y, std::string& why);

// What a player can see of the interface and must not have covered: every text's letters,
// every working control, every picture smaller than a quarter of the screen (bars, readouts,
// signs) and every camera's picture (the mirror), in touch pixels, origin bottom
// left. What is parked off screen or wholly under a panel is left out.
struct ScreenBoxShown {
    std::string where;
    Vec2 min, max;
};
std::vector<ScreenBoxShown> ShownBoxes();

}  // namespace vd
