/*
 * Measures and places the children of rows, columns and grids. Measuring climbs from the leaves: a
 * group's ComputeMin calls LayoutMinSize on each child, which asks that child's own group in turn.
 * Placing goes down: Arrange divides the container's rectangle, which must be up to date by then,
 * and gives each child its part through SetLayoutRect. Group minimums are kept until NewPass moves
 * the counter all groups share.
 */
#include "platform/ui/containers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace vd {
namespace {

// The children a container places, in order: shown, with a rectangle, not placed by hand.
std::vector<RectTransform*> Placed(const GameObject& self) {
    // Measuring and arranging both start from this list, so a hidden or ignored child takes
    // neither room nor a gap in either.
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt || (rt->layoutElement && rt->layoutElement->ignore)) continue;
        out.push_back(rt);
    }
    return out;
}

float StretchOf(const RectTransform& rt) { return rt.layoutElement ? std::max(0.0f, rt.layoutElement->stretch) : 0.0f; }
bool FillsCross(const RectTransform& rt) { return !rt.layoutElement || rt.layoutElement->fillCross; }

float AlignedStart(LayoutAlign a, float room) {
    // Children that overflow start at 0 whatever the alignment, so they run over the far edge
    // only.
    if (room <= 0) return 0;
    return a == LayoutAlign::Start ? 0 : a == LayoutAlign::Center ? room * 0.5f : room;
}

// Sizes along one axis: every stretching child gets its share of the room, except that a
// share below a child's minimum leaves it at the minimum and the rest is shared again among
// the others, until every share holds.
std::vector<float> ShareOut(const std::vector<float>& mins, const std::vector<float>& stretch, float room) {
    std::vector<float> sizes = mins;
    std::vector<bool> flex(mins.size());
    for (std::size_t i = 0; i < mins.size(); ++i) flex[i] = stretch[i] > 0;
    // Room 100, minimums 60 and 10, equal stretch: the first shares are 50 each, so the first
    // child is held at 60 and the second round gives the other 40. Each repeat takes at least one
    // child out of the sharing, so the loop ends.
    for (;;) {
        float fixed = 0, ratios = 0;
        for (std::size_t i = 0; i < mins.size(); ++i) {
            if (flex[i]) ratios += stretch[i];
            else fixed += mins[i];
        }
        // Nobody is left to stretch: the minimums stand, even if they add up to more than the
        // room.
        if (ratios <= 0) return sizes;
        const float spare = room - fixed;
        bool changed = false;
        for (std::size_t i = 0; i < mins.size(); ++i) {
            if (flex[i] && spare * stretch[i] / ratios < mins[i]) {
                flex[i] = false;
                changed = true;
            }
        }
        // The shares just tested counted on room that the held children now take, so none is
        // stored before a round passes unchanged.
        if (changed) continue;
        for (std::size_t i = 0; i < mins.size(); ++i) {
            if (flex[i]) sizes[i] = spare * stretch[i] / ratios;
        }
        return sizes;
    }
}

}  // namespace

LayoutElement* Want(GameObject* o, Vec2 minSize, float stretch, bool fillCross) {
    auto* e = o->GetComponent<LayoutElement>();
    // A second call on the same object overwrites its earlier wishes instead of adding another
    // element; ignore keeps its value.
    if (!e) e = o->AddComponent<LayoutElement>();
    e->minSize = minSize;
    e->stretch = stretch;
    e->fillCross = fillCross;
    return e;
}

BoxContainer* CreateBox(GameObject* parent, const std::string& name, bool vertical, float spacing, Margins padding) {
    auto* b = CreateUiObject(parent, name, {})->AddComponent<BoxContainer>();
    b->vertical = vertical;
    b->spacing = spacing;
    b->padding = padding;
    return b;
}

// Layout code reads this pointer instead of searching for the component, so it must be set before
// the object is measured.
void LayoutElement::Awake() { RequireRect(gameObject())->layoutElement = this; }
void LayoutElement::OnDestroy() {
    // Cleared only while it still points here, so a later element that took the place keeps it.
    if (auto* r = GetComponent<RectTransform>(); r && r->layoutElement == this) r->layoutElement = nullptr;
}

void LayoutGroup::Awake() { RequireRect(gameObject())->layoutGroup = this; }
void LayoutGroup::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>(); r && r->layoutGroup == this) r->layoutGroup = nullptr;
}

Vec2 LayoutGroup::CachedMin() {
    // The counter starts at 1 and measuredIn_ at 0, so the first request always measures. Later
    // ones in the same pass, from the parent's measuring and again from its arranging, reuse the
    // result.
    if (measuredIn_ != pass_) {
        min_ = ComputeMin();
        measuredIn_ = pass_;
    }
    return min_;
}

Vec2 LayoutMinSize(RectTransform& rt) {
    Vec2 m = rt.layoutElement ? rt.layoutElement->minSize : Vec2(0.0f);
    if (rt.layoutGroup && rt.layoutGroup->enabled()) m = glm::max(m, rt.layoutGroup->MinSize());
    if (auto* t = dynamic_cast<Text*>(rt.graphic); t && t->enabled()) m = glm::max(m, t->NaturalSize(rt.canvasScale()));
    // The group has already counted its children; going on would also let in those it ignores.
    if (rt.layoutGroup && rt.layoutGroup->enabled()) return m;
    for (Transform* child : rt.transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) continue;
        auto* c = o.GetComponent<RectTransform>();
        // A child stretched over its parent (a caption over its button) needs the parent to
        // hold it and its insets.
        if (!c || c->anchorMin != Vec2(0.0f) || c->anchorMax != Vec2(1.0f)) continue;
        // A child inset by 8 on both sides has a sizeDelta of -16, so a minimum of 100 asks the
        // parent for 116.
        m = glm::max(m, LayoutMinSize(*c) - c->sizeDelta);
    }
    return m;
}

Vec2 BoxContainer::ComputeMin() {
    const std::vector<RectTransform*> kids = Placed(gameObject());
    float along = 0, across = 0;
    for (RectTransform* k : kids) {
        Vec2 m = LayoutMinSize(*k);
        along += vertical ? m.y : m.x;
        across = std::max(across, vertical ? m.x : m.y);
    }
    if (kids.size() > 1) along += spacing * static_cast<float>(kids.size() - 1);
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    return (vertical ? Vec2(across, along) : Vec2(along, across)) + pad;
}

void BoxContainer::Arrange(RectTransform& self) {
    std::vector<RectTransform*> kids = Placed(gameObject());
    // Only placing needs the order; the minimum is the same either way.
    if (reverse) std::reverse(kids.begin(), kids.end());
    // Also keeps the unsigned size() - 1 below from wrapping round on an empty list.
    if (kids.empty()) return;
    const UiRect& r = self.rect();
    const float x0 = r.min.x + padding.left, x1 = r.max.x - padding.right;
    const float yTop = r.max.y - padding.top, yBottom = r.min.y + padding.bottom;
    const float room = (vertical ? yTop - yBottom : x1 - x0) - spacing * static_cast<float>(kids.size() - 1);
    const float crossRoom = vertical ? x1 - x0 : yTop - yBottom;
    std::vector<Vec2> mins;
    std::vector<float> along, stretch;
    for (RectTransform* k : kids) {
        mins.push_back(LayoutMinSize(*k));
        along.push_back(vertical ? mins.back().y : mins.back().x);
        stretch.push_back(StretchOf(*k));
    }
    const std::vector<float> sizes = ShareOut(along, stretch, room);
    float used = 0;
    for (float s : sizes) used += s;
    // Once a child has stretched, the sizes use up the room and the alignment has next to nothing
    // to shift.
    float pen = AlignedStart(mainAlign, room - used);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const float minCross = vertical ? mins[i].x : mins[i].y;
        // A filling child never goes below its own minimum, even where that sticks out of the
        // container.
        const float cross = FillsCross(*kids[i]) ? std::max(crossRoom, minCross) : minCross;
        const float crossAt = AlignedStart(crossAlign, crossRoom - cross);
        Vec2 min, size;
        if (vertical) {
            size = {cross, sizes[i]};
            // y grows upwards while the pen runs down from the top, so the lower corner lies a
            // full height further: top 300, pen 50, height 40 gives 210.
            min = {x0 + crossAt, yTop - pen - sizes[i]};
        } else {
            size = {sizes[i], cross};
            min = {x0 + pen, yTop - crossAt - cross};
        }
        kids[i]->SetLayoutRect(self.pivot, min, size);
        pen += sizes[i] + spacing;
    }
}

// What Measure hands to both ComputeMin and Arrange, so the size asked for and the cells placed
// come from the same rules.
struct GridContainer::Tracks {
    std::vector<RectTransform*> kids;
    std::vector<float> widths, heights;  // per column, per row
    int cols = 1;
};

GridContainer::Tracks GridContainer::Measure() {
    Tracks t;
    t.kids = Placed(gameObject());
    // At least one column, since the count is divided by below.
    t.cols = std::max(1, columns);
    // Rounds up so a part-filled last row counts: 7 children in 3 columns make 3 rows.
    const int rows = (static_cast<int>(t.kids.size()) + t.cols - 1) / t.cols;
    t.widths.assign(static_cast<std::size_t>(t.cols), 0.0f);
    t.heights.assign(static_cast<std::size_t>(rows), 0.0f);
    for (std::size_t i = 0; i < t.kids.size(); ++i) {
        Vec2 m = LayoutMinSize(*t.kids[i]);
        // Cells fill row by row; a column is as wide as its widest child, a row as high as its
        // highest.
        float& w = t.widths[i % static_cast<std::size_t>(t.cols)];
        float& h = t.heights[i / static_cast<std::size_t>(t.cols)];
        w = std::max(w, m.x);
        h = std::max(h, m.y);
    }
    return t;
}

namespace {
float Sum(const std::vector<float>& v, float gap) {
    float s = 0;
    for (float x : v) s += x;
    return v.empty() ? 0 : s + gap * static_cast<float>(v.size() - 1);
}
void Spread(std::vector<float>& v, float room) {
    // No spare room leaves the tracks alone, so they never shrink below their minimums.
    if (v.empty() || room <= 0) return;
    // Equal additions, not equal sizes: 40 and 60 with 20 to spare become 50 and 70.
    for (float& x : v) x += room / static_cast<float>(v.size());
}
}  // namespace

Vec2 GridContainer::ComputeMin() {
    Tracks t = Measure();
    const float rowGap = rowSpacing < 0 ? spacing : rowSpacing;
    return {Sum(t.widths, spacing) + padding.left + padding.right, Sum(t.heights, rowGap) + padding.top + padding.bottom};
}

void GridContainer::Arrange(RectTransform& self) {
    Tracks t = Measure();
    if (t.kids.empty()) return;
    const float rowGap = rowSpacing < 0 ? spacing : rowSpacing;
    const UiRect& r = self.rect();
    const float roomX = r.size().x - padding.left - padding.right, roomY = r.size().y - padding.top - padding.bottom;
    if (fillWidth) Spread(t.widths, roomX - Sum(t.widths, spacing));
    if (fillHeight) Spread(t.heights, roomY - Sum(t.heights, rowGap));
    // Summed again after Spread: filled columns leave almost nothing to align, unfilled ones move
    // as a block.
    const float left = r.min.x + padding.left + AlignedStart(mainAlign, roomX - Sum(t.widths, spacing));
    const float top = r.max.y - padding.top - AlignedStart(crossAlign, roomY - Sum(t.heights, rowGap));
    std::vector<float> xs(t.widths.size()), ys(t.heights.size());
    float x = left;
    for (std::size_t c = 0; c < xs.size(); ++c) {
        xs[c] = x;
        x += t.widths[c] + spacing;
    }
    float y = top;
    for (std::size_t row = 0; row < ys.size(); ++row) {
        ys[row] = y;
        y -= t.heights[row] + rowGap;
    }
    for (std::size_t i = 0; i < t.kids.size(); ++i) {
        // The same split as in Measure, as xs holds one entry per column.
        const std::size_t c = i % xs.size(), row = i / xs.size();
        const Vec2 size{t.widths[c], t.heights[row]};
        // ys holds the top edge of each row, so the height comes off to reach the lower corner.
        t.kids[i]->SetLayoutRect(self.pivot, {xs[c], ys[row] - size.y}, size);
    }
}

}  // namespace vd
