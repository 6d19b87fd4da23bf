#include "platform/store/durable.h"

namespace vd {

// The desktop's file system keeps what was written, even when the game is killed next.
void SaveCommitted(const std::string&) {}
bool SavePending() { return false; }

}  // namespace vd
