/*
 * Turns code points into bitmaps packed on shared atlas pages and lays them out as lines in a box.
 * GetGlyph answers from its cache; on a miss FaceFor picks a face, loading a fallback if it must,
 * and Rasterize or Tofu draws into room that Reserve hands out. LayoutText measures advances,
 * breaks lines, then places glyphs and carets, and BestFitSize repeats it at different sizes.
 * Faces, pages and cached glyphs are added but never removed, so indices and glyph references stay
 * valid while the Font lives. Even measuring can load files and change the atlas.
 */
#include "platform/resources/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log/log.h"
#include "platform/resources/font_lookup.h"

namespace vd {
namespace {

// One past the last Unicode code point, 0x10FFFF, so the box's cache entry cannot collide with a
// real letter's.
constexpr char32_t kTofuKey = 0x110000;

// Size in the high half, letter in the low: 'A' (0x41) at 14 px is 0xE00000041.
std::uint64_t GlyphKey(char32_t c, int px) { return (static_cast<std::uint64_t>(px) << 32) | c; }

}  // namespace

// info keeps a pointer into data, so the bytes must not move or be freed while the face is in use.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1000;
    int ascent = 0, descent = 0, lineGap = 0;
};

Font& Font::Default() {
    static Font font = [] {
        std::vector<std::string> files;
        std::string dejavu = FindFontFamily("DejaVu Sans");
        if (!dejavu.empty()) files.push_back(dejavu);
        files.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return Font(files, true);
    }();
    return font;
}

Font::Font(const std::vector<std::string>& files, bool searchFallbacks) : searchFallbacks_(searchFallbacks) {
    for (const std::string& f : files) {
        if (loadedPaths_.count(f)) continue;
        LoadFace(f);
        if (!faces_.empty()) break;
    }
    if (faces_.empty()) Log::Error("No interface font could be loaded; texts show as boxes");
}

Font::~Font() = default;

bool Font::LoadFace(const std::string& path) {
    // Recorded before the file is opened, so one that fails is not tried again.
    loadedPaths_.insert(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Warning("Font " + path + " cannot be read");
        return false;
    }
    face->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    faces_.push_back(std::move(face));
    return true;
}

// Loaded faces are tried in load order, then fontconfig. The answer is kept, -1 included, so the
// costly search runs at most once per letter.
int Font::FaceFor(char32_t c) {
    auto it = faceOf_.find(c);
    if (it != faceOf_.end()) return it->second;
    int found = -1;
    for (std::size_t i = 0; i < faces_.size() && found < 0; ++i) {
        if (stbtt_FindGlyphIndex(&faces_[i]->info, static_cast<int>(c)) != 0) found = static_cast<int>(i);
    }
    if (found < 0 && searchFallbacks_ && !faces_.empty()) {
        std::string path = FindFontCovering(c);
        if (!path.empty() && !loadedPaths_.count(path) && LoadFace(path)) {
            int last = static_cast<int>(faces_.size()) - 1;
            if (stbtt_FindGlyphIndex(&faces_[last]->info, static_cast<int>(c)) != 0) found = last;
        }
    }
    faceOf_[c] = found;
    return found;
}

bool Font::HasGlyph(char32_t c) { return FaceFor(c) >= 0; }

// Taken from the first face even for letters drawn from a fallback, so mixed text shares one
// baseline.
float Font::Ascent(int px) const {
    if (faces_.empty()) return px * 0.8f;
    const Face& f = *faces_[0];
    return f.ascent * px / f.unitsPerEm;
}

float Font::LineHeight(int px) const {
    if (faces_.empty()) return px * 1.2f;
    const Face& f = *faces_[0];
    // descent is negative below the baseline, so subtracting it adds: 1900, -480 and 0 in a
    // 2048-unit font at 16 px give 2380 * 16 / 2048, about 18.6.
    return (f.ascent - f.descent + f.lineGap) * px / f.unitsPerEm;
}

float Font::Kerning(char32_t a, char32_t b, int px) {
    if (faces_.empty()) return 0;
    int fa = FaceFor(a), fb = FaceFor(b);
    if (fa != fb || fa < 0) return 0;
    const Face& f = *faces_[fa];
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * px / f.unitsPerEm;
}

// Packs bitmaps left to right on shelves as tall as their tallest entry. The spare pixel right and
// below keeps linear filtering from picking up a neighbour. False means the bitmap would not fit
// even on an empty page.
bool Font::Reserve(int w, int h, int* page, int* x, int* y) {
    constexpr int kPad = 1;
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + kPad > kPageSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPad > kPageSize) {
        pages_.push_back(std::make_unique<Image>(kPageSize, kPageSize, true));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    *page = static_cast<int>(pages_.size()) - 1;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h + kPad);
    return true;
}

Glyph Font::Rasterize(int faceIndex, char32_t c, int px) {
    Face& f = *faces_[faceIndex];
    float scale = px / f.unitsPerEm;
    int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(c));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
    Glyph g;
    g.advance = adv * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it keeps its advance and page -1, and takes no atlas room.
    if (w <= 0 || h <= 0) return g;
    int page, ax, ay;
    if (!Reserve(w, h, &page, &ax, &ay)) return g;
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, scale, scale, glyph);
    Image& img = *pages_[page];
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) img.Pixel(ax + xx, ay + yy)[0] = bitmap[static_cast<std::size_t>(yy) * w + xx];
    }
    ++img.version;
    g.page = page;
    g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = Vec2(ax, ay) / static_cast<float>(kPageSize);
    g.uvMax = Vec2(ax + w, ay + h) / static_cast<float>(kPageSize);
    return g;
}

Glyph Font::Tofu(int px) {
    // An outlined box, so a missing letter is seen and not silently dropped.
    int w = std::max(3, static_cast<int>(px * 0.5f)), h = std::max(4, static_cast<int>(px * 0.7f));
    int t = std::max(1, px / 14);
    Glyph g;
    g.tofu = true;
    g.advance = w + std::max(1.0f, px * 0.12f);
    int page, ax, ay;
    if (!Reserve(w, h, &page, &ax, &ay)) return g;
    Image& img = *pages_[page];
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            bool edge = xx < t || yy < t || xx >= w - t || yy >= h - t;
            img.Pixel(ax + xx, ay + yy)[0] = edge ? 255 : 0;
        }
    }
    ++img.version;
    g.page = page;
    g.offset = {px * 0.06f, -static_cast<float>(h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = Vec2(ax, ay) / static_cast<float>(kPageSize);
    g.uvMax = Vec2(ax + w, ay + h) / static_cast<float>(kPageSize);
    return g;
}

// Sizes outside 1 to 512 share the entries of the nearest limit. The reference survives later
// insertions, because unordered_map does not move its elements.
const Glyph& Font::GetGlyph(char32_t c, int px) {
    px = std::clamp(px, 1, 512);
    auto it = glyphs_.find(GlyphKey(c, px));
    if (it != glyphs_.end()) return it->second;
    int face = FaceFor(c);
    Glyph g;
    if (face >= 0) {
        g = Rasterize(face, c, px);
    } else {
        auto tofu = glyphs_.find(GlyphKey(kTofuKey, px));
        // One box per size is drawn; every missing letter copies its entry and shares its place in
        // the atlas.
        g = tofu != glyphs_.end() ? tofu->second : (glyphs_[GlyphKey(kTofuKey, px)] = Tofu(px));
    }
    return glyphs_[GlyphKey(c, px)] = g;
}

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Chinese and Japanese text breaks between any two letters.
bool BreaksAnywhere(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }
// Controls, the zero-width space and the byte order mark draw nothing but still get a caret stop.
// Tab counts too, so LayoutText has to test for it separately.
bool Invisible(char32_t c) { return c < 0x20 || c == 0x200B || c == 0xFEFF; }

}  // namespace

TextLayout LayoutText(Font& font, const std::vector<char32_t>& text, const TextSettings& s) {
    TextLayout out;
    const int px = std::clamp(s.pixelSize, 1, 512);
    out.pixelSize = px;
    const std::size_t n = text.size();
    std::vector<float> adv(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c == '\n' || (Invisible(c) && c != '\t')) continue;
        if (c == '\t') {
            adv[i] = font.GetGlyph(' ', px).advance * 4;
            continue;
        }
        adv[i] = font.GetGlyph(c, px).advance;
        // A pair's kerning closes the gap between its two letters, so it belongs to the first
        // one's advance: added to the second, it would push the letter after the pair instead.
        if (i + 1 < n && text[i + 1] != '\n') adv[i] += font.Kerning(c, text[i + 1], px);
    }

    struct Line { std::size_t begin, end; };  // end excludes the line break
    std::vector<Line> lines;
    // lastBreak is where the next line could start; equal to lineStart, it means this line offers
    // no break yet.
    std::size_t i = 0, lineStart = 0, lastBreak = 0;
    bool brokeAWord = false;  // a word too wide for the box was cut in two
    float x = 0;
    const float width = s.box.x + 0.01f;
    while (i < n) {
        char32_t c = text[i];
        if (c == '\n') {
            lines.push_back({lineStart, i});
            lineStart = lastBreak = ++i;
            x = 0;
            continue;
        }
        // i > lineStart puts at least one letter on each wrapped line, so a very narrow box cannot
        // loop forever. Spaces may hang past the edge.
        if (s.wrap && i > lineStart && !IsSpace(c) && x + adv[i] > width) {
            std::size_t at = lastBreak > lineStart ? lastBreak : i;
            if (lastBreak <= lineStart && !BreaksAnywhere(c) && !BreaksAnywhere(text[i - 1])) brokeAWord = true;
            lines.push_back({lineStart, at});
            // i goes back to the break, so the moved letters are measured again. With 10-pixel
            // letters and a 45-pixel box, "ab cd" overflows at d and resumes at c.
            lineStart = lastBreak = i = at;
            x = 0;
            continue;
        }
        x += adv[i];
        ++i;
        if (IsSpace(c) || BreaksAnywhere(c) || (i < n && BreaksAnywhere(text[i]))) lastBreak = i;
    }
    // Unconditional, so text ending in a line break gets an empty last line for the caret.
    lines.push_back({lineStart, n});

    out.lineHeight = font.LineHeight(px) * s.lineSpacing;
    const float ascent = font.Ascent(px);
    const float total = out.lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor's order, three to a row: LowerCenter is 7, so col 1 and row 2.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = row == 0 ? 0 : row == 1 ? (s.box.y - total) * 0.5f : s.box.y - total;
    top = std::round(top);
    out.carets.assign(n + 1, {0, 0});
    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& L = lines[li];
        float w = 0, visible = 0;
        for (std::size_t k = L.begin; k < L.end; ++k) {
            w += adv[k];
            // Trailing spaces stay out of visible, so they do not push centered or right-aligned
            // text.
            if (!IsSpace(text[k])) visible = w;
        }
        widest = std::max(widest, visible);
        float pen = col == 0 ? 0 : col == 1 ? (s.box.x - visible) * 0.5f : s.box.x - visible;
        pen = std::round(pen);
        float lineTop = top + out.lineHeight * static_cast<float>(li);
        float baseline = std::round(lineTop + ascent);
        out.lineTops.push_back(lineTop);
        for (std::size_t k = L.begin; k < L.end; ++k) {
            out.carets[k] = {pen, static_cast<int>(li)};
            char32_t c = text[k];
            if (!Invisible(c) && !IsSpace(c)) {
                const Glyph& g = font.GetGlyph(c, px);
                if (g.page >= 0) {
                    // Only the drawn position is rounded; pen stays fractional, so rounding errors
                    // do not add up along the line.
                    Vec2 mn{std::round(pen + g.offset.x), baseline + g.offset.y};
                    out.glyphs.push_back({mn, mn + g.size, g.uvMin, g.uvMax, g.page});
                }
            }
            pen += adv[k];
        }
        // The caret after the line's last letter; a line break's own stop.
        std::size_t endStop = L.end;
        // On a wrapped line this index is also the next line's first letter, whose pass overwrites
        // it; the value lasts at a line break and at the end of the text.
        out.carets[endStop] = {pen, static_cast<int>(li)};
    }
    out.extent = {widest, total};
    // A word cut in two reads as two words: a size that needs the cut does not fit.
    out.fits = total <= s.box.y + 0.5f && (s.wrap || widest <= s.box.x + 0.5f) && !brokeAWord;
    // A lone letter is never cut, so brokeAWord misses this case.
    if (s.wrap) {
        for (const Line& L : lines) {
            if (L.end - L.begin == 1 && adv[L.begin] > width) out.fits = false;  // a letter wider than the box
        }
    }
    return out;
}

// Binary search, which relies on smaller sizes fitting whenever a larger one does: from 10 to 40
// it tries 25, then 17 or 33. Each size tried leaves its glyphs in the atlas.
int BestFitSize(Font& font, const std::vector<char32_t>& text, TextSettings s, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        s.pixelSize = mid;
        if (LayoutText(font, text, s).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace vd
