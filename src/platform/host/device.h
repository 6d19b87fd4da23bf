#pragma once
#include <string>
#include <string_view>

namespace vd {

// Facts about the machine the game runs on.
class Device {
public:
    // The desktop's preferred language as its English name: "English", "Turkish", "German", ...;
    // simplified Chinese is "Chinese". "Unknown" when the desktop names none we know.
    static std::string SystemLanguage();
    // The same for a locale name such as "tr_TR.UTF-8", "zh-Hans", "en".
    static std::string LanguageName(std::string_view locale);
    // Opens an http or https address with the desktop's handler; anything else is refused.
    static bool OpenURL(std::string_view url);
};

}  // namespace vd
