/*
 * Checks where box and grid containers put their children and what minimum sizes containers,
 * buttons and texts report. A test builds a holder on the fixture's canvas, fills it with objects
 * whose LayoutElement states their wishes, runs a frame so that layout happens, and reads the
 * result back through Where. Expected places are lower-left corners measured from the holder's
 * centre with y pointing up, so a 600 by 100 holder starts at (-300, -50). Settings changed after
 * a frame need another frame or a layout call before they can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/containers.h"
#include "ui_fixture.h"

using namespace vd;

namespace {

// What a child asks of its container. The defaults let a case write just {{100, 40}}: a fixed
// width in a row, with the height filled.
struct Kid {
    Vec2 min;
    float stretch = 0;
    bool fillCross = true;
};

struct Placed {
    Vec2 min, size;  // in the container's local units, around its centre
};

// One container setup and its result. kids and want are matched by index, and the loop reads want
// without a bounds check, so a new kid needs its own entry in want.
struct BoxCase {
    const char* name;
    bool vertical;
    Vec2 size;
    float spacing;
    Margins padding;
    LayoutAlign mainAlign, crossAlign;
    std::vector<Kid> kids;
    std::vector<Placed> want;
};

class ContainersTest : public UiTest {
protected:
    GameObject* Holder(Vec2 size) { return CreateUiObject(canvas, "Holder", {{0.5f, 0.5f}, {0, 0}, size}); }
    // The child starts at 1 by 1 in the middle, so a size or place that matches the expectation
    // must come from the container and not from creation.
    GameObject* Child(GameObject* parent, const Kid& k, int i) {
        GameObject* o = CreateUiObject(parent, "kid" + std::to_string(i), {{0.5f, 0.5f}, {0, 0}, {1, 1}});
        auto* e = o->AddComponent<LayoutElement>();
        e->minSize = k.min;
        e->stretch = k.stretch;
        e->fillCross = k.fillCross;
        return o;
    }
    // Adds the rect's own minimum, which is relative to the pivot, to the pivot's local position;
    // that gives the lower-left corner in the parent's units wherever the pivot lies.
    static Placed Where(GameObject* o) {
        const auto* rt = o->GetComponent<RectTransform>();
        Vec3 p = o->transform().localPosition();
        return {Vec2(p.x, p.y) + rt->rect().min, rt->rect().size()};
    }
};

// Uses EXPECT rather than ASSERT, so one wrong number still lets the other three and the remaining
// children be reported; what tells which case and child failed.
void ExpectPlaced(const Placed& got, const Placed& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(got.size.x, want.size.x, 0.01f) << what;
    EXPECT_NEAR(got.size.y, want.size.y, 0.01f) << what;
}

// Alignment decides where unused length goes: the three packed children take 100 + 200 + 100 plus
// two gaps of 10, or 420 of 600, so centring starts them at -300 + 90 = -210 and end alignment at
// -300 + 180 = -120. Stretching children divide what the fixed ones and the gaps leave, their own
// minimums included: 600 - 20 - 100 = 480, split 1:2 into 160 and 320.
TEST_F(ContainersTest, RowsAndColumnsPlaceTheirChildrenFromMinimumsSharesMarginsAndAlignment) {
    using A = LayoutAlign;
    // In the case with a large minimum, equal shares of 480 would be 240 each; the child needing
    // 300 keeps 300 and the other gets 180. In the column, the padding of 10 on the left and 20 on
    // top puts the first child's left edge at -100 + 10 = -90 and its top at 150 - 20 = 130, so
    // its lower edge is at 80. The next one starts 5 lower, at 75, and ends at 15.
    const BoxCase cases[] = {
        {"packed at the start", false, {600, 100}, 10, {}, A::Start, A::Center,
         {{{100, 40}}, {{200, 40}}, {{100, 40}}},
         {{{-300, -50}, {100, 100}}, {{-190, -50}, {200, 100}}, {{20, -50}, {100, 100}}}},
        {"packed in the middle", false, {600, 100}, 10, {}, A::Center, A::Center,
         {{{100, 40}}, {{200, 40}}, {{100, 40}}},
         {{{-210, -50}, {100, 100}}, {{-100, -50}, {200, 100}}, {{110, -50}, {100, 100}}}},
        {"packed at the end", false, {600, 100}, 10, {}, A::End, A::Center,
         {{{100, 40}}, {{200, 40}}, {{100, 40}}},
         {{{-120, -50}, {100, 100}}, {{-10, -50}, {200, 100}}, {{200, -50}, {100, 100}}}},
        {"spare room shared by ratio", false, {600, 100}, 10, {}, A::Start, A::Center,
         {{{100, 40}}, {{100, 40}, 1}, {{100, 40}, 2}},
         {{{-300, -50}, {100, 100}}, {{-190, -50}, {160, 100}}, {{-20, -50}, {320, 100}}}},
        {"a share below a minimum keeps the minimum, the rest is shared again", false, {600, 100}, 10, {}, A::Start,
         A::Center, {{{100, 40}}, {{300, 40}, 1}, {{50, 40}, 1}},
         {{{-300, -50}, {100, 100}}, {{-190, -50}, {300, 100}}, {{120, -50}, {180, 100}}}},
        {"a column inside its margins, top down", true, {200, 300}, 5, {10, 0, 20, 0}, A::Start, A::Center,
         {{{50, 50}}, {{50, 60}}},
         {{{-90, 80}, {190, 50}}, {{-90, 15}, {190, 60}}}},
        {"a child that keeps its height, at the bottom", false, {300, 100}, 0, {}, A::Start, A::End,
         {{{100, 40}, 0, false}}, {{{-150, -50}, {100, 40}}}},
        {"a child that keeps its height, at the top", false, {300, 100}, 0, {}, A::Start, A::Start,
         {{{100, 40}, 0, false}}, {{{-150, 10}, {100, 40}}}},
        {"a child wider than its column sticks out past the far edge rather than shrinking", true, {100, 200}, 0, {},
         A::Start, A::Center, {{{160, 40}, 0, false}}, {{{-50, 60}, {160, 40}}}},
    };
    for (const BoxCase& c : cases) {
        GameObject* holder = Holder(c.size);
        auto* box = holder->AddComponent<BoxContainer>();
        box->vertical = c.vertical;
        box->spacing = c.spacing;
        box->padding = c.padding;
        box->mainAlign = c.mainAlign;
        box->crossAlign = c.crossAlign;
        std::vector<GameObject*> kids;
        // Creation order is layout order, and the index also gives the child its name.
        for (std::size_t i = 0; i < c.kids.size(); ++i) kids.push_back(Child(holder, c.kids[i], static_cast<int>(i)));
        Frames(1);
        for (std::size_t i = 0; i < kids.size(); ++i) ExpectPlaced(Where(kids[i]), c.want[i], std::string(c.name) + ", child " + std::to_string(i));
        // All cases share one canvas, so a finished holder is removed before the next one is
        // built.
        world.Destroy(holder);
        Frames(1);
    }
}

TEST_F(ContainersTest, AReversedRowPlacesItsFirstChildLast) {
    GameObject* holder = Holder({600, 100});
    auto* box = holder->AddComponent<BoxContainer>();
    box->spacing = 10;
    box->reverse = true;
    GameObject* first = Child(holder, {{100, 40}}, 0);
    GameObject* second = Child(holder, {{200, 40}, 1}, 1);
    Frames(1);
    // The fixed child and the gap leave 600 - 100 - 10 = 490 for the stretched one, which runs
    // from -300 to 190; the first child follows at 200.
    ExpectPlaced(Where(second), {{-300, -50}, {490, 100}}, "the second child, stretched, on the left");
    ExpectPlaced(Where(first), {{200, -50}, {100, 100}}, "the first child on the right");
}

// Column minimums are 100 (the wider of 100 and 80) and 150, which with the gap make 260. The
// spare 140 is split evenly, 70 to each column, giving 170 and 220. Rows are 50 and 60 high, 120
// with the gap, and the block is centred in the height of 200: its top is at 60, so the first
// row's lower edge is at 10.
TEST_F(ContainersTest, AGridSizesColumnsAndRowsByTheirWidestAndTallestChildAndSharesTheSpareWidth) {
    GameObject* holder = Holder({400, 200});
    auto* grid = holder->AddComponent<GridContainer>();
    grid->columns = 2;
    grid->spacing = 10;
    const Kid kids[] = {{{100, 50}}, {{150, 40}}, {{80, 60}}};
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(Child(holder, kids[i], i));
    Frames(1);
    ExpectPlaced(Where(objects[0]), {{-200, 10}, {170, 50}}, "top left");
    ExpectPlaced(Where(objects[1]), {{-20, 10}, {220, 50}}, "top right");
    ExpectPlaced(Where(objects[2]), {{-200, -60}, {170, 60}}, "second row");
    // The minimum counts the columns before they are widened, so the holder's 400 by 200 has no
    // part in it.
    EXPECT_EQ(grid->MinSize(), Vec2(260, 120));

    // Without filling, the columns stay at 100 and 150, and the 260-wide block is centred as a
    // whole, from -130.
    grid->fillWidth = false;
    grid->mainAlign = LayoutAlign::Center;
    Frames(1);
    ExpectPlaced(Where(objects[0]), {{-130, 10}, {100, 50}}, "centred block");
}

TEST_F(ContainersTest, MinimumsAddUpThroughNestedContainersAndCaptionInsets) {
    // The holder is far smaller than its contents, which shows that the minimums come from the
    // children and not from the space at hand.
    GameObject* column = Holder({10, 10});
    auto* col = column->AddComponent<BoxContainer>();
    col->vertical = true;
    col->spacing = 6;
    col->padding = {1, 2, 3, 4};
    GameObject* row = CreateUiObject(column, "Row", {});
    row->AddComponent<BoxContainer>()->spacing = 10;
    Child(row, {{100, 30}}, 0);
    Child(row, {{50, 70}}, 1);
    Child(column, {{200, 20}}, 2);
    Frames(1);
    EXPECT_EQ(row->GetComponent<BoxContainer>()->MinSize(), Vec2(160, 70));
    // Across, the widest child counts (200 against the row's 160) plus the side margins 1 + 2;
    // along the column, heights add up with the gap and the margins 3 + 4.
    EXPECT_EQ(col->MinSize(), Vec2(200 + 3, 70 + 6 + 20 + 7));

    // A button's minimum is its caption's letters and the caption's insets.
    Button* b = CreateButton(canvas, "Play", {{0.5f, 0.5f}, {0, 0}, {10, 10}}, "Play");
    RectTransform* caption = b->transform().Find("Text")->gameObject().GetComponent<RectTransform>();
    // Insets of 20 and 4 on both sides add 40 across and 8 down to the letters.
    caption->Stretch({20, 4}, {20, 4});
    Frames(1);
    Text* t = caption->GetComponent<Text>();
    Vec2 letters = t->NaturalSize(1);
    EXPECT_GT(letters.x, 30);
    EXPECT_EQ(LayoutMinSize(*b->GetComponent<RectTransform>()), letters + Vec2(40, 8));

    // A text that wraps asks for its longest word across, not its whole line.
    Text* wrapping = CreateText(canvas, "Description", {}, "Park inside the marked spot", 30);
    Text* word = CreateText(canvas, "Word", {}, "marked", 30);
    word->wrap = false;
    wrapping->wrap = true;
    // On a single line, the other text measures exactly that longest word, so it serves as the
    // yardstick for width and for the height of one line.
    EXPECT_EQ(wrapping->NaturalSize(1).x, word->NaturalSize(1).x);
    EXPECT_EQ(wrapping->NaturalSize(1).y, word->NaturalSize(1).y);
}

TEST_F(ContainersTest, ALongerCaptionInAnotherLanguageWidensItsButtonAndMovesItsNeighbour) {
    GameObject* holder = Holder({1600, 120});
    holder->AddComponent<BoxContainer>()->spacing = 20;
    Text* first = CreateText(holder, "First", {}, "Back", 40);
    Text* second = CreateText(holder, "Second", {}, "Next", 40);
    // A wrapping text would ask for no more than its longest word, and the neighbour would move
    // less than the whole caption needs.
    first->wrap = second->wrap = false;  // captions on one line
    Frames(1);
    auto right = [](Text* t) { return Where(&t->gameObject()).min.x + Where(&t->gameObject()).size.x; };
    const float before = Where(&second->gameObject()).min.x;
    EXPECT_GE(Where(&second->gameObject()).min.x, right(first) + 20 - 0.01f);

    first->SetText("Seviye seçimine dön");
    Frames(1);
    // Comparing with the place before the change proves that the neighbour moved; the gap check
    // alone would also pass if it had been far enough away all along.
    EXPECT_GT(Where(&second->gameObject()).min.x, before + 100);
    EXPECT_GE(Where(&second->gameObject()).min.x, right(first) + 20 - 0.01f);
    EXPECT_TRUE(first->Layout(*first->GetComponent<RectTransform>()).fits);
}

TEST_F(ContainersTest, AFigureShownForTheFirstTimeIsMeasuredAtTheCanvasScaleAndFitsOnItsFirstFrame) {
    // 1280x720: canvas scale 2/3, where a 64-unit font is drawn 43 pixels high (rounded up).
    Input::SetScreenSize(1280, 720);
    GameObject* panel = Holder({1000, 200});
    panel->AddComponent<BoxContainer>()->mainAlign = LayoutAlign::Center;
    Text* price = CreateText(panel, "Price", {}, "", 64, TextAnchor::MiddleLeft);
    Want(&price->gameObject(), {0, 0}, 0, false);  // one line high: a figure measured short breaks onto a second
    // The price is still empty and hidden during this frame, so its first real measurement falls
    // in the layout below.
    panel->SetActive(false);
    Frames(1);
    price->SetText("24,000");
    panel->SetActive(true);
    // Layout is called once and directly, so a wrong first measurement cannot be put right by a
    // later frame before the check.
    UiSystem::Current()->Layout();
    EXPECT_TRUE(price->Layout(*price->GetComponent<RectTransform>()).fits);
}

TEST_F(ContainersTest, HiddenAndHandPlacedChildrenTakeNoRoom) {
    GameObject* holder = Holder({600, 100});
    holder->AddComponent<BoxContainer>();
    GameObject* a = Child(holder, {{100, 10}}, 0);
    // The hidden and the hand-placed child both stand between a and b, so room kept for either
    // would push b 100 further right.
    GameObject* gone = Child(holder, {{100, 10}}, 1);
    GameObject* mark = Child(holder, {{100, 10}}, 2);
    GameObject* b = Child(holder, {{100, 10}}, 3);
    gone->SetActive(false);
    mark->GetComponent<LayoutElement>()->ignore = true;
    mark->transform().SetLocalPosition({123, 45, 0});
    Frames(1);
    EXPECT_NEAR(Where(b).min.x, Where(a).min.x + 100, 0.01f);
    EXPECT_EQ(mark->transform().localPosition(), Vec3(123, 45, 0));
}

}  // namespace
