/*
 * Builds small interfaces and inspects the vertices, colours and batches that the UI system writes
 * to its draw list. Most tests step a frame, call BuildFrame and then read drawList, whose content
 * is replaced by each build. Simple images take four vertices each, in drawing order, so a vertex
 * index tells which element is being checked. Positions are in pixels with y running down on a
 * 1920x1080 screen.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace vd;

class DrawTest : public UiTest {
protected:
    // The bounding box of the vertices of batches drawn with this texture.
    static std::pair<Vec2, Vec2> Bounds(const DrawList2D& list, std::size_t firstVertex, std::size_t count) {
        // Inverted extremes let the first vertex set both corners. An empty range would return
        // them unchanged.
        Vec2 mn(1e9f), mx(-1e9f);
        for (std::size_t i = firstVertex; i < firstVertex + count; ++i) {
            mn = glm::min(mn, list.vertices[i].position);
            mx = glm::max(mx, list.vertices[i].position);
        }
        return {mn, mx};
    }
};

TEST_F(DrawTest, HorizontalFillDrawsThatShareOfTheRectangleAndRadialFillAFan) {
    UiImage* bar = CreateImage(canvas, "Bar", {{0, 1}, {200, -100}, {400, 40}}, {1, 0, 0, 1});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.25f;
    Frames(1);
    ui.BuildFrame();
    const DrawList2D& list = ui.drawList();
    // A partly filled bar is still a single quad: the box spans x 0 to 400, and a quarter of that
    // ends at 100.
    ASSERT_EQ(list.vertices.size(), 4u);
    auto [mn, mx] = Bounds(list, 0, 4);
    EXPECT_NEAR(mn.x, 0, 1e-3);
    EXPECT_NEAR(mx.x, 100, 1e-3);
    EXPECT_NEAR(mn.y, 80, 1e-3) << "drawing coordinates run down from the top";
    EXPECT_NEAR(mx.y, 120, 1e-3);

    // An empty fill must add no vertices, because the bounds below cover the whole list and the
    // bar's left edge at 0 would spoil them.
    bar->fillAmount = 0;
    UiImage* dial = CreateImage(canvas, "Dial", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, {1, 1, 1, 1}, Sprites::Circle());
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.25f;
    Frames(1);
    ui.BuildFrame();
    ASSERT_GE(list.vertices.size(), 4u);
    auto [dmn, dmx] = Bounds(ui.drawList(), 0, list.vertices.size());
    // A quarter from the top, clockwise: the top right quarter of the square.
    EXPECT_NEAR(dmn.x, 960, 1e-2);
    EXPECT_NEAR(dmx.x, 1060, 1e-2);
    EXPECT_NEAR(dmn.y, 440, 1e-2);
    EXPECT_NEAR(dmx.y, 540, 1e-2);
}

TEST_F(DrawTest, NineSliceKeepsCornersAtTheirSizeWhileTheMiddleStretches) {
    UiImage* panel = CreateImage(canvas, "Panel", {{0, 1}, {300, -100}, {600, 200}}, {1, 1, 1, 1}, Sprites::RoundedPanel());
    ASSERT_EQ(panel->type, ImageType::Sliced);
    Frames(1);
    ui.BuildFrame();
    const DrawList2D& list = ui.drawList();
    // Nine pieces with four vertices of their own, row by row from the top left, so the middle
    // piece is the fifth and starts at vertex 16. With 20-pixel borders it measures 600 - 40 = 560
    // by 200 - 40 = 160.
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    auto [cmn, cmx] = Bounds(list, 0, 4);  // the top left corner
    EXPECT_NEAR(cmx.x - cmn.x, 20, 1e-3);
    EXPECT_NEAR(cmx.y - cmn.y, 20, 1e-3);
    auto [mmn, mmx] = Bounds(list, 16, 4);  // the middle
    EXPECT_NEAR(mmx.x - mmn.x, 560, 1e-3);
    EXPECT_NEAR(mmx.y - mmn.y, 160, 1e-3);
    EXPECT_NEAR(list.vertices[0].uv.x, 0, 1e-6);
    // The texture border is 20 of 64 texels, matching the 20 pixels drawn.
    EXPECT_NEAR(list.vertices[1].uv.x, 20.0f / 64.0f, 1e-6);
}

TEST_F(DrawTest, ADisabledButtonIsDrawnGreyedOut) {
    Button* b = CreateButton(canvas, "B", {{0.5f, 0.5f}, {0, 0}, {200, 100}}, "", {1, 1, 1, 1});
    Frames(1);
    ui.BuildFrame();
    std::uint32_t normal = ui.drawList().vertices[0].rgba;
    b->interactable = false;
    // No frame is stepped in between: building alone picks up the changed state. On a white button
    // the tint shows unmixed.
    ui.BuildFrame();
    std::uint32_t disabled = ui.drawList().vertices[0].rgba;
    EXPECT_EQ(normal, PackRGBA({1, 1, 1, 1}));
    EXPECT_EQ(disabled, PackRGBA(b->disabledTint));
}

// Draws through the immediate GUI, turning a 200x100 rectangle about its own centre at (200, 150).
struct WheelDrawer : Component {
    float angle = 90;
    void OnGUI() override { GUI::DrawTextureRotated({100, 100, 200, 100}, Sprites::SteeringWheel(), angle, {200, 150}); }
};

TEST_F(DrawTest, RotatedImmediateDrawingTurnsClockwiseOnScreenAndLandsOverTheCanvases) {
    CreateImage(canvas, "Back", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, {1, 1, 1, 1});
    GameObject* top = CreateCanvas(world, "Top", UiSystem::kTopSortOrder);
    CreateImage(top, "Card", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, {0, 0, 0, 1});
    world.CreateObject("Wheel")->AddComponent<WheelDrawer>();
    // The frame itself runs OnGUI and leaves a finished list, so BuildFrame is not called here.
    // The corner (100, 100) lies (-100, -50) from the pivot. With y down, a clockwise quarter maps
    // (x, y) to (-y, x), giving (50, -100) and so (250, 50).
    Frames(1);
    const DrawList2D& list = ui.drawList();
    ASSERT_EQ(list.vertices.size(), 12u);
    // canvas image, then the wheel, then the top canvas
    EXPECT_NEAR(list.vertices[4].position.x, 250, 1e-3) << "the top left corner turned a quarter clockwise";
    EXPECT_NEAR(list.vertices[4].position.y, 50, 1e-3);
    EXPECT_EQ(list.vertices[8].rgba, PackRGBA({0, 0, 0, 1}));
}

TEST_F(DrawTest, ARawImageDrawsItsRenderTarget) {
    auto* raw = CreateUiObject(canvas, "Mirror", {{0.5f, 0.5f}, {0, 0}, {320, 180}})->AddComponent<RawImage>();
    // No ordinary texture, only render target number 7, which has to reach the batch unchanged.
    raw->texture = {nullptr, 7};
    raw->uvMin = {1, 0};
    raw->uvMax = {0, 1};  // mirrored
    Frames(1);
    ui.BuildFrame();
    ASSERT_EQ(ui.drawList().batches.size(), 1u);
    EXPECT_EQ(ui.drawList().batches[0].texture.renderTarget, 7u);
    EXPECT_EQ(ui.drawList().vertices[0].uv, Vec2(1, 0));
}
