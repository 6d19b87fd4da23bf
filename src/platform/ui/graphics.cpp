/*
 * Turns laid-out interface elements into textured quads and fans on the frame's draw list. A Paint
 * call packs colour times tint, gives up when the alpha byte is zero, and builds its shapes from
 * the element's rectangle in y-up canvas units. UiPainter then carries the corners through the
 * element's transform into y-down screen pixels. Texts are laid out in whole pixel sizes at the
 * canvas scale, cached until their inputs change, and scaled back to canvas units as they are
 * painted.
 */
#include "platform/ui/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/resources/utf8.h"

namespace vd {

// Corners run top left, top right, bottom right, bottom left, and the uv list must keep the same
// order. Local max.y is the upper edge, so it pairs with uvMin.y. Each corner is transformed on
// its own, which lets a turned element come out as a turned quad.
void UiPainter::Rect(const TextureRef& tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, std::uint32_t rgba) {
    const Vec2 p[4] = {ToDraw({min.x, max.y}), ToDraw({max.x, max.y}), ToDraw({max.x, min.y}), ToDraw({min.x, min.y})};
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    list.AddQuad(tex, p, uv, rgba);
}

void Graphic::Awake() { RequireRect(gameObject())->graphic = this; }

void Graphic::OnDestroy() {
    // The slot is cleared only while it still points here; another graphic that woke later on the
    // same object may have taken it over.
    if (auto* r = GetComponent<RectTransform>(); r && r->graphic == this) r->graphic = nullptr;
}

namespace {

// Cuts the sprite into a 3 by 3 grid: the corners keep their border size while the edges and the
// middle stretch. The sprite's texture is dereferenced for its size, so it must be set.
void PaintSliced(UiPainter& p, const TextureRef& tex, const Sprite& s, const UiRect& r, std::uint32_t rgba) {
    const Image& img = *s.texture;
    Vec2 texSize(img.width, img.height);
    // Borders in canvas units, shrunk together when the rectangle is smaller than both.
    float left = s.border.x / s.pixelsPerUnit, bottom = s.border.y / s.pixelsPerUnit;
    float right = s.border.z / s.pixelsPerUnit, top = s.border.w / s.pixelsPerUnit;
    Vec2 size = r.size();
    // Borders of 20 and 20 in a width of 30 give 0.75, so each becomes 15 and the middle column
    // vanishes. The test against zero avoids a division by zero when there are no borders.
    float fx = left + right > size.x && left + right > 0 ? size.x / (left + right) : 1.0f;
    float fy = bottom + top > size.y && bottom + top > 0 ? size.y / (bottom + top) : 1.0f;
    float xs[4] = {r.min.x, r.min.x + left * fx, r.max.x - right * fx, r.max.x};
    float ys[4] = {r.max.y, r.max.y - top * fy, r.min.y + bottom * fy, r.min.y};  // top to bottom
    // The uv cuts use the full borders even when the rectangle shrank them, so a tight box
    // squeezes the border art instead of cropping it.
    float us[4] = {s.uvMin.x, s.uvMin.x + s.border.x / texSize.x, s.uvMax.x - s.border.z / texSize.x, s.uvMax.x};
    float vs[4] = {s.uvMin.y, s.uvMin.y + s.border.w / texSize.y, s.uvMax.y - s.border.y / texSize.y, s.uvMax.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Columns or rows without area, such as a missing border or a squeezed-out middle, add
            // no quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j] - ys[j + 1] <= 0) continue;
            p.Rect(tex, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, rgba);
        }
    }
}

void PaintRadial(UiPainter& p, const TextureRef& tex, const UiImage& im, const UiRect& r, std::uint32_t rgba) {
    float amount = Clamp01(im.fillAmount);
    if (amount <= 0) return;
    Vec2 c = r.center(), half = r.size() * 0.5f;
    Vec2 uvC = (im.sprite.uvMin + im.sprite.uvMax) * 0.5f, uvHalf = (im.sprite.uvMax - im.sprite.uvMin) * 0.5f;
    // A fan from the centre, swept from the top; points on the rectangle's edge so a square
    // sprite is cut exactly like a pie.
    constexpr int kSegments = 48;
    int steps = std::max(1, static_cast<int>(std::ceil(kSegments * amount)));
    // The clamped amount keeps steps at 48 or less, so the centre and the steps + 1 rim points
    // fit: a quarter fill uses 12 steps and 14 vertices, a full one all 50.
    Vertex2D v[kSegments + 2];
    v[0] = {p.ToDraw(c), uvC, rgba};
    for (int i = 0; i <= steps; ++i) {
        float a = amount * 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        Vec2 dir{std::sin(a) * (im.fillClockwise ? 1.0f : -1.0f), std::cos(a)};
        // Dividing by the larger component pushes the point from the circle out to the square: at
        // 45 degrees (0.707, 0.707) becomes (1, 1), the rectangle's corner. Sine and cosine are
        // never both zero, so the divisor is not either.
        float k = 1.0f / std::max(std::fabs(dir.x), std::fabs(dir.y));
        Vec2 unit = dir * k;  // on the square [-1, 1]
        Vec2 local = c + unit * half;
        Vec2 uv = uvC + Vec2(unit.x, -unit.y) * uvHalf;
        v[i + 1] = {p.ToDraw(local), uv, rgba};
    }
    p.list.AddFan(tex, v, steps + 2);
}

}  // namespace

void UiImage::Paint(UiPainter& p, const RectTransform& rt) {
    TextureRef tex{sprite.texture, 0};
    std::uint32_t rgba = TintedColor();
    if ((rgba >> 24) == 0) return;
    const UiRect& r = rt.rect();
    // A sliced image without a sprite has no borders to cut and falls through to the plain
    // rectangle at the end.
    if (type == ImageType::Sliced && sprite) {
        PaintSliced(p, tex, sprite, r, rgba);
        return;
    }
    if (type == ImageType::Filled) {
        float amount = Clamp01(fillAmount);
        if (fillMethod == FillMethod::Radial360) {
            PaintRadial(p, tex, *this, r, rgba);
            return;
        }
        // The rectangle and its uv range are trimmed by the same share, so the picture is
        // uncovered rather than squeezed. A width of 200 at 0.25 draws 50 units showing the first
        // quarter of the picture, or the last quarter with fillFromEnd.
        if (amount <= 0) return;
        Vec2 mn = r.min, mx = r.max, uvMin = sprite.uvMin, uvMax = sprite.uvMax;
        if (fillMethod == FillMethod::Horizontal) {
            float w = (mx.x - mn.x) * amount, uw = (uvMax.x - uvMin.x) * amount;
            if (fillFromEnd) { mn.x = mx.x - w; uvMin.x = uvMax.x - uw; }
            else { mx.x = mn.x + w; uvMax.x = uvMin.x + uw; }
        } else {
            float h = (mx.y - mn.y) * amount, uh = (uvMax.y - uvMin.y) * amount;
            // uv y runs downwards: the bottom of the picture is uvMax.y
            if (fillFromEnd) { mn.y = mx.y - h; uvMax.y = uvMin.y + uh; }
            else { mx.y = mn.y + h; uvMin.y = uvMax.y - uh; }
        }
        p.Rect(tex, mn, mx, uvMin, uvMax, rgba);
        return;
    }
    p.Rect(tex, r.min, r.max, sprite.uvMin, sprite.uvMax, rgba);
}

void RawImage::Paint(UiPainter& p, const RectTransform& rt) {
    std::uint32_t rgba = TintedColor();
    if ((rgba >> 24) == 0) return;
    p.Rect(texture, rt.rect().min, rt.rect().max, uvMin, uvMax, rgba);
}

void Text::SetText(std::string utf8) {
    // Setting the same text again keeps both caches, so it costs a comparison and no new layout.
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    codepoints_ = utf8::ToCodepoints(text_);
    dirty_ = true;
    naturalDirty_ = true;
}

// Measures in pixels at the given scale and divides the result back into canvas units. A scale of
// zero or less counts as 1, which also keeps that division valid.
Vec2 Text::NaturalSize(float scale) {
    if (scale <= 0) scale = 1;
    const int size = bestFit ? std::min(minSize, fontSize) : fontSize;
    if (!naturalDirty_ && scale == naturalScale_ && size == naturalSize_) return natural_;
    TextSettings s;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    s.lineSpacing = lineSpacing;
    // A text that wraps needs its longest word across and one line down; one that does not,
    // its lines as they stand.
    s.wrap = false;
    // With wrapping off and a box this large, the extent comes from the text and not from a box.
    s.box = {1e6f, 1e6f};
    TextLayout L = LayoutText(font(), codepoints_, s);
    float across = L.extent.x, down = L.extent.y;
    if (wrap) {
        across = 0;
        down = L.lineHeight;
        std::vector<char32_t> word;
        // The loop runs one step past the last codepoint so that the final word is measured too;
        // the index is tested first, so nothing is read beyond the end.
        for (std::size_t i = 0; i <= codepoints_.size(); ++i) {
            const bool end = i == codepoints_.size() || codepoints_[i] == ' ' || codepoints_[i] == '\n';
            if (!end) {
                word.push_back(codepoints_[i]);
                continue;
            }
            if (!word.empty()) across = std::max(across, LayoutText(font(), word, s).extent.x);
            word.clear();
        }
    }
    // Whole pixels up, so rounding at another scale never leaves a letter outside its box.
    natural_ = Vec2(std::ceil(across + 1), std::ceil(down)) / scale;
    // An empty text asks for no width but keeps one line's height, replacing the padded size from
    // above.
    if (codepoints_.empty()) natural_ = Vec2(0, L.lineHeight / scale);
    naturalScale_ = scale;
    naturalSize_ = size;
    naturalDirty_ = false;
    return natural_;
}

const TextLayout& Text::Layout(const RectTransform& rt) {
    float scale = rt.canvasScale();
    TextSettings s;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.box = rt.rect().size() * scale;
    int mn = static_cast<int>(std::lround(minSize * scale)), mx = static_cast<int>(std::lround(maxSize * scale));
    // The size limits are compared only under bestFit, since without it they do not affect the
    // layout.
    bool same = !dirty_ && s.pixelSize == laidFor_.pixelSize && s.alignment == laidFor_.alignment && s.wrap == laidFor_.wrap &&
                s.lineSpacing == laidFor_.lineSpacing && s.box == laidFor_.box && bestFit == laidBestFit_ &&
                (!bestFit || (mn == laidMin_ && mx == laidMax_));
    if (same) return layout_;
    // The requested settings are stored before the fitted size replaces pixelSize. Stored
    // afterwards, a request of 28 fitted to 20 would never match the next call, and the text would
    // be laid out again each time.
    laidFor_ = s;
    laidMin_ = mn;
    laidMax_ = mx;
    laidBestFit_ = bestFit;
    dirty_ = false;
    if (bestFit) s.pixelSize = BestFitSize(font(), codepoints_, s, mn, mx);
    layout_ = LayoutText(font(), codepoints_, s);
    return layout_;
}

void Text::Paint(UiPainter& p, const RectTransform& rt) {
    if (codepoints_.empty()) return;
    std::uint32_t rgba = TintedColor();
    if ((rgba >> 24) == 0) return;
    const TextLayout& L = Layout(rt);
    const float inv = 1.0f / rt.canvasScale();
    const UiRect& r = rt.rect();
    const auto& pages = font().pages();
    // The clip and the snap live in objects shared with whatever is painted next, so both are put
    // back at the end.
    const ClipRect previous = p.list.clip();
    if (clipToRect) {
        Vec2 a = p.ToDraw(r.min), b = p.ToDraw(r.max);
        Vec2 mn = glm::min(a, b), mx = glm::max(a, b);
        // The size is measured from the floored corner so the far edge stays covered: 10.4 to 20.2
        // gives a start of 10 and a width of 11, reaching 21.
        ClipRect clip{static_cast<int>(std::floor(mn.x)), static_cast<int>(std::floor(mn.y)),
                      static_cast<int>(std::ceil(mx.x - std::floor(mn.x))), static_cast<int>(std::ceil(mx.y - std::floor(mn.y)))};
        p.list.SetClip(clip);
    }
    // Glyphs were rasterized for whole pixels; an unturned text is moved onto them to stay sharp.
    const Affine2& m = p.toScreen;
    // Holds when the element is neither turned nor mirrored and one layout pixel covers one screen
    // pixel. An origin at 100.3 then gets a snap of -0.3. ToDraw already adds the snap, so it has
    // to be zero at this point.
    if (m.x.y == 0 && m.y.x == 0 && std::fabs(m.x.x * inv - 1) < 1e-4f && std::fabs(m.y.y * inv - 1) < 1e-4f) {
        Vec2 origin = p.ToDraw({r.min.x, r.max.y});
        p.snap = glm::round(origin) - origin;
    }
    for (const LaidGlyph& g : L.glyphs) {
        // box pixels (y down from the top left) to local units (y up around the pivot)
        Vec2 mn{r.min.x + (g.min.x - scrollX) * inv, r.max.y - g.max.y * inv};
        Vec2 mx{r.min.x + (g.max.x - scrollX) * inv, r.max.y - g.min.y * inv};
        // Drops glyphs wholly left or right of the box; those that straddle an edge are cut by the
        // clip rectangle.
        if (clipToRect && (mx.x < r.min.x || mn.x > r.max.x)) continue;
        p.Rect({pages[g.page].get(), 0}, mn, mx, g.uvMin, g.uvMax, rgba);
    }
    p.snap = Vec2(0.0f);
    p.list.SetClip(previous);
}

}  // namespace vd
