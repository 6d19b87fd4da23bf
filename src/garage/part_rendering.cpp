/*
 * Draws a part's meshes into a square image on the CPU and returns it as a sprite. PartRendering
 * first looks for a finished picture; failing that, Render collects the part's triangles turned to
 * the view, scales them to fit the square and fills them pixel by pixel against a depth buffer.
 * The sprite points into the image store, so stored images must stay where they are.
 */
#include "garage/part_rendering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace vd {
namespace {

// One triangle in view space, where y is up and a larger z is nearer the viewer, with one flat
// colour.
struct Tri {
    Vec3 p[3];
    Vec3 colour;
};

// Going through the part's own worldToLocal cancels its place, turn and scale in the scene, so yaw
// and pitch alone set the angle while child meshes keep their offsets from the part.
std::vector<Tri> Triangles(const GameObject& part, const Mat4& view) {
    std::vector<Tri> out;
    const Mat4 toPart = part.transform().worldToLocal();
    for (MeshRenderer* r : part.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh || r->materials.empty()) continue;
        const Mat4 m = view * toPart * r->transform().localToWorld();
        const Mesh& mesh = *r->mesh;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            // Submeshes beyond the last material reuse it: with two materials, submesh 3 takes
            // index 1. The empty list was skipped above, so size() - 1 cannot wrap round.
            const Material* mat = r->materials[std::min<std::size_t>(static_cast<std::size_t>(s), r->materials.size() - 1)].get();
            const Vec3 colour = mat ? Vec3(mat->color()) : Vec3(0.8f);
            const SubMesh range = mesh.subMesh(s);
            // Testing i + 2 drops an incomplete last triple: 7 indices give two triangles.
            for (std::uint32_t i = range.firstIndex; i + 2 < range.firstIndex + range.indexCount; i += 3) {
                Tri t;
                for (int k = 0; k < 3; ++k) t.p[k] = Vec3(m * Vec4(mesh.vertices[mesh.indices[i + k]].position, 1));
                t.colour = colour;
                out.push_back(t);
            }
        }
    }
    return out;
}

// Pictures live as long as the process, like the other sprites: one per part and view, made
// the first time the garage shows it.
std::deque<Image>& Pictures() {
    // A deque keeps its elements in place when emplace_back grows it; a vector would move them and
    // leave earlier sprites with dangling texture pointers.
    static std::deque<Image> images;
    return images;
}
std::map<std::string, Sprite>& Made() {
    static std::map<std::string, Sprite> made;
    return made;
}

Sprite Render(const GameObject& part, float yaw, float pitch, int size);

}  // namespace

Sprite PartRendering(const GameObject& part, float yaw, float pitch, int size) {
    // The key uses the part's name, not the object, so parts drawn at the same view and size need
    // distinct names to get their own pictures. Empty sprites are stored under it too.
    const std::string key = part.name() + "@" + std::to_string(yaw) + "," + std::to_string(pitch) + "," + std::to_string(size);
    if (auto it = Made().find(key); it != Made().end()) return it->second;
    Sprite s = Render(part, yaw, pitch, size);
    Made()[key] = s;
    return s;
}

namespace {

Sprite Render(const GameObject& part, float yaw, float pitch, int size) {
    // The right-hand matrix acts first: the part is turned by yaw about its upright axis, then
    // tipped by pitch.
    const Mat4 view = glm::rotate(Mat4(1.0f), glm::radians(pitch), Vec3(1, 0, 0)) *
                      glm::rotate(Mat4(1.0f), glm::radians(yaw), Vec3(0, 1, 0));
    std::vector<Tri> tris = Triangles(part, view);
    if (tris.empty()) return {};
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Tri& t : tris) {
        for (const Vec3& p : t.p) {
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        }
    }
    const float margin = size * 0.06f;
    // The longer side fills the square inside the margins. At size 96 the margin is 5.76, leaving
    // 84.48 pixels, so a part 2 wide and 1 high gets scale 42.24. The 1e-4 floor avoids dividing
    // by zero when all points coincide on screen.
    const float scale = (size - 2 * margin) / std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const Vec2 offset = Vec2(size * 0.5f) - (lo + hi) * 0.5f * scale;
    Image& img = Pictures().emplace_back(size, size, false);
    std::vector<float> depth(static_cast<std::size_t>(size) * size, std::numeric_limits<float>::lowest());
    const Vec3 light = glm::normalize(Vec3(0.35f, 0.8f, 0.5f));
    for (const Tri& t : tris) {
        Vec2 q[3];
        for (int k = 0; k < 3; ++k) q[k] = Vec2(t.p[k]) * scale + offset;
        // Twice the signed area. Its sign depends on the winding, but dividing by it below makes
        // the weights positive inside either way, so both faces are drawn; edge-on triangles are
        // skipped before that division.
        const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
        if (std::fabs(area) < 1e-6f) continue;
        Vec3 n = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        const float len = glm::length(n);
        // The absolute value lights a face the same from either side; the result runs from 0.45 to
        // 1.
        const float lit = len > 0 ? 0.45f + 0.55f * std::fabs(glm::dot(n / len, light)) : 0.7f;
        const Vec3 c = glm::clamp(t.colour * lit, Vec3(0.0f), Vec3(1.0f));
        // The bounding box is clamped to the image, which keeps the depth and pixel writes below
        // in range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x})))),
                  x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y})))),
                  y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 s(x + 0.5f, y + 0.5f);
                // The weights of the three corners at the pixel's centre add up to 1. A negative
                // one puts the centre outside the triangle; otherwise they blend the corners'
                // depths.
                const float w0 = ((q[1].x - s.x) * (q[2].y - s.y) - (q[2].x - s.x) * (q[1].y - s.y)) / area;
                const float w1 = ((q[2].x - s.x) * (q[0].y - s.y) - (q[0].x - s.x) * (q[2].y - s.y)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * t.p[0].z + w1 * t.p[1].z + w2 * t.p[2].z;
                // Rows run down the picture; the part's up is the picture's up.
                const std::size_t at = static_cast<std::size_t>(size - 1 - y) * size + x;
                // The nearest surface wins, whatever the order of triangles; at equal depth the
                // first one drawn stays.
                if (z <= depth[at]) continue;
                depth[at] = z;
                std::uint8_t* px = img.Pixel(x, size - 1 - y);
                px[0] = static_cast<std::uint8_t>(c.r * 255);
                px[1] = static_cast<std::uint8_t>(c.g * 255);
                px[2] = static_cast<std::uint8_t>(c.b * 255);
                px[3] = 255;
            }
        }
    }
    ++img.version;
    Sprite picture;
    picture.texture = &img;
    return picture;
}

}  // namespace

}  // namespace vd
