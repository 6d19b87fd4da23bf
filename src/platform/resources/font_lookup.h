#pragma once
// Where the interface font's files are: the desktop asks fontconfig, the browser build has its
// own packed fonts.
#include <string>

namespace vd {

// The file of a font family ("DejaVu Sans"); empty when there is none.
std::string FindFontFamily(const char* family);
// The file of a font that has this letter; empty when none has it.
std::string FindFontCovering(char32_t c);

}  // namespace vd
