#pragma once
// TrueType text rasterized on demand into one atlas image: number plates in 3D, and any
// label that needs glyphs. Glyph metrics are in pixels at the font's pixel height.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/image.h"

namespace vd {

struct Glyph {
    Vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, v down
    Vec2 offset{0.0f};              // from the pen on the baseline to the bitmap's top left, y down
    Vec2 size{0.0f};                // bitmap pixels; zero for spaces and missing glyphs
    float advance = 0;
};

// Decodes UTF-8; broken sequences become U+FFFD so one bad byte never hides a whole label.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (and a log line) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight);
    // DejaVu Sans (found through fontconfig) at 48 px, made once per process.
    static std::shared_ptr<Font> Default();
    // The file fontconfig offers for a family name; empty when it has none.
    static std::string FindFontFile(const std::string& family);

    // Rasterizes into the atlas on first use (the atlas version goes up). A glyph the font
    // lacks, or one that no longer fits, comes back empty with the advance of the font's box.
    const Glyph& GetGlyph(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;
    bool HasGlyph(char32_t codepoint) const;
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Width in pixels of one line of text, kerning included.
    float MeasureWidth(std::u32string_view text);
    const Image& atlas() const { return atlas_; }

private:
    Font() = default;
    struct Data;
    std::unique_ptr<Data> data_;
    float pixelHeight_ = 0, scale_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    Image atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace vd
