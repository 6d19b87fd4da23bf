#pragma once
// The script commands that act through the interface: tap, press, release, touch, tilt, type,
// and the expectations on active objects, interactable widgets and texts. Taps and presses go
// down through the same input and event system as a player's fingers.
#include <string>

namespace vd {

class ScriptRunner;

void AddUiCommands(ScriptRunner& runner);
// Where a tap on the object at `path` lands (touch pixels, origin bottom left), as "tap" aims;
// false with the reason when it cannot be tapped now.
bool AimAt(const std::string& path, float& x, float& y, std::string& why);

}  // namespace vd
