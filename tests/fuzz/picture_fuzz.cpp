// Promotion pictures come from a web server the game does not control: any bytes must give a
// picture no larger than the limit, with as many pixels as it says, or a reason; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/resources/outside_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 4096;
    vd::Image out;
    std::string error;
    if (vd::DecodeOutsidePicture(data, size, kMaxSide, out, &error)) {
        if (out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide ||
            out.rgba.size() != static_cast<std::size_t>(out.width) * out.height * 4) {
            std::abort();
        }
    } else if (error.empty() || !out.empty()) {
        std::abort();  // a refusal always says why and leaves no picture
    }
    return 0;
}
