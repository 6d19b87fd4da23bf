/*
 * Turns the enabled canvases into a flat, draw-ordered list of elements, feeds it to pointer and
 * navigation handling, and paints it into one 2D draw list. Layout walks each canvas's tree from
 * the top down and fills elements_, with topElement_ as a parallel array of flags. Render clears
 * the list and paints the ordinary canvases, and Present later appends the top ones without
 * another layout. GUI calls append quads to the same list through the current system, so what is
 * added between the two lands in the middle.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/frame_profile.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

namespace vd {
namespace {
UiSystem* g_current = nullptr;
}

UiSystem::UiSystem() { g_current = this; }
UiSystem::~UiSystem() {
    // Destroying an older system must not unset a newer one that has since become current.
    if (g_current == this) g_current = nullptr;
}
UiSystem* UiSystem::Current() { return g_current; }

void UiSystem::Layout() {
    elements_.clear();
    topElement_.clear();
    events_.targets().clear();
    LayoutGroup::NewPass();
    std::vector<Canvas*> canvases = Canvas::EnabledCanvases();
    // The sort is stable, so canvases with equal sortOrder stay in the order they were enabled.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    for (Canvas* canvas : canvases) {
        RectTransform* rt = RequireRect(canvas->gameObject());
        float scale = canvas->scaleFactor();
        Vec2 size = screen / scale;
        rt->canvas_ = canvas;
        rt->rect_ = {-size * rt->pivot, size * (Vec2(1.0f) - rt->pivot)};
        // The origin sits at the pivot's pixel, so the canvas rectangle spans the screen exactly:
        // its min, -size * pivot, maps to -screen * pivot + screen * pivot = (0, 0).
        rt->toScreen_ = {{scale, 0}, {0, scale}, screen * rt->pivot};
        elements_.push_back(rt);
        LayoutChildren(*rt, *canvas);
        // resize writes the flag only to entries this canvas just added; those of earlier canvases
        // keep theirs.
        topElement_.resize(elements_.size(), canvas->sortOrder >= kTopSortOrder);
    }
}

void UiSystem::LayoutChildren(RectTransform& parent, Canvas& canvas) {
    // Needs the parent's rect_ and toScreen_ already set. The group arranges before the loop reads
    // the children, so the places it gives them count in this same pass.
    if (parent.layoutGroup && parent.layoutGroup->isActiveAndEnabled()) parent.layoutGroup->Arrange(parent);
    const Vec2 parentSize = parent.rect_.size();
    for (Transform* child : parent.transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        // An object without a rectangle is skipped together with its whole subtree.
        if (!rt || o.GetComponent<Canvas>()) continue;  // a canvas lays itself out in its own order
        Transform& t = o.transform();
        // Keep the element where its anchors put it when the parent's size changed.
        Vec2 anchorPoint = rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot;
        // The same value as RectTransform::AnchorOffset, but taken from the parent's finished
        // rect_ instead of climbing the tree again for each element. If the parent grows from 400
        // to 600 wide, a child anchored at its right edge goes from offset 200 to 300 and moves by
        // 100.
        Vec2 offset = (anchorPoint - parent.pivot) * parentSize;
        if (offset != rt->offset_) {
            Vec3 p = t.localPosition();
            t.SetLocalPosition({p.x + offset.x - rt->offset_.x, p.y + offset.y - rt->offset_.y, p.z});
            rt->offset_ = offset;
        }
        Vec2 size = (rt->anchorMax - rt->anchorMin) * parentSize + rt->sizeDelta;
        rt->rect_ = {-size * rt->pivot, size * (Vec2(1.0f) - rt->pivot)};
        const Vec3& lp = t.localPosition();
        const Vec3& ls = t.localScale();
        Affine2 local{{ls.x, 0}, {0, ls.y}, {lp.x, lp.y}};
        const Quat& q = t.localRotation();
        // Unrotated elements skip the trigonometry; otherwise only the turn about z counts, and
        // the scale applies along the turned axes.
        if (q != QuatIdentity()) {
            float z = glm::radians(ToEulerDegrees(q).z);
            float c = std::cos(z), s = std::sin(z);
            local.x = Vec2(c, s) * ls.x;
            local.y = Vec2(-s, c) * ls.y;
        }
        // The right-hand map applies first: element to parent, then parent to screen.
        rt->toScreen_ = parent.toScreen_ * local;
        rt->canvas_ = &canvas;
        // Added before its own children, so a parent is drawn beneath them and later siblings come
        // out on top.
        elements_.push_back(rt);
        if (rt->graphic) events_.targets().push_back(rt);
        LayoutChildren(*rt, canvas);
    }
}

void UiSystem::BeforeUpdate() {
    Layout();
    // Pointers and navigation both work on the layout just made, so it has to come first.
    events_.Process(Input::allTouches());
    navigator_.Process(elements_, events_, Time::unscaledDeltaTime());
}

void UiSystem::Paint(bool top) {
    const float screenHeight = static_cast<float>(Input::screenHeight());
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (topElement_[i] != top) continue;
        RectTransform* rt = elements_[i];
        Graphic* g = rt->graphic;
        if (!g || !g->isActiveAndEnabled()) continue;
        UiPainter painter{drawList_, rt->localToScreen(), screenHeight};
        g->Paint(painter, *rt);
    }
}

void UiSystem::Render() {
    PhaseTimer timer(FramePhase::Ui);
    drawList_.Clear();
    // With painting off, the loop below tints the elements of the layout made in BeforeUpdate.
    if (painting_) Layout();
    for (RectTransform* rt : elements_) {
        if (rt->selectable && rt->selectable->isActiveAndEnabled()) rt->selectable->ApplyTint();
    }
    if (painting_) {
        Paint(false);
        // Drawn after the ordinary canvases but before Present, so the top canvases cover it.
        navigator_.Paint(drawList_, static_cast<float>(Input::screenHeight()));
    }
}

void UiSystem::Present() {
    PhaseTimer timer(FramePhase::Ui);
    // Reuses elements_ and the flags from the last layout, and must follow Render, which clears
    // the list.
    if (painting_) Paint(true);
}

void UiSystem::BuildFrame() {
    Render();
    Present();
}

namespace {

void GuiQuad(const GuiRect& r, const TextureRef& tex, Vec2 uvMin, Vec2 uvMax, float degrees, Vec2 pivot, const Vec4& color) {
    UiSystem* ui = UiSystem::Current();
    // With no system alive the call draws nothing.
    if (!ui) return;
    // Corners run clockwise from the top left as seen on screen; uv below must keep the same
    // order.
    Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    if (degrees != 0) {
        float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
        for (Vec2& v : p) {
            Vec2 d = v - pivot;
            // With y down this turns clockwise: at 90 degrees an offset of (1, 0) becomes (0, 1),
            // from right of the pivot to below it.
            v = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    ui->drawList().AddQuad(tex, p, uv, PackRGBA(color));
}

}  // namespace

void GUI::DrawTexture(const GuiRect& rect, const TextureRef& texture, const Vec4& color) {
    GuiQuad(rect, texture, {0, 0}, {1, 1}, 0, {}, color);
}
void GUI::DrawTexture(const GuiRect& rect, const Sprite& sprite, const Vec4& color) {
    // Only the sprite's texture and uv range are passed on; its 9-slice border is not, so the
    // picture stretches as a whole.
    GuiQuad(rect, {sprite.texture, 0}, sprite.uvMin, sprite.uvMax, 0, {}, color);
}
void GUI::DrawTextureRotated(const GuiRect& rect, const TextureRef& texture, float angleDegrees, Vec2 pivot, const Vec4& color) {
    GuiQuad(rect, texture, {0, 0}, {1, 1}, angleDegrees, pivot, color);
}
void GUI::DrawTextureRotated(const GuiRect& rect, const Sprite& sprite, float angleDegrees, Vec2 pivot, const Vec4& color) {
    GuiQuad(rect, {sprite.texture, 0}, sprite.uvMin, sprite.uvMax, angleDegrees, pivot, color);
}

}  // namespace vd
