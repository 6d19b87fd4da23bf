/*
 * Asks fontconfig for a font file, by family name or by a letter it must have. Both lookups build
 * a pattern, and FontconfigFile completes it, takes the nearest match and returns its path, or an
 * empty one on failure.
 */
#include "platform/resources/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace vd {
namespace {

// fontconfig's configuration, loaded once on the first lookup and released at exit.
struct FontconfigSession {
    bool ok = FcInit();
    ~FontconfigSession() {
        if (ok) FcFini();
    }
};

bool Fontconfig() {
    static FontconfigSession session;
    return session.ok;
}

// fontconfig offers its nearest font even when none truly fits, so the match's own character set
// is checked unless mustHave is 0. The pattern still belongs to the caller.
std::string FontconfigFile(FcPattern* pattern, char32_t mustHave) {
    std::string path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return path;
    FcChar8* file = nullptr;
    FcCharSet* set = nullptr;
    bool covers = mustHave == 0 ||
                  (FcPatternGetCharSet(match, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, mustHave));
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
    // file and set point into match, so path is copied out first.
    FcPatternDestroy(match);
    return path;
}

}  // namespace

std::string FindFontFamily(const char* family) {
    if (!Fontconfig()) return {};
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!p) return {};
    std::string path = FontconfigFile(p, 'A');
    FcPatternDestroy(p);
    return path;
}

std::string FindFontCovering(char32_t c) {
    if (!Fontconfig()) return {};
    FcPattern* p = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, c);
    // The pattern keeps its own reference, so set is still released below.
    FcPatternAddCharSet(p, FC_CHARSET, set);
    // Chinese labels are what the game shows beyond Latin; prefer a Chinese face for them.
    if (c >= 0x2E80) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    std::string path = FontconfigFile(p, c);
    FcCharSetDestroy(set);
    FcPatternDestroy(p);
    return path;
}

}  // namespace vd
