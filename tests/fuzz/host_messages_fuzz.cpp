// What the host sends and answers: calls with any method and arguments, and messages with any
// object, method and text, delivered to a scene holding the advert bridge. No call or message
// may crash the game, and each logged line is one line in the log file: none can forge another.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    static const std::string logPath = std::filesystem::temp_directory_path() / ("velmora-fuzz-host-" + std::to_string(getpid()) + ".log");
    static bool ready = [] {
        vd::Log::SetEchoToStderr(false);
        vd::Log::OpenFile(logPath);
        std::atexit([] {
            vd::Log::OpenFile("");
            std::remove(logPath.c_str());
            std::remove((logPath + ".1").c_str());
        });
        world.MakeCurrent();
        world.CreateObject("ADManager")->AddComponent<vd::ADManager>();
        world.FlushCreated();
        vd::HostBridge::Install(std::make_unique<vd::DesktopHost>(vd::DesktopHostConfig{}, vd::GameHostMethods()));
        return true;
    }();
    (void)ready;
    std::error_code ec;
    const std::uintmax_t before = std::filesystem::file_size(logPath, ec);
    vd::Log::ClearCaptured();
    std::vector<std::string> f = Fields(data, size);
    if (!f[0].empty() && f[0][0] == '@') {
        vd::HostBridge::SendMessage(f[0].substr(1), f.size() > 1 ? f[1] : "", f.size() > 2 ? f[2] : "");
        vd::HostBridge::DeliverMessages(world);
    } else {
        vd::HostBridge::Call(f[0], std::vector<std::string>(f.begin() + 1, f.end()));
        vd::HostBridge::DeliverMessages(world);
    }
    // One line in the file for each message logged, whatever the host put in it (unless the
    // file rotated meanwhile, which starts it afresh).
    const std::uintmax_t after = std::filesystem::file_size(logPath, ec);
    if (!ec && after >= before) {
        std::ifstream in(logPath, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(before));
        std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t lines = 0;
        for (char c : added) lines += c == '\n';
        if (lines != vd::Log::Captured().size()) std::abort();
    }
    return 0;
}
