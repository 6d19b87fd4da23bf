// The browser's frame loop and the page's other ways into the game (tilt, the back gesture).
#include <emscripten.h>

#include <filesystem>
#include <memory>

#include "platform/core/main_loop.h"
#include "platform/input/input.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

void Tick(void* user) {
    auto* loop = static_cast<Loop*>(user);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->finished();
    delete loop;
}

// The page packs the resources at /resources; a run under node reads them from the source tree.
const bool kResourceRootChosen = [] {
    std::error_code ec;
    if (std::filesystem::is_directory("/resources", ec)) TextResources::SetRoot("/resources");
    return true;
}();

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    (void)kResourceRootChosen;
    // The browser's animation frames call Tick; this never returns to the caller.
    auto* loop = new Loop{std::move(frame), std::move(finished)};
    emscripten_set_main_loop_arg(Tick, loop, 0, 1);
}

bool MainLoopIsPaced() { return true; }

}  // namespace vd

// The device's tilt from the page's orientation events, in units of gravity, lying flat (0,0,-1).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_set_tilt(float x, float y, float z) {
    vd::Input::SetSensorAcceleration({x, y, z});
}

// The browser's back gesture or key: the game's back key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back() {
    vd::Input::SetKey(vd::Key::Escape, true);
    vd::Input::SetKey(vd::Key::Escape, false);
}
