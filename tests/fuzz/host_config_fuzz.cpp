// The desktop host's config file: any bytes give a config, wrong types only log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/host/desktop_host.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::Log::SetEchoToStderr(false);
    if (size > vd::DesktopHostConfig::kMaxBytes) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vd::DesktopHostConfig::Parse(text, "fuzz.json");
    vd::Log::ClearCaptured();
    return 0;
}
