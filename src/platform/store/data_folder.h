#pragma once
// Where the game keeps what it writes: settings, logs, screenshots.
#include <string>

namespace vd {

// overrideDir (from --data-dir) when given, created if missing; otherwise the per-user data
// folder. Always ends with '/'. Falls back to "./" when no folder can be made.
std::string DataFolder(const std::string& overrideDir);

std::string SettingsPath(const std::string& folder);

// The data folder the running game chose at start-up (with its '/'), for the parts that keep
// files of their own there; "./" until one is chosen.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string folder);

}  // namespace vd
