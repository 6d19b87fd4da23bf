#pragma once
// What the user interface hands the renderer each frame: textured, coloured triangles in
// screen pixels (origin top left, y down), in drawing order, batched by texture and clip
// rectangle. The UI fills it; the renderer draws it over the 3D scene. Headless, nobody draws
// it, so it is left empty.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace vd {

struct Image;

// A texture to sample: a CPU image, or a render target a camera draws into (the mirror).
struct TextureRef {
    const Image* image = nullptr;       // nullptr and no target: plain white (colour only)
    std::uint32_t renderTarget = 0;     // non-zero: the renderer's render-target id
    friend bool operator==(const TextureRef& a, const TextureRef& b) {
        return a.image == b.image && a.renderTarget == b.renderTarget;
    }
};

struct Vertex2D {
    Vec2 position;       // pixels
    Vec2 uv;
    std::uint32_t rgba;  // 0xAABBGGRR (bytes R, G, B, A in memory)
};

struct ClipRect {
    int x = 0, y = 0, width = -1, height = -1;  // width < 0: no clipping
    friend bool operator==(const ClipRect& a, const ClipRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

struct DrawBatch2D {
    TextureRef texture;
    ClipRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

inline std::uint32_t PackRGBA(const Vec4& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

class DrawList2D {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    void SetClip(const ClipRect& clip) { clip_ = clip; }
    const ClipRect& clip() const { return clip_; }

    // Corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const TextureRef& tex, const Vec2 (&p)[4], const Vec2 (&uv)[4], std::uint32_t rgba) {
        Begin(tex, 6);
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], rgba});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    }
    void AddRect(const TextureRef& tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, std::uint32_t rgba) {
        const Vec2 p[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
        AddQuad(tex, p, uv, rgba);
    }
    // A fan around vertex 0 (radial fills); count >= 3.
    void AddFan(const TextureRef& tex, const Vertex2D* v, int count) {
        if (count < 3) return;
        Begin(tex, static_cast<std::uint32_t>((count - 2) * 3));
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < count; ++i) vertices.push_back(v[i]);
        for (int i = 1; i + 1 < count; ++i) {
            indices.push_back(base);
            indices.push_back(base + static_cast<std::uint32_t>(i));
            indices.push_back(base + static_cast<std::uint32_t>(i + 1));
        }
    }

    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawBatch2D> batches;

private:
    void Begin(const TextureRef& tex, std::uint32_t count) {
        if (batches.empty() || !(batches.back().texture == tex) || !(batches.back().clip == clip_)) {
            batches.push_back({tex, clip_, static_cast<std::uint32_t>(indices.size()), 0});
        }
        batches.back().indexCount += count;
    }
    ClipRect clip_;
};

}  // namespace vd
