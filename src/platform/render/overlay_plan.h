#pragma once
// Turning the user interface's draw list into GL draws: clip rectangles in the list's screen
// pixels (origin top left) become scissor boxes in framebuffer pixels (origin bottom left),
// scaled when the framebuffer is denser than the screen (high-DPI). Kept free of GL so it can be
// checked without a window.
#include <cstdint>
#include <vector>

#include "platform/render/draw_list_2d.h"

namespace vd {

struct OverlayDraw {
    TextureRef texture;
    bool scissor = false;
    int x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, origin bottom left
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Batches clipped away entirely, or pointing past the index list, are dropped.
std::vector<OverlayDraw> PlanOverlay(const DrawList2D& list, int screenWidth, int screenHeight,
                                     int framebufferWidth, int framebufferHeight);

// No anisotropic filtering on software renderers: it stalls them for minutes.
bool AllowsAnisotropy(const char* glRenderer);

}  // namespace vd
