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
    // Headless runs only log the address: no browser may pop up under a test.
    static bool OpenURL(std::string_view url);
    static void SetHeadless(bool headless) { headless_ = headless; }
    // A whole number from min up to but not including max (min when the range is empty). The
    // draws differ from run to run unless SeedRandom fixed where they start, so a run can be
    // repeated exactly: the same seed, the same draws in the same order.
    static int RandomRange(int min, int max);
    static void SeedRandom(unsigned seed);

private:
    static inline bool headless_ = false;
};

}  // namespace vd
