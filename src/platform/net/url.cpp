/*
 * Decides from the text alone whether an address is acceptable: its length, its scheme, the first
 * character of the host, then a scan for forbidden characters.
 */
#include "platform/net/url.h"

#include <cctype>

namespace vd {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    constexpr std::size_t kMaxLength = 2048;
    if (url.size() > kMaxLength) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    // A host must follow the scheme: "http:///etc/passwd" and "https://" are not addresses.
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
    // The scan covers the whole address, path and query included; bytes from 0x80 up pass.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ' || c == '"' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
    }
    return true;
}

bool IsSecureWebAddress(std::string_view url) { return IsWebAddress(url) && StartsWithNoCase(url, "https://"); }

}  // namespace vd
