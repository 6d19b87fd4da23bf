/*
 * Resolves an element's anchors, pivot and size against its parent, converts screen points to
 * local ones and works out how large a canvas unit is in pixels. localPosition is the stored
 * truth, and offset_ remembers how much of it comes from the anchors, so subtracting it gives the
 * anchored position. Position calls first bring offset_ up to date, while hit tests read the rect_
 * and toScreen_ left by the last layout pass. Canvases register themselves on enable, and the
 * layout pass starts from that list.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace vd {

bool Affine2::Invert(Vec2 p, Vec2* out) const {
    float det = x.x * y.y - y.x * x.y;
    // Solved by Cramer's rule; on failure *out is left untouched. With a scale of 2 and origin
    // (100, 50), the point (110, 70) gives d = (10, 20), det = 4 and the result (5, 10).
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 d = p - origin;
    *out = {(d.x * y.y - y.x * d.y) / det, (x.x * d.y - d.x * x.y) / det};
    return true;
}

RectTransform* RequireRect(GameObject& o) {
    if (auto* r = o.GetComponent<RectTransform>()) return r;
    return o.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ComputeSize() const {
    if (auto* c = GetComponent<Canvas>()) return c->size();
    RectTransform* parent = ParentRect();
    // The recursion ends at a canvas or at an object whose direct parent has no rectangle; there
    // the anchors add nothing and sizeDelta is the whole size.
    Vec2 parentSize = parent ? parent->ComputeSize() : Vec2(0.0f);
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Vec2 RectTransform::AnchorOffset() const {
    if (GetComponent<Canvas>()) return Vec2(0.0f);
    RectTransform* parent = ParentRect();
    if (!parent) return Vec2(0.0f);
    Vec2 parentSize = parent->ComputeSize();
    Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    // For a parent 400 wide with pivot 0.5, anchors at the right edge (1) give (1 - 0.5) * 400 =
    // 200.
    return (anchorPoint - parent->pivot) * parentSize;
}

void RectTransform::RefreshOffset() {
    Vec2 now = AnchorOffset();
    if (now == offset_) return;
    // The anchors' point moved (parent resized, anchors changed): the element keeps its place
    // relative to its anchors.
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x + now.x - offset_.x, local.y + now.y - offset_.y, local.z});
    offset_ = now;
}

Vec2 RectTransform::anchoredPosition() {
    RefreshOffset();
    Vec3 local = transform().localPosition();
    return Vec2(local.x, local.y) - offset_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Brings offset_ in line with the current anchors before it is used; with a stale one the next
    // layout would see a difference and shift the element. Place and Stretch therefore set
    // anchors, pivot and size before calling this.
    RefreshOffset();
    float z = transform().localPosition().z;
    transform().SetLocalPosition({p.x + offset_.x, p.y + offset_.y, z});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = -(insetMin + insetMax);
    // Insets of 10 left and 30 right with pivot 0.5 give sizeDelta -40 and position 10 - 20 = -10;
    // in a parent 400 wide the edges land at -190 and 170.
    SetAnchoredPosition(insetMin + sizeDelta * pivot);
}

void RectTransform::SetLayoutRect(Vec2 parentPivot, Vec2 min, Vec2 size) {
    anchorMin = anchorMax = parentPivot;
    sizeDelta = size;
    // Anchors on the parent's pivot have a zero offset whatever the parent's size, so it is stored
    // directly and the layout pass finds nothing to correct. This holds only if parentPivot really
    // is the parent's pivot.
    offset_ = Vec2(0.0f);
    float z = transform().localPosition().z;
    Vec2 at = min + size * pivot;
    transform().SetLocalPosition({at.x, at.y, z});
}

bool RectTransform::ContainsScreenPoint(Vec2 pixels) const {
    Vec2 local;
    return toScreen_.Invert(pixels, &local) && rect_.Contains(local);
}

Vec2 RectTransform::ScreenToLocal(Vec2 pixels) const {
    Vec2 local(0.0f);
    // A map that can't be inverted leaves local at (0, 0), the pivot.
    toScreen_.Invert(pixels, &local);
    return local;
}

float RectTransform::canvasScale() const {
    if (canvas_) return canvas_->scaleFactor();
    // Not laid out yet (a panel shown this frame, measured by its container before the pass
    // reaches it): its text is measured at the scale it will be drawn at, not at 1.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (const auto* c = o.GetComponent<Canvas>()) return c->scaleFactor();
        if (const auto* r = o.GetComponent<RectTransform>(); r && r->canvas_) return r->canvas_->scaleFactor();
    }
    return 1.0f;
}

float Canvas::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float m = Clamp01(match);
    // Mixed in log space, so halving the width and doubling the height cancel out.
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreen) return 1.0f;
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    if (screenMatch == ScreenMatch::Expand) {
        if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
        // The smaller ratio wins: 1024x768 against 1920x1080 gives min(0.533, 0.711) = 0.533, a
        // canvas of 1920 by 1440 units.
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    return ScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())) / scaleFactor();
}

void Canvas::Awake() { RequireRect(gameObject()); }

void Canvas::OnEnable() {
    Handle<Canvas> me = HandleAs<Canvas>();
    // Enabling twice must not list the canvas twice, or it would be laid out and drawn twice.
    if (std::find(enabled_.begin(), enabled_.end(), me) == enabled_.end()) enabled_.push_back(me);
}

void Canvas::OnDisable() {
    std::erase_if(enabled_, [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
    // Dead handles go first, because the loop below dereferences each one that remains.
    std::erase_if(enabled_, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> out;
    out.reserve(enabled_.size());
    for (const Handle<Canvas>& h : enabled_) {
        if (h->isActiveAndEnabled()) out.push_back(h.get());
    }
    return out;
}

}  // namespace vd
