#pragma once
// The one way the game writes a whole file (screenshots, downloaded caches): into a new file of
// its own under a fresh name, opened exclusively so no link planted in the folder is followed,
// then renamed over the target. A crash leaves the old file or the new one, never half of one.
#include <cstddef>
#include <string>

namespace vd {

// False with a reason in `error` when the file could not be written; nothing is left behind.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

}  // namespace vd
