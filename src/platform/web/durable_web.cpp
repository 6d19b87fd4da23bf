// Saves in the browser: SQLite writes to in-memory files; after every commit the page copies
// the save (and its WAL) into IndexedDB in one transaction, and the game's frames wait until
// that transaction is complete, so a reload or a closed tab keeps everything already saved.
#include <emscripten.h>

#include "platform/store/durable.h"

namespace vd {
namespace {

// clang-format off
EM_JS(void, velmora_js_save, (const char* path), {
    VelmoraStore.save(UTF8ToString(path));
});
EM_JS(int, velmora_js_save_pending, (), {
    return VelmoraStore.pending() ? 1 : 0;
});
// clang-format on

}  // namespace

void SaveCommitted(const std::string& path) { velmora_js_save(path.c_str()); }
bool SavePending() { return velmora_js_save_pending() != 0; }

}  // namespace vd
