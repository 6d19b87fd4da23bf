/*
 * Turns each batch of a 2D draw list into one GL draw with its scissor box, keeping the order so
 * later batches still cover earlier ones. It also decides from the renderer's name whether
 * anisotropic filtering may be used.
 */
#include "platform/render/overlay_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vd {

std::vector<OverlayDraw> PlanOverlay(const DrawList2D& list, int screenWidth, int screenHeight, int fbWidth, int fbHeight) {
    std::vector<OverlayDraw> out;
    if (screenWidth <= 0 || screenHeight <= 0 || fbWidth <= 0 || fbHeight <= 0) return out;
    double sx = double(fbWidth) / screenWidth, sy = double(fbHeight) / screenHeight;
    const auto total = static_cast<std::uint64_t>(list.indices.size());
    for (const DrawBatch2D& b : list.batches) {
        // Added in 64 bits, because a 32-bit sum could wrap round and pass the check.
        if (b.indexCount == 0 || std::uint64_t(b.firstIndex) + b.indexCount > total) continue;
        OverlayDraw d;
        d.texture = b.texture;
        d.firstIndex = b.firstIndex;
        d.indexCount = b.indexCount;
        // A negative width means no clipping; zero width clips everything away.
        if (b.clip.width >= 0) {
            // Rounded outwards so partly covered pixels stay: at scale 1.5, x 1 to 4 becomes 1 to
            // 6.
            int x0 = static_cast<int>(std::floor(b.clip.x * sx));
            int x1 = static_cast<int>(std::ceil((double(b.clip.x) + b.clip.width) * sx));
            int y0 = static_cast<int>(std::floor(b.clip.y * sy));
            int y1 = static_cast<int>(std::ceil((double(b.clip.y) + std::max(b.clip.height, 0)) * sy));
            x0 = std::clamp(x0, 0, fbWidth);
            x1 = std::clamp(x1, 0, fbWidth);
            y0 = std::clamp(y0, 0, fbHeight);
            y1 = std::clamp(y1, 0, fbHeight);
            if (x1 <= x0 || y1 <= y0) continue;
            d.scissor = true;
            d.x = x0;
            d.width = x1 - x0;
            // GL counts up from the bottom, so the lower edge y1 becomes the start.
            d.y = fbHeight - y1;
            d.height = y1 - y0;
        }
        out.push_back(d);
    }
    return out;
}

bool AllowsAnisotropy(const char* glRenderer) {
    if (!glRenderer) return false;
    return !std::strstr(glRenderer, "llvmpipe") && !std::strstr(glRenderer, "softpipe");
}

}  // namespace vd
