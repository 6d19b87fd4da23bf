#pragma once
// Rectangles of the interface. Canvas units are y-up, and an element's position is its
// Transform's localPosition: its pivot relative to the parent's pivot. anchoredPosition is the
// same position measured from the anchors instead, so a tween of localPosition slides a panel
// and anchoredPosition follows it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class Canvas;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Selectable;

// A 2D affine map: p -> x * p.x + y * p.y + origin.
struct Affine2 {
    Vec2 x{1, 0}, y{0, 1}, origin{0, 0};
    Vec2 Apply(Vec2 p) const { return x * p.x + y * p.y + origin; }
    Affine2 operator*(const Affine2& inner) const {
        return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, Apply(inner.origin)};
    }
    // false when the map squashes everything to a line (a scale of zero)
    bool Invert(Vec2 p, Vec2* out) const;
};

struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 p);
    // Anchors and size in one go: anchors at a point of the parent, a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    // Anchors at the parent's corners, edges inset by (left, bottom) and (right, top).
    void Stretch(Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});

    // The size in canvas units from the anchors and the parent's size, right now.
    Vec2 ComputeSize() const;
    // The rectangle around the pivot, local units, as of the latest layout.
    const UiRect& rect() const { return rect_; }
    // Local units to screen pixels (origin bottom left), as of the latest layout.
    const Affine2& localToScreen() const { return toScreen_; }
    Vec2 ScreenCenter() const { return toScreen_.Apply(rect_.center()); }
    bool ContainsScreenPoint(Vec2 pixels) const;
    Vec2 ScreenToLocal(Vec2 pixels) const;
    Canvas* canvas() const { return canvas_; }
    float canvasScale() const;
    bool laidOut() const { return canvas_ != nullptr; }

    // A container's placing: the rectangle min..min+size in the parent's local units (around
    // the parent's pivot), anchored at that pivot so nothing but the container moves it.
    void SetLayoutRect(Vec2 parentPivot, Vec2 min, Vec2 size);

    // Set up by the widgets on this object; the layout pass reads them.
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;

private:
    friend class UiSystem;
    friend class Canvas;
    Vec2 AnchorOffset() const;  // anchor reference point from the parent's pivot
    void RefreshOffset();
    RectTransform* ParentRect() const;

    Vec2 offset_{0.0f};
    UiRect rect_;
    Affine2 toScreen_;
    Canvas* canvas_ = nullptr;
};

// A screen-space overlay drawn over the 3D view, scaled to the screen from a reference
// resolution. Canvases draw in sort order (ties: creation order); later ones are on top.
class Canvas : public Component {
public:
    int sortOrder = 0;
    // Expand: the whole reference rectangle fits on any screen shape, and the canvas grows in
    // the direction the screen is longer (a 4:3 screen gets more height, a 21:9 one more
    // width), so nothing laid out for 16:9 is cut off or pushed onto its neighbours.
    // WidthOrHeight: a blend of following the width and the height, matchWidthOrHeight.
    enum class ScreenMatch { Expand, WidthOrHeight };
    Vec2 referenceResolution{1920, 1080};
    ScreenMatch screenMatch = ScreenMatch::Expand;
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    bool scaleWithScreen = true;      // false: one canvas unit is one pixel

    static float ScaleFactor(Vec2 screen, Vec2 reference, float match);
    float scaleFactor() const;
    Vec2 size() const;  // the canvas in canvas units

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> EnabledCanvases();

private:
    // Handles, so a world that ends without hooks (tests) leaves nothing dangling here.
    inline static std::vector<Handle<Canvas>> enabled_;
};

// The rectangle component of an object, added when missing.
RectTransform* RequireRect(GameObject& object);

}  // namespace vd
