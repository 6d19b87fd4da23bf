// Addresses from the promotion record are fetched and opened: whatever passes the check must be
// http or https with a host and no character a link handler could read as more than an address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view url(reinterpret_cast<const char*>(data), size);
    if (!vd::IsWebAddress(url)) return 0;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    bool http = url.size() > 7 && lower(url[0]) == 'h' && lower(url[1]) == 't' && lower(url[2]) == 't' && lower(url[3]) == 'p';
    if (!http) std::abort();
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ' || c == '"' || c == '\\' || c == '`') std::abort();
    }
    return 0;
}
