/*
 * Answers questions about the desktop's language, opens web addresses and draws random numbers.
 * SystemLanguage takes a locale from the environment or, failing that, from SDL, and LanguageName
 * turns it into an English name by way of kLanguages. RandomRange and SeedRandom share one
 * generator, so seeding affects the draws that follow.
 */
#include "platform/host/device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/log/log.h"
#include "platform/net/url.h"

namespace vd {
namespace {

std::mt19937& Draws() {
    // Built and seeded from the system on first use, then kept for the whole run.
    static std::mt19937 draws{std::random_device{}()};
    return draws;
}

struct Language {
    const char* code;
    const char* name;
};
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
    {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"}, {"de", "German"},
    {"el", "Greek"}, {"he", "Hebrew"}, {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"lv", "Latvian"}, {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"}, {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"}, {"sr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string Device::LanguageName(std::string_view locale) {
    std::string l = Lower(locale);
    // Cuts off region, script, encoding and modifier: "tr_TR.UTF-8" becomes "tr", which the table
    // gives as Turkish. With no separator the whole text is the code.
    std::size_t cut = l.find_first_of("_-.@");
    std::string code = l.substr(0, cut);
    if (code == "zh") {
        // Traditional script or regions that write it; everything else reads as simplified.
        bool traditional = l.find("hant") != std::string::npos || l.find("_tw") != std::string::npos ||
                           l.find("-tw") != std::string::npos || l.find("_hk") != std::string::npos ||
                           l.find("-hk") != std::string::npos || l.find("_mo") != std::string::npos;
        return traditional ? "ChineseTraditional" : "Chinese";
    }
    for (const Language& lang : kLanguages) {
        if (code == lang.code) return lang.name;
    }
    return "Unknown";
}

std::string Device::SystemLanguage() {
    // The environment first: it is what the desktop session sets, and what tests can set.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string value = v;
        // LANGUAGE may hold a list in order of preference; "de:en" counts as "de".
        value = value.substr(0, value.find(':'));
        // These locales, "C.UTF-8" among them, name no language, so the next variable gets its
        // turn.
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) continue;
        // The first variable that names a locale settles it, even if the result is "Unknown"; the
        // English fallback below is reached only through the SDL path.
        return LanguageName(value);
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string name = locales[0].language ? LanguageName(locales[0].language) : "Unknown";
        // Only Chinese needs the country: "zh" with "TW" is looked up as "zh_TW" and becomes
        // ChineseTraditional.
        if (locales[0].language && locales[0].country && std::string_view(locales[0].language) == "zh") {
            name = LanguageName(std::string(locales[0].language) + "_" + locales[0].country);
        }
        SDL_free(locales);
        if (name != "Unknown") return name;
    }
    return "English";
}

bool Device::OpenURL(std::string_view url) {
    std::string u(url);
    // Checked before the headless exit, so a test run sees the same refusals as a real one.
    if (!IsWebAddress(u)) {
        Log::Warning("Refused to open an address that is not a plain http or https address");
        return false;
    }
    Log::Info("Opening " + u);
    if (headless_) return true;
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Warning(std::string("The desktop could not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

int Device::RandomRange(int min, int max) {
    // Besides covering the empty range, this keeps the distribution's bounds in order and max - 1
    // from overflowing. It uses up no draw. The distribution includes both ends, so (0, 3) gives
    // 0, 1 or 2.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Draws());
}

void Device::SeedRandom(unsigned seed) { Draws().seed(seed); }

}  // namespace vd
