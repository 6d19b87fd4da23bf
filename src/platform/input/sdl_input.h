#pragma once
// The SDL side of input: the window's event pump hands every event here.
#include <SDL2/SDL.h>

namespace vd {

// Opens the game-controller and sensor subsystems (the windowed program calls it once after
// SDL_Init) and every controller already plugged in.
void InitSdlInput();
void ShutdownSdlInput();
// Keys, mouse (finger 0), touch fingers, controllers (hot-plug, buttons, axes, accelerometer),
// text input and window size changes.
void FeedSdlEvent(const SDL_Event& event);

}  // namespace vd
