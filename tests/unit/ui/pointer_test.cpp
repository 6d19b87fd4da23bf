/*
 * Covers how touches are routed to buttons and drag areas: which target gets a press, and when it
 * ends as a click, a plain release or a drag. Buttons report into a Counts record through their
 * listeners, and the tests send finger events by id and compare the totals. A press belongs to the
 * finger that made it and is paired with one release, however it ends. Most targets are centred at
 * (960, 540), so overlapping ones are hit at the same point.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace vd;

class PointerTest : public UiTest {
protected:
    struct Counts {
        int clicks = 0, presses = 0, releases = 0;
    };
    Button* MakeButton(GameObject* parent, const char* name, Box box, Counts& counts) {
        Button* b = CreateButton(parent, name, box, name);
        // The listeners hold a reference, so the Counts object must live as long as the button can
        // receive input. The tests declare it first as a local.
        b->onClick.AddListener([&counts] { ++counts.clicks; });
        b->onPress.AddListener([&counts] { ++counts.presses; });
        b->onRelease.AddListener([&counts] { ++counts.releases; });
        return b;
    }
};

TEST_F(PointerTest, TheTopMostTargetWinsAndSkippedObjectsLetThePointerThrough) {
    Counts under, over;
    Button* bottom = MakeButton(canvas, "Bottom", {{0.5f, 0.5f}, {0, 0}, {300, 300}}, under);
    Button* top = MakeButton(canvas, "Top", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, over);
    Frames(1);
    Tap(&top->gameObject());
    EXPECT_EQ(over.clicks, 1) << "the later sibling is on top";
    EXPECT_EQ(under.clicks, 0);

    top->GetComponent<Graphic>()->raycastTarget = false;
    // The button object stays active and interactable. Switching off its graphic alone is enough
    // to let the tap fall through to Bottom.
    Tap(&top->gameObject());
    EXPECT_EQ(under.clicks, 1) << "a graphic that is no raycast target is skipped";

    top->GetComponent<Graphic>()->raycastTarget = true;
    top->gameObject().SetActive(false);
    // Both centres coincide, so this tap would land on Top if it were still active.
    Tap(&bottom->gameObject());
    EXPECT_EQ(under.clicks, 2) << "an inactive object is skipped";
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(PointerTest, ACanvasWithAHigherSortOrderIsOnTopWhateverItsCreationOrder) {
    Counts front, back;
    // The higher canvas is created first on purpose: if creation order decided, Low would be on
    // top and Back would get the tap.
    GameObject* high = CreateCanvas(world, "High", 5);
    MakeButton(high, "Front", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, front);
    GameObject* low = CreateCanvas(world, "Low", 1);
    Button* b = MakeButton(low, "Back", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, back);
    Frames(1);
    Tap(&b->gameObject());
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
}

TEST_F(PointerTest, ANonInteractableButtonSwallowsThePointerButFiresNothing) {
    Counts under, over;
    MakeButton(canvas, "Under", {{0.5f, 0.5f}, {0, 0}, {300, 300}}, under);
    Button* top = MakeButton(canvas, "Over", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, over);
    top->interactable = false;
    Frames(1);
    Tap(&top->gameObject());
    // The sums are zero only if press, release and click all stayed silent. The larger button
    // underneath also gets nothing, since the disabled one still takes the hit.
    EXPECT_EQ(over.clicks + over.presses + over.releases, 0);
    EXPECT_EQ(under.clicks + under.presses + under.releases, 0);
}

TEST_F(PointerTest, TwoFingersPressReleaseAndClickTheirOwnButtons) {
    Counts pedal, horn;
    Button* gaz = MakeButton(canvas, "Gaz", {{0, 0}, {200, 200}, {200, 200}}, pedal);
    Button* korna = MakeButton(canvas, "Korna", {{1, 0}, {-200, 200}, {200, 200}}, horn);
    Frames(1);
    // The buttons sit in opposite bottom corners, at (200, 200) and (1720, 200). The fingers lift
    // in the reverse order, which would expose a single shared pressed state.
    Down(1, Center(&gaz->gameObject()));
    Down(2, Center(&korna->gameObject()));
    EXPECT_EQ(pedal.presses, 1);
    EXPECT_EQ(horn.presses, 1);
    EXPECT_TRUE(gaz->pressed());
    Up(2, Center(&korna->gameObject()));
    EXPECT_EQ(horn.releases, 1);
    EXPECT_EQ(horn.clicks, 1);
    EXPECT_EQ(pedal.releases, 0) << "the other finger still holds the pedal";
    EXPECT_TRUE(gaz->pressed());
    Up(1, Center(&gaz->gameObject()));
    EXPECT_EQ(pedal.releases, 1);
    EXPECT_EQ(pedal.clicks, 1);
}

TEST_F(PointerTest, AFingerThatSlidesOffReleasesWithoutAClick) {
    Counts c;
    Button* b = MakeButton(canvas, "B", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, c);
    Frames(1);
    Down(3, Center(&b->gameObject()));
    // (100, 100) is far outside the button, which spans 860 to 1060 by 440 to 640. Sliding off and
    // lifting together must still give one release, not two.
    Move(3, {100, 100});
    Up(3, {100, 100});
    EXPECT_EQ(c.presses, 1);
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, APressAnnouncedBeforeTheButtonTurnedOffIsStillReleased) {
    Counts c;
    Button* b = MakeButton(canvas, "Gaz", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, c);
    Frames(1);
    Down(1, Center(&b->gameObject()));
    // Turning the button off in mid-press stops the click but not the release, so whatever the
    // press started can be ended.
    b->interactable = false;
    Up(1, Center(&b->gameObject()));
    EXPECT_EQ(c.releases, 1) << "a held pedal must come back up";
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, ACancelledTouchReleasesWithoutAClick) {
    Counts c;
    Button* b = MakeButton(canvas, "B", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, c);
    Frames(1);
    Down(4, Center(&b->gameObject()));
    // This goes to Input directly, so a frame is stepped before the counts are read.
    Input::TouchCancel(4);
    Frames(1);
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, DragAreasHearMovementOnlyPastTheThresholdAndOnlyWhenTheFingerMoves) {
    UiImage* pad = CreateImage(canvas, "Pad", {{0.5f, 0.5f}, {0, 0}, {600, 400}}, {1, 1, 1, 1});
    auto* drag = pad->gameObject().AddComponent<DragArea>();
    Frames(1);
    Down(1, {960, 540});
    // About 3.2 pixels from the press, still below the drag threshold.
    Move(1, {963, 541});
    EXPECT_FALSE(drag->dragging) << "a wobble under the threshold is no drag";
    Move(1, {990, 550});
    EXPECT_TRUE(drag->dragging);
    // The delta is measured from the last move, not from the press: (990, 550) - (963, 541) = (27,
    // 9).
    EXPECT_EQ(drag->lastDelta, Vec2(27, 9));
    Frames(3);
    EXPECT_EQ(drag->lastDelta, Vec2(27, 9)) << "a resting finger sends nothing";
    Move(1, {980, 550});
    EXPECT_EQ(drag->lastDelta, Vec2(-10, 0));
    Up(1, {980, 550});
    EXPECT_FALSE(drag->dragging);
    // Lifting clears the delta, so a reader polling it afterwards sees no leftover movement.
    EXPECT_EQ(drag->lastDelta, Vec2(0, 0));
    EXPECT_EQ(drag->dragCount, 1);
}

TEST_F(PointerTest, ADragTakenByAnotherObjectEndsThePressWithoutAClick) {
    Counts c;
    UiImage* pad = CreateImage(canvas, "Pad", {{0.5f, 0.5f}, {0, 0}, {800, 600}}, {1, 1, 1, 1});
    auto* drag = pad->gameObject().AddComponent<DragArea>();
    Button* b = MakeButton(&pad->gameObject(), "B", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, c);
    Frames(1);
    Down(1, Center(&b->gameObject()));
    // 40 pixels pass the threshold but stay on the button, whose half width is 100. The drag goes
    // to the parent's DragArea, so the later lift over the button must not count as a click.
    Move(1, Center(&b->gameObject()) + Vec2(40, 0));
    EXPECT_TRUE(drag->dragging);
    EXPECT_EQ(c.releases, 1);
    Up(1, Center(&b->gameObject()));
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, BlockedGameTouchesStillReachTheInterface) {
    Counts c;
    Button* b = MakeButton(canvas, "B", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, c);
    Frames(1);
    Input::BlockGameTouches(true);
    Tap(&b->gameObject());
    EXPECT_EQ(c.clicks, 1);
    // The block is static state and would otherwise outlast this test's own steps.
    Input::BlockGameTouches(false);
}
