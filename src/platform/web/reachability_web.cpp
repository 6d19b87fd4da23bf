// Reachability in the browser: the browser's own online state (navigator.onLine), which it
// keeps up to date as networks come and go.
#include <emscripten.h>

#include <atomic>

#include "platform/net/reachability.h"

namespace vd {
namespace {

std::atomic<NetworkMode> g_mode{NetworkMode::Auto};

// clang-format off
EM_JS(int, velmora_js_online, (), {
    return (typeof navigator !== "undefined" && navigator.onLine === false) ? 0 : 1;
});
// clang-format on

}  // namespace

void Reachability::SetMode(NetworkMode mode) { g_mode = mode; }
NetworkMode Reachability::mode() { return g_mode; }

bool Reachability::IsReachable() {
    switch (g_mode.load()) {
        case NetworkMode::Online: return true;
        case NetworkMode::Offline: return false;
        case NetworkMode::Auto: break;
    }
    return velmora_js_online() != 0;
}

void Reachability::Shutdown() {}

}  // namespace vd
