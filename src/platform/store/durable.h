#pragma once
// What makes a committed save survive the program. On the desktop a commit written to the file
// is already safe; the browser keeps files in memory and copies the save into the page's
// storage after each commit, and the game holds its next frame until that copy is stored.
#include <string>

namespace vd {

// Called after every commit to the save at `path`.
void SaveCommitted(const std::string& path);
// True while a save is still on its way to storage: the frame loop waits for it.
bool SavePending();

}  // namespace vd
