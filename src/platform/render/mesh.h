#pragma once
// Triangle meshes and the procedural shapes the game is built of. Uvs start at the bottom left
// of a face (v up), images are mapped upright on them. Winding: seen from the side a
// face's normal points to, its corners run clockwise on screen (cross(b - a, c - a) points
// along the outward normal in the game's left-handed frame).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace vd {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this box after a transform (stays tight for rotations).
    Bounds Transformed(const Mat4& m) const;
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A range of indices drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one range of every index
    Bounds bounds;
    std::uint64_t id;            // the renderer caches GPU buffers by it
    std::uint64_t version = 1;   // bump after changing vertices or indices

    void RecalculateBounds();
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int i) const;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // All shapes sit centred on the origin unless said otherwise; sizes are full lengths.
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    // Edges and corners rounded with radius (clamped to half the smallest side).
    static std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments = 3);
    // Axis along Y, from -height/2 to +height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    // Base at y = 0, tip at y = height. Without the base disc for cones that stand on the ground
    // (trees): half the triangles, and nobody sees it.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12, bool base = true);
    // A ramp: full height at -Z, down to nothing at +Z; base at y = 0.
    static std::shared_ptr<Mesh> Wedge(const Vec3& size);
    // In the XZ plane around the Y axis.
    static std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments = 24, int tubeSegments = 12);
    // Facing up (+Y), at y = 0; uv repeats uvScale times over the plane.
    static std::shared_ptr<Mesh> Plane(float width, float depth, float uvScale = 1.0f);
    // A simple polygon (either winding, no self-crossings) in the XY plane, extruded along Z
    // from -depth/2 to +depth/2. Fewer than three corners give an empty mesh.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outline, float depth);
};

// Triangle indices into polygon corners by ear clipping; counter-clockwise (x right, y up) or
// clockwise input, output triangles always counter-clockwise.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon);

}  // namespace vd
