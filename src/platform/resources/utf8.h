#pragma once
// UTF-8 as the interface handles it: texts are stored as UTF-8 bytes, edited and counted in
// code points. Broken bytes decode as U+FFFD one byte at a time, so no input can stall a loop.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at byte i and the byte length it took (at least 1).
char32_t Decode(std::string_view s, std::size_t i, std::size_t* length);
std::vector<char32_t> ToCodepoints(std::string_view s);
void Append(std::string& out, char32_t c);
std::string FromCodepoints(const std::vector<char32_t>& cps);
std::size_t Count(std::string_view s);
// Byte offset of code point index n (clamped to the end).
std::size_t OffsetOf(std::string_view s, std::size_t n);

}  // namespace vd::utf8
