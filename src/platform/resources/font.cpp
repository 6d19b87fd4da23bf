#include "platform/resources/font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log/log.h"

namespace vd {

struct Font::Data {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

namespace {
constexpr int kAtlasSize = 512;
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

Font::~Font() = default;

std::string Font::FindFontFile(const std::string& family) {
    std::string path;
    // A private configuration, freed again: the lookup happens once and leaves nothing behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("font: cannot open " + path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->data_ = std::make_unique<Data>();
    Data& d = *font->data_;
    d.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = d.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&d.info, d.file.data(), offset)) {
        Log::Warning("font: not a TrueType font: " + path);
        return nullptr;
    }
    font->pixelHeight_ = pixelHeight;
    font->scale_ = stbtt_ScaleForPixelHeight(&d.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
    font->ascent_ = ascent * font->scale_;
    font->descent_ = descent * font->scale_;
    font->lineGap_ = gap * font->scale_;
    font->atlas_ = Image(kAtlasSize, kAtlasSize);
    // White everywhere so a bilinear tap at a glyph's edge blends coverage, never colour.
    for (std::size_t i = 0; i < font->atlas_.rgba.size(); i += 4) font->atlas_.rgba[i] = font->atlas_.rgba[i + 1] = font->atlas_.rgba[i + 2] = 255;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::string path = FindFontFile("DejaVu Sans");
        if (path.empty()) path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        return Load(path, 48.0f);
    }();
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&data_->info, static_cast<int>(codepoint)) != 0;
}

const Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    int index = stbtt_FindGlyphIndex(&data_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&data_->info, index, &advance, &bearing);
    g.advance = advance * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&data_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && w + 2 < kAtlasSize && h + 2 < kAtlasSize) {
        if (shelfX_ + w + 1 > kAtlasSize) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 <= kAtlasSize) {
            std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
            stbtt_MakeGlyphBitmap(&data_->info, coverage.data(), w, h, w, scale_, scale_, index);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) atlas_.Pixel(shelfX_ + x, shelfY_ + y)[3] = coverage[static_cast<std::size_t>(y) * w + x];
            }
            g.uvMin = Vec2(float(shelfX_) / kAtlasSize, float(shelfY_) / kAtlasSize);
            g.uvMax = Vec2(float(shelfX_ + w) / kAtlasSize, float(shelfY_ + h) / kAtlasSize);
            g.offset = Vec2(float(x0), float(y0));
            g.size = Vec2(float(w), float(h));
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
            ++atlas_.version;
        } else {
            Log::Warning("font: atlas full, glyph U+" + std::to_string(static_cast<unsigned>(codepoint)) + " left out");
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(left), static_cast<int>(right)) * scale_;
}

float Font::MeasureWidth(std::u32string_view text) {
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += GetGlyph(text[i]).advance;
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1]);
    }
    return w;
}

}  // namespace vd
