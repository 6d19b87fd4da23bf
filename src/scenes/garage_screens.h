#pragma once
// The garage's screens in the main menu: the fourteen category buttons on the garage panel, the
// eleven item screens and the three tuning screens, wired to the menu controller.
namespace vd {

class GameObject;
class Menu;
class World;

// `canvas` is the menu's main canvas, `garage` its garage panel.
void BuildGarageScreens(GameObject* canvas, GameObject* garage, Menu* m);

// Spinning display stands beside the turntable.
void BuildGarageDecorations(World& w);

}  // namespace vd
