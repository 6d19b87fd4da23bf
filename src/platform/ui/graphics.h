#pragma once
// What the interface draws: images (colour or sprite, filled, 9-sliced), raw textures (the
// mirror's render target) and texts. Each is a component next to a RectTransform.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw_list_2d.h"
#include "platform/resources/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"

namespace vd {

// Appends an element's shapes to the frame's draw list: local canvas units in, screen pixels
// (origin top left) out.
struct UiPainter {
    DrawList2D& list;
    const Affine2& toScreen;
    float screenHeight;
    Vec2 snap{0.0f};  // added in drawing coordinates (texts land on whole pixels)
    Vec2 ToDraw(Vec2 local) const {
        Vec2 p = toScreen.Apply(local);
        return Vec2(p.x, screenHeight - p.y) + snap;
    }
    // uvMin is the picture's top left; local rectangles are y-up.
    void Rect(const TextureRef& tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, std::uint32_t rgba);
};

class Graphic : public Component {
public:
    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by the widget that uses this graphic (pressed, disabled); multiplies the colour.
    Vec4 tint{1, 1, 1, 1};

    void Awake() override;
    void OnDestroy() override;
    virtual void Paint(UiPainter& painter, const RectTransform& rect) = 0;
    std::uint32_t TintedColor() const { return PackRGBA(color * tint); }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageType { Simple, Sliced, Filled };

class UiImage : public Graphic {
public:
    Sprite sprite;               // none: a solid colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;        // 0..1
    bool fillClockwise = true;   // radial: from the top, clockwise
    bool fillFromEnd = false;    // horizontal: from the right; vertical: from the top

    void Paint(UiPainter& painter, const RectTransform& rect) override;
};

class RawImage : public Graphic {
public:
    TextureRef texture;          // an image or a render target
    Vec2 uvMin{0, 0}, uvMax{1, 1};

    void Paint(UiPainter& painter, const RectTransform& rect) override;
};

class Text : public Graphic {
public:
    int fontSize = 28;           // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;            // false: lines run past the right edge
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    // Letters outside the rectangle are cut off (a text field's line); needs an unrotated
    // element, as the cut is a screen rectangle.
    bool clipToRect = false;
    float scrollX = 0;  // pixels the line is shifted left (a text field keeps its caret in view)

    Text() { raycastTarget = false; }
    const std::string& text() const { return text_; }
    void SetText(std::string utf8);
    void Paint(UiPainter& painter, const RectTransform& rect) override;
    // Lays the text out for the element's current size (cached until something changes).
    const TextLayout& Layout(const RectTransform& rect);
    // The least room the text needs at its size (the smallest size it may shrink to, for a
    // text that fits itself): its lines as they stand, or for a text that wraps its longest
    // word and one line. Canvas units at this canvas scale.
    Vec2 NaturalSize(float canvasScale);
    static Font& font() { return Font::Default(); }

private:
    std::string text_;
    std::vector<char32_t> codepoints_;
    TextLayout layout_;
    bool dirty_ = true;
    TextSettings laidFor_;
    int laidMin_ = 0, laidMax_ = 0;
    bool laidBestFit_ = false;
    Vec2 natural_{0};
    float naturalScale_ = 0;
    int naturalSize_ = 0;
    bool naturalDirty_ = true;
};

}  // namespace vd
