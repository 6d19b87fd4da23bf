/*
 * Converts between UTF-8 bytes and code points. Decode is the base of the reading side: the
 * conversion, counting and offset functions step through the string by the length it reports, so
 * they agree on where each code point starts, even in broken text. Append is its counterpart for
 * writing.
 */
#include "platform/resources/utf8.h"

namespace vd::utf8 {

char32_t Decode(std::string_view s, std::size_t i, std::size_t* length) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    *length = 1;
    if (i >= s.size()) return kReplacement;
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; min = 0x10000; }
    else return kReplacement;
    // i + extra is the index of the sequence's last byte, so this catches text cut off in the
    // middle of a character.
    if (i + extra >= s.size()) return kReplacement;
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        // The length is still 1 here, so the caller resumes at the very next byte, which may start
        // a good character.
        if ((b & 0xC0) != 0x80) return kReplacement;
        // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC,
        // the euro sign.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    *length = static_cast<std::size_t>(extra) + 1;
    return c;
}

std::vector<char32_t> ToCodepoints(std::string_view s) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is enough room for the whole text.
    out.reserve(s.size());
    for (std::size_t i = 0, n = 0; i < s.size(); i += n) out.push_back(Decode(s, i, &n));
    return out;
}

void Append(std::string& out, char32_t c) {
    // Replaces the values Decode would reject, so what is written here reads back as the same code
    // point.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string FromCodepoints(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) Append(out, c);
    return out;
}

std::size_t Count(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0, n = 0; i < s.size(); i += n, ++count) Decode(s, i, &n);
    return count;
}

std::size_t OffsetOf(std::string_view s, std::size_t index) {
    std::size_t i = 0, n = 0;
    // Only the length matters here: in a text of a two-byte letter and "a", index 1 gives offset
    // 2.
    for (std::size_t k = 0; k < index && i < s.size(); ++k, i += n) Decode(s, i, &n);
    return i;
}

}  // namespace vd::utf8
