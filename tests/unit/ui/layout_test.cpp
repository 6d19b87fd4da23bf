/*
 * Checks how canvas scale, anchors, pivots and parent transforms turn into screen pixels. The
 * scaler test calls the static formula alone, while the LayoutTest cases create elements on the
 * fixture's canvas and compare their corners or centres with positions worked out by hand. Screen
 * coordinates here start at the bottom left, and the reference canvas is 1920x1080. A box is
 * written as anchor, position and size.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "ui_fixture.h"

using namespace vd;

TEST(CanvasScaler, MatchesWidthAndHeightHalfwayInLogSpace) {
    struct Case {
        Vec2 screen;
        float scale;
    } cases[] = {
        {{1280, 720}, 2.0f / 3.0f},
        {{1920, 1080}, 1.0f},
        {{2560, 1080}, std::sqrt(2560.0f / 1920.0f)},  // wide: the geometric mean of 4/3 and 1
        {{3840, 2160}, 2.0f},
    };
    // For 16:9 screens both ratios agree (1280/1920 = 720/1080 = 2/3), so the blend weight matters
    // only for the wide one. Weight 0 takes the width ratio and weight 1 the height ratio.
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ScaleFactor(c.screen, {1920, 1080}, 0.5f), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
    EXPECT_NEAR(Canvas::ScaleFactor({2560, 1080}, {1920, 1080}, 0.0f), 2560.0f / 1920.0f, 1e-5) << "follow the width";
    EXPECT_NEAR(Canvas::ScaleFactor({2560, 1080}, {1920, 1080}, 1.0f), 1.0f, 1e-5) << "follow the height";
}

class LayoutTest : public UiTest {
protected:
    // Registered with the engine only by the test that moves something.
    TweenSystem tweens;
};

TEST_F(LayoutTest, AnchorsPivotsAndStretchPlaceRectanglesOnScreen) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 screenMin, screenMax;  // pixels, origin bottom left
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490}, {1060, 590}},
        {"top left corner, pivot there", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1010}, {110, 1060}},
        {"bottom right, centre pivot", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 60}, {80, 40}, {1780, 40}, {1860, 80}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1900, 1070}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 100}, {0, 975}, {1920, 1075}},
    };
    // Worked for the bottom right case: the anchor is at (1920, 0), the offset puts the pivot at
    // (1820, 60), and half of 80x40 on either side gives (1780, 40) to (1860, 80). With stretched
    // anchors the size is added to the anchored span, so -40 leaves 1920 - 40 = 1880 pixels of
    // width.
    for (const Case& c : cases) {
        GameObject* o = CreateUiObject(canvas, c.what, {});
        auto* rt = o->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.size;
        rt->SetAnchoredPosition(c.position);
        // The fields were changed after creation, so the rectangles are worked out again before
        // they are read.
        ui.Layout();
        Vec2 mn = rt->localToScreen().Apply(rt->rect().min), mx = rt->localToScreen().Apply(rt->rect().max);
        EXPECT_NEAR(mn.x, c.screenMin.x, 1e-3) << c.what;
        EXPECT_NEAR(mn.y, c.screenMin.y, 1e-3) << c.what;
        EXPECT_NEAR(mx.x, c.screenMax.x, 1e-3) << c.what;
        EXPECT_NEAR(mx.y, c.screenMax.y, 1e-3) << c.what;
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    GameObject* panel = CreateUiObject(canvas, "Panel", {{0, 0}, {400, 300}, {400, 200}});
    GameObject* child = CreateUiObject(panel, "Child", {{1, 1}, {-25, -25}, {50, 50}});
    // The panel's top right corner is at (600, 400), and the child's centre sits 25 pixels in from
    // both edges.
    EXPECT_NEAR(Center(child).x, 575, 1e-3);
    EXPECT_NEAR(Center(child).y, 375, 1e-3);
    panel->transform().SetLocalScale({2, 2, 1});
    // Scaled about the panel's centre (400, 300): the child's offset of (175, 75) doubles.
    EXPECT_NEAR(Center(child).x, 750, 1e-3);
    EXPECT_NEAR(Center(child).y, 450, 1e-3);
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionAreOnePosition) {
    GameObject* panel = CreateUiObject(canvas, "Panel", {{0, 1}, {100, -50}, {200, 100}});
    auto* rt = panel->GetComponent<RectTransform>();
    // Anchored to the top left corner, which lies (-960, 540) from the canvas centre.
    EXPECT_NEAR(panel->transform().localPosition().x, -860, 1e-3);
    EXPECT_NEAR(panel->transform().localPosition().y, 490, 1e-3);

    // Writing the local position must show up in the anchored one: -560 is 400 to the right of the
    // anchor at -960.
    panel->transform().SetLocalPosition({-560, 490, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 400, 1e-3);
    EXPECT_NEAR(Center(panel).x, 400, 1e-3);
}

TEST_F(LayoutTest, ATweenOfLocalPositionSlidesThePanel) {
    engine.AddSystem(&tweens);
    GameObject* panel = CreateUiObject(canvas, "Panel", {{0.5f, 0.5f}, {-1500, 0}, {400, 300}});
    Tween::MoveLocal(panel, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // 15 frames are half of the 0.5 s tween, so the centre should be near 960 - 750 = 210. The
    // bounds only ask that it is under way.
    Frames(15);
    float half = Center(panel).x;
    EXPECT_GT(half, 960 - 1500);
    EXPECT_LT(half, 960);
    Frames(30);
    EXPECT_NEAR(Center(panel).x, 960, 1e-3);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->anchoredPosition().x, 0, 1e-3);
    // Tweens are static state and this fixture does not clear them itself.
    Tween::KillAll();
}

TEST_F(LayoutTest, AResizedScreenKeepsElementsOnTheirAnchors) {
    GameObject* corner = CreateUiObject(canvas, "Corner", {{1, 1}, {-60, -60}, {100, 100}});
    EXPECT_NEAR(Center(corner).x, 1860, 1e-3);
    // The element is not touched after the resize. Its stored offset stays at -60, and only the
    // corner it hangs from moves.
    Input::SetScreenSize(2560, 1080);
    EXPECT_NEAR(Center(corner).x, 2560 - 60, 1e-2) << "21:9 keeps the reference height: scale 1";
    EXPECT_NEAR(Center(corner).y, 1080 - 60, 1e-2);
    EXPECT_NEAR(corner->GetComponent<RectTransform>()->anchoredPosition().x, -60, 1e-3);
}

TEST_F(LayoutTest, EveryScreenShapeHoldsTheWholeReferenceCanvas) {
    auto* c = canvas->GetComponent<Canvas>();
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1024, 768, 1024 / 1920.0f}, {1280, 800, 1280 / 1920.0f}, {1280, 720, 2 / 3.0f},
                 {2560, 1080, 1.0f}, {3840, 2160, 2.0f}, {720, 1280, 720 / 1920.0f}};
    // By default the smaller of the two ratios wins. At 1024x768 that is 0.533 rather than 0.711,
    // so the canvas measures 1920x1440 and is never smaller than the reference in either
    // direction.
    for (const Case& k : cases) {
        Input::SetScreenSize(k.w, k.h);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5) << k.w << "x" << k.h;
        Vec2 size = c->size();
        // The small addition absorbs rounding from dividing by the scale.
        EXPECT_GE(size.x + 1e-2f, 1920) << k.w << "x" << k.h;
        EXPECT_GE(size.y + 1e-2f, 1080) << k.w << "x" << k.h;
    }
    // The blend stays for a canvas that asks for it.
    c->screenMatch = Canvas::ScreenMatch::WidthOrHeight;
    // Blending 4/3 and 1 evenly gives about 1.155, so the canvas is then lower than 1080 units,
    // which the default mode rules out.
    Input::SetScreenSize(2560, 1080);
    EXPECT_NEAR(c->scaleFactor(), std::sqrt(2560.0f / 1920.0f), 1e-4);
}

TEST_F(LayoutTest, At1280x720EverythingShrinksByTwoThirds) {
    Input::SetScreenSize(1280, 720);
    GameObject* box = CreateUiObject(canvas, "Box", {{0, 0}, {150, 150}, {300, 300}});
    ui.Layout();
    auto* rt = box->GetComponent<RectTransform>();
    // Both corners go through the screen transform, so the difference is the size in pixels: 300 *
    // 2/3 = 200.
    Vec2 size = rt->localToScreen().Apply(rt->rect().max) - rt->localToScreen().Apply(rt->rect().min);
    EXPECT_NEAR(size.x, 200, 1e-3);
    EXPECT_NEAR(Center(box).x, 100, 1e-3);
}
