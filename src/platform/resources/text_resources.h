#pragma once
// Text resources by path ("Localization/English", "levels/parking/07"), read from the game's
// resources folder: next to the program first, then the data folder of the prefix it is
// installed in (PREFIX/share/NAME/resources, NAME as the program names itself), then the source tree it was built from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

class TextResources {
public:
    // Tries the path as given, then with .csv, .json and .txt appended. Paths that try to leave
    // the resources folder (absolute, or with "..") are refused, and so is a file larger than
    // kMaxBytes, which no text resource needs: it is logged and never read into memory.
    static std::optional<std::string> Load(std::string_view path);
    static constexpr std::uintmax_t kMaxBytes = 4 * 1024 * 1024;
    static void SetRoot(std::string root);  // tests and tools point it elsewhere
    static const std::string& root();
};

}  // namespace vd
