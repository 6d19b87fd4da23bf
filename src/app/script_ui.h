#pragma once
// The script commands that act through the interface: tap, press, release, touch, tilt, type,
// and the expectations on active objects, interactable widgets and texts. Taps and presses go
// down through the same input and event system as a player's fingers.
namespace vd {

class ScriptRunner;

void AddUiCommands(ScriptRunner& runner);

}  // namespace vd
