#pragma once
// The interface font: DejaVu Sans found through fontconfig, with any installed font that covers
// a missing letter (a CJK font for Chinese) as a fallback, and a visible box for letters no font
// has. Glyphs are rasterized once per pixel size into shared atlas pages.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/image.h"

namespace vd {

struct Glyph {
    int page = -1;            // atlas page; -1: nothing to draw (a space)
    Vec2 uvMin{0}, uvMax{0};
    Vec2 offset{0};           // top left of the bitmap from the pen on the baseline, y down
    Vec2 size{0};             // pixels
    float advance = 0;
    bool tofu = false;        // no font has this letter
};

class Font {
public:
    static constexpr int kPageSize = 1024;

    // The process-wide interface font (loaded on first use).
    static Font& Default();
    // A font from these files in order (tests); files that cannot be read are skipped.
    explicit Font(const std::vector<std::string>& files, bool searchFallbacks);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(char32_t c, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    float Ascent(int pixelSize) const;
    float LineHeight(int pixelSize) const;
    bool HasGlyph(char32_t c);  // some loaded or findable font has it
    const std::vector<std::unique_ptr<Image>>& pages() const { return pages_; }

private:
    struct Face;
    int FaceFor(char32_t c);
    bool LoadFace(const std::string& path);
    Glyph Rasterize(int face, char32_t c, int pixelSize);
    Glyph Tofu(int pixelSize);
    bool Reserve(int w, int h, int* page, int* x, int* y);

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_set<std::string> loadedPaths_;
    std::unordered_map<char32_t, int> faceOf_;  // -1: no font has it
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::unique_ptr<Image>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool searchFallbacks_;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

struct TextSettings {
    int pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Vec2 box{100, 20};  // pixels
};

struct LaidGlyph {
    Vec2 min, max;  // pixels from the box's top left, y down
    Vec2 uvMin, uvMax;
    int page;
};

// Where a caret goes before each code point (and after the last one).
struct CaretStop {
    float x;
    int line;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<CaretStop> carets;      // one per code point, plus the end
    std::vector<float> lineTops;        // pixels, y down
    float lineHeight = 0;
    Vec2 extent{0};                     // the widest line, all lines' height
    int pixelSize = 0;
    bool fits = true;                   // inside the box
};

TextLayout LayoutText(Font& font, const std::vector<char32_t>& text, const TextSettings& settings);
// The largest size from minSize to maxSize at which the text fits the box (minSize if none does).
int BestFitSize(Font& font, const std::vector<char32_t>& text, TextSettings settings, int minSize, int maxSize);

}  // namespace vd
