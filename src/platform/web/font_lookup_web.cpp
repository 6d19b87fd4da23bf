// The browser build packs its fonts with the page: DejaVu Sans for Latin (English and Turkish)
// and a subset of WenQuanYi Micro Hei holding just the Chinese characters the texts use.
#include "platform/resources/font_lookup.h"

#include <string_view>

namespace vd {

std::string FindFontFamily(const char* family) {
    if (std::string_view(family) == "DejaVu Sans") return "/fonts/DejaVuSans.ttf";
    return {};
}

std::string FindFontCovering(char32_t c) {
    if (c >= 0x2E80) return "/fonts/velmora-zh.ttf";
    return {};
}

}  // namespace vd
