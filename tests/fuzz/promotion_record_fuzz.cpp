// The promotion record comes from a web server the game does not control: any bytes must give a
// record or a reason, never a crash, and a name from it must always be a plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/cross_promotion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto game = vd::ParseJSON_ToGame(text, &error)) {
        std::string name = vd::CrossPromotion::SafeImageName(game->name);
        if (name.empty() || name.size() > 64 || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
            name[0] == '.') {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
