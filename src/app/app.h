#pragma once
#include "app/command_line.h"

namespace vd {

// Sets up the platform services (data folder, log, store, host), registers the scenes and
// probes, and runs the frame loop: scripted, headless for a while, or in a window.
int RunApp(const CommandLine& options);

// Tells the platform the game's names (window, data folder, installed resources, user agent).
void NameTheGame();

}  // namespace vd
