#pragma once
// Containers: a row, a column or a grid places its children from what each child needs at
// least (its minimum size, its text as measured in the language shown now), its share of the
// room left over, the container's margins, spacing and alignment. A screen is a tree of them,
// so a longer Turkish caption widens its button and pushes its neighbours along instead of
// running into them.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class RectTransform;

// What a child asks of the container it sits in. A child without one asks for its content's
// minimum and takes no spare room.
class LayoutElement : public Component {
public:
    Vec2 minSize{0, 0};    // canvas units
    float stretch = 0;     // share of the spare room along the container's axis; 0: keep the minimum
    bool fillCross = true; // take the container's whole height in a row (width in a column)
    bool ignore = false;   // placed by hand over the others (a selection mark, a lock)

    void Awake() override;
    void OnDestroy() override;
};

enum class LayoutAlign { Start, Center, End };

struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Margins padding;
    float spacing = 0;
    // Along the axis, where the children stand when none stretches; across it, where a child
    // that does not fill stands. Start is the left of a row and the top of a column.
    LayoutAlign mainAlign = LayoutAlign::Start;
    LayoutAlign crossAlign = LayoutAlign::Center;

    void Awake() override;
    void OnDestroy() override;
    // The smallest size that holds every child at its minimum, margins and spacing included.
    virtual Vec2 MinSize() = 0;
    // Sets the children's rectangles inside the container's latest rectangle.
    virtual void Arrange(RectTransform& self) = 0;
    // Minimums are measured once per layout pass (texts may change between passes).
    static void NewPass() { ++pass_; }

protected:
    Vec2 CachedMin();
    virtual Vec2 ComputeMin() = 0;

private:
    inline static unsigned pass_ = 1;
    unsigned measuredIn_ = 0;
    Vec2 min_{0};
};

class BoxContainer : public LayoutGroup {
public:
    bool vertical = false;  // false: a row, left to right; true: a column, top to bottom
    // The children stand in the other order (a row right to left): a panel whose buttons keep
    // an order of their own (confirm first) can still show them in the order players expect.
    bool reverse = false;
    Vec2 MinSize() override { return CachedMin(); }
    void Arrange(RectTransform& self) override;

protected:
    Vec2 ComputeMin() override;
};

class GridContainer : public LayoutGroup {
public:
    int columns = 2;
    float rowSpacing = -1;  // below 0: the same as spacing
    // Spare room is shared out evenly between the columns (rows); otherwise the cells keep
    // their minimum and the block is aligned (mainAlign across, crossAlign down).
    bool fillWidth = true, fillHeight = false;
    Vec2 MinSize() override { return CachedMin(); }
    void Arrange(RectTransform& self) override;

protected:
    Vec2 ComputeMin() override;

private:
    struct Tracks;
    Tracks Measure();
};

// What a screen builder writes most: a child's wishes, and a row or a column under a parent.
LayoutElement* Want(GameObject* o, Vec2 minSize, float stretch = 0, bool fillCross = true);
BoxContainer* CreateBox(GameObject* parent, const std::string& name, bool vertical, float spacing, Margins padding = {});

// The least size an element can be shown at: its own minimum, its container's, its text's,
// and whatever a child stretched over it needs (a button's caption and the caption's margins).
Vec2 LayoutMinSize(RectTransform& rt);

}  // namespace vd
