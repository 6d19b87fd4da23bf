#pragma once

namespace vd {

class World;

// "DriveTest": a flat lot with the player's car, the game's camera rig and the package rig in
// the corner, a manual gear lever, the drift text and the music fade. A diagnostic scene,
// loaded with --scene DriveTest.
void BuildDriveTestScene(World& world);

}  // namespace vd
