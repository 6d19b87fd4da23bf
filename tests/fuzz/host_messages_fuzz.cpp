// What the host sends and answers: calls with any method and arguments, and messages with any
// object, method and text, delivered to a scene holding the advert bridge. No call or message
// may crash the game, and none may put a line break into the log file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/core/world.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host.h"
#include "platform/log/log.h"

namespace {

// Fields are separated by NUL bytes: method, then arguments; or '@' object, method, text.
std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) out.emplace_back();
        else out.back() += static_cast<char>(data[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vd::World world;
    static bool ready = [] {
        vd::Log::SetEchoToStderr(false);
        world.MakeCurrent();
        world.CreateObject("ADManager")->AddComponent<vd::ADManager>();
        world.FlushCreated();
        vd::HostBridge::Install(std::make_unique<vd::DesktopHost>());
        return true;
    }();
    (void)ready;
    std::vector<std::string> f = Fields(data, size);
    if (!f[0].empty() && f[0][0] == '@') {
        vd::HostBridge::SendMessage(f[0].substr(1), f.size() > 1 ? f[1] : "", f.size() > 2 ? f[2] : "");
        vd::HostBridge::DeliverMessages(world);
    } else {
        vd::HostBridge::Call(f[0], std::vector<std::string>(f.begin() + 1, f.end()));
        vd::HostBridge::DeliverMessages(world);
    }
    for (const std::string& line : vd::Log::Captured()) {
        if (vd::Log::EscapeControls(line).find('\n') != std::string::npos) std::abort();
    }
    vd::Log::ClearCaptured();
    return 0;
}
