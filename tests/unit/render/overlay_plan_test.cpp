/*
 * Checks the arithmetic that turns a 2D draw list into scissored draws, the decision on
 * anisotropic filtering from a renderer's name, and the life of GPU cache entries. All of it runs
 * on plain values, with an int in place of a GPU object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gpu_cache.h"
#include "platform/render/overlay_plan.h"

using namespace vd;

namespace {
// Each change of clip starts a new batch, so the list has three: one without a clip, one clipped
// to 200 x 100 at (100, 50), and one whose clip begins right of a 1280-wide screen.
DrawList2D ThreeRects() {
    DrawList2D list;
    list.AddRect({}, {0, 0}, {10, 10}, {0, 0}, {1, 1}, 0xFFFFFFFFu);
    list.SetClip({100, 50, 200, 100});
    list.AddRect({}, {100, 50}, {300, 150}, {0, 0}, {1, 1}, 0xFF0000FFu);
    list.SetClip({2000, 0, 10, 10});  // off screen
    list.AddRect({}, {0, 0}, {5, 5}, {0, 0}, {1, 1}, 0xFF00FF00u);
    return list;
}
}  // namespace

TEST(OverlayPlan, ClipRectanglesBecomeBottomLeftScissorsInFramebufferPixels) {
    DrawList2D list = ThreeRects();
    ASSERT_EQ(list.batches.size(), 3u);
    // A 2x high-DPI framebuffer under a 1280x720 screen.
    std::vector<OverlayDraw> draws = PlanOverlay(list, 1280, 720, 2560, 1440);
    ASSERT_EQ(draws.size(), 2u) << "the batch clipped off screen is dropped";
    EXPECT_FALSE(draws[0].scissor);
    EXPECT_EQ(draws[0].indexCount, 6u);
    const OverlayDraw& d = draws[1];
    EXPECT_TRUE(d.scissor);
    EXPECT_EQ(d.x, 200);
    EXPECT_EQ(d.width, 400);
    EXPECT_EQ(d.height, 200);
    // Clips measure y down from the top, scissors up from the bottom. The clip's lower edge at 150
    // becomes 300 framebuffer pixels, so y is 1440 - 300 = 1140.
    EXPECT_EQ(d.y, 1440 - (50 + 100) * 2);
    EXPECT_EQ(d.firstIndex, 6u);
}

TEST(OverlayPlan, ClipsAreCutToTheScreenAndBadBatchesAreDropped) {
    DrawList2D list;
    list.SetClip({-50, -50, 100, 100});
    list.AddRect({}, {0, 0}, {10, 10}, {0, 0}, {1, 1}, 0xFFFFFFFFu);
    list.batches.push_back({{}, {}, 4, 600});  // past the end of the indices
    std::vector<OverlayDraw> draws = PlanOverlay(list, 800, 600, 800, 600);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, 0);
    // The clip runs from -50 to 50 on both axes, so half of its 100 units remain, and y is 600 -
    // 50 = 550.
    EXPECT_EQ(draws[0].width, 50);
    EXPECT_EQ(draws[0].height, 50);
    EXPECT_EQ(draws[0].y, 550);
    EXPECT_TRUE(PlanOverlay(list, 0, 600, 800, 600).empty());
}

TEST(OverlayPlan, NoAnisotropicFilteringOnSoftwareRenderers) {
    // The AMD name also contains LLVM, so matching that word alone would switch filtering off on
    // real hardware.
    const struct {
        const char* renderer;
        bool allowed;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"softpipe", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AllowsAnisotropy(c.renderer), c.allowed) << (c.renderer ? c.renderer : "null");
}

TEST(GpuCache, RefillsOnFirstUseAndAfterAVersionBumpAndForgetsUnusedEntries) {
    GpuCache<int> cache;
    bool stale = false;
    auto& e = cache.Use(42, 1, 10, stale);
    EXPECT_TRUE(stale);
    e.gpu = 7;
    GpuCache<int>::MarkFilled(e, 1);
    cache.Use(42, 1, 11, stale);
    EXPECT_FALSE(stale);
    cache.Use(42, 2, 12, stale);
    EXPECT_TRUE(stale) << "the picture changed";
    GpuCache<int>::MarkFilled(*cache.Find(42), 2);
    bool unfilledStale = false;
    cache.Use(99, 1, 12, unfilledStale);  // seen but never filled: nothing to release

    std::vector<int> released;
    // Entry 42 was last used at frame 12. At frame 100 it is 88 frames old, within the limit of
    // 600; at 700 it is 688 and is released. Entry 99 leaves too, but the callback never sees it.
    cache.Sweep(100, 600, [&](int& gpu) { released.push_back(gpu); });
    EXPECT_TRUE(released.empty());
    cache.Sweep(700, 600, [&](int& gpu) { released.push_back(gpu); });
    EXPECT_EQ(released, std::vector<int>{7});
    EXPECT_EQ(cache.size(), 0u);
}
