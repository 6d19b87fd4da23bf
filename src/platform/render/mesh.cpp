/*
 * Builds the game's shapes as vertex and index lists and cuts polygons into triangles. Each
 * builder adds vertices with the normal their face should have, then joins them by index; the
 * triangle helper turns the winding to agree with those normals, so builders need not care about
 * corner order. Faces that meet at a hard edge get vertices of their own, since a shared one could
 * carry only one normal. Each builder ends by computing the bounds.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vd {
namespace {

constexpr float kPi = 3.14159265358979f;

std::uint64_t NextMeshId() {
    // Starts at 1 and is atomic, so meshes built on several threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Builders write corners in whatever order is natural for them; these put every triangle in the
// game's winding, judged against the normal the face is meant to have.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // These references stay good because only the index list grows below.
    const Vec3& pa = m.vertices[a].position;
    const Vec3& pb = m.vertices[b].position;
    const Vec3& pc = m.vertices[c].position;
    Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // With the vertices' summed normal as judge, a wrong turn is mended by swapping two corners.
    // Plane(2, 2) first passes (-1,0,-1), (1,0,-1), (1,0,1): the cross product is (0,-4,0),
    // against the up normal, so b and c swap. A triangle without area gives 0 and keeps its order.
    if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    // Adding may move the earlier vertices, so builders hold on to the returned index and not to a
    // reference.
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A flat quad, corners in order around its edge.
void AddQuad(Mesh& m, const Vec3 (&p)[4], const Vec3& n) {
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = AddVertex(m, p[k], n, uv[k]);
    // Both halves share the diagonal from corner 0 to corner 2, which only works when the corners
    // are given in order round the edge.
    AddTriangle(m, i[0], i[1], i[2]);
    AddTriangle(m, i[0], i[2], i[3]);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    // Builders fill the vertices directly, which leaves the bounds at zero until this runs.
    m->RecalculateBounds();
    return m;
}

// Twice the signed area of the triangle the two vectors span: positive when b lies
// counter-clockwise of a.
float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

bool InsideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    // Holds only for counter-clockwise a, b, c. A point exactly on an edge counts as inside, so a
    // corner touching a candidate ear blocks it.
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

}  // namespace

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    Vec3 e = extents();
    Vec3 r;
    for (int row = 0; row < 3; ++row) {
        // glm matrices are indexed column first, so this walks along one row. Absolute values add
        // up the furthest reach of the three half sizes: extents (1,1,1) turned 45 degrees about Y
        // reach 0.707 + 0.707 = 1.414 along x and stay 1 along y.
        r[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
    }
    return {c - r, c + r};
}

Mesh::Mesh() : id(NextMeshId()) {}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        // An empty mesh gets a box of no size at the origin.
        bounds = {};
        return;
    }
    // Starting from a real vertex matters: starting from zero would pull the origin into the box
    // of a mesh that lies away from it.
    bounds.min = bounds.max = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    // Out of range numbers are clamped: -1 gives the first range and 9 of 2 gives the last.
    return subMeshes[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(subMeshes.size()) - 1))];
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = sign;
            // The two axes across the face, taken in a cycle: for axis 1 (y) they are 2 (z) and 0
            // (x).
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 p[4];
            // The signs walk round the face's edge, as AddQuad needs. The same walk serves both
            // sides of the box, since AddTriangle settles the winding.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                p[k][axis] = sign * h[axis];
                p[k][u] = su[k] * h[u];
                p[k][v] = sv[k] * h[v];
            }
            AddQuad(*m, p, n);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vec3& size, float radius, int segments) {
    Vec3 h = size * 0.5f;
    // A radius above half the smallest side would turn the inner box inside out. Size (4, 2, 6)
    // with radius 3 gives r = 1.
    float r = std::min({radius, h.x, h.y, h.z});
    if (r <= 0 || segments < 1) return Box(size);
    Vec3 inner = h - Vec3(r);
    auto m = std::make_shared<Mesh>();
    // Face coordinates that land at even angles on the rounded band once pushed out onto it.
    auto coords = [&](float half) {
        std::vector<float> c;
        // Tangents of even angles from 45 degrees down to 0. For half 1, r 0.25 and 3 segments
        // this gives -1, -0.894, -0.817, -0.75; the next loop mirrors them, and the gap from -0.75
        // to 0.75 is the flat middle.
        for (int k = 0; k <= segments; ++k) c.push_back(-(half - r) - r * std::tan(kPi / 4 * float(segments - k) / segments));
        for (int k = 0; k <= segments; ++k) c.push_back((half - r) + r * std::tan(kPi / 4 * float(k) / segments));
        return c;
    };
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<float> cu = coords(h[u]), cv = coords(h[v]);
        for (float sign : {-1.0f, 1.0f}) {
            auto base = static_cast<std::uint32_t>(m->vertices.size());
            for (std::size_t j = 0; j < cv.size(); ++j) {
                for (std::size_t i = 0; i < cu.size(); ++i) {
                    Vec3 p;
                    p[axis] = sign * h[axis];
                    p[u] = cu[i];
                    p[v] = cv[j];
                    // The nearest point of the inner box. The vertex is then set r away from it
                    // towards p: in the flat middle that is straight out along the axis, near an
                    // edge or corner it bends round. p lies at least r outside the inner box, so
                    // the normalize never gets a zero vector.
                    Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 n = glm::normalize(p - core);
                    AddVertex(*m, core + n * r, n, {float(i) / (cu.size() - 1), float(j) / (cv.size() - 1)});
                }
            }
            // Vertices lie in rows of w, after those of the faces built before (base), so a + w is
            // the vertex above a. Where r takes up the full half side, the two middle columns
            // coincide and their triangles have no area.
            auto w = static_cast<std::uint32_t>(cu.size());
            for (std::uint32_t j = 0; j + 1 < cv.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < w; ++i) {
                    std::uint32_t a = base + j * w + i;
                    AddTriangle(*m, a, a + 1, a + w + 1);
                    AddTriangle(*m, a, a + w + 1, a + w);
                }
            }
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    float hy = height * 0.5f;
    // Runs to segments inclusive: the last pair repeats the first position with u = 1, or the
    // final strip would squeeze the whole picture backwards into itself.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vec3 n(std::cos(a), 0, std::sin(a));
        float u = float(i) / segments;
        AddVertex(*m, n * radius + Vec3(0, -hy, 0), n, {u, 0});
        AddVertex(*m, n * radius + Vec3(0, hy, 0), n, {u, 1});
    }
    for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
        // Vertices come in pairs, bottom then top, so a and a + 1 are one edge and a + 2 and a + 3
        // the next.
        std::uint32_t a = i * 2;
        AddTriangle(*m, a, a + 2, a + 3);
        AddTriangle(*m, a, a + 3, a + 1);
    }
    for (float sign : {-1.0f, 1.0f}) {
        Vec3 n(0, sign, 0);
        std::uint32_t centre = AddVertex(*m, {0, sign * hy, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * i / segments;
            AddVertex(*m, {std::cos(a) * radius, sign * hy, std::sin(a) * radius}, n,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
            // The modulo closes the disc: with 16 segments, i = 15 joins the last rim vertex to
            // the first.
            AddTriangle(*m, centre, centre + 1 + i, centre + 1 + (i + 1) % segments);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments, bool base) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    auto sideNormal = [&](float a) {
        // Perpendicular to the slope, which runs inward by radius while it rises by height. Radius
        // 3 and height 4 give (0.8, 0.6, 0) at angle 0.
        return glm::normalize(Vec3(std::cos(a) * height, radius, std::sin(a) * height));
    };
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        std::uint32_t p0 = AddVertex(*m, {std::cos(a0) * radius, 0, std::sin(a0) * radius}, sideNormal(a0), {float(i) / segments, 0});
        std::uint32_t p1 = AddVertex(*m, {std::cos(a1) * radius, 0, std::sin(a1) * radius}, sideNormal(a1), {float(i + 1) / segments, 0});
        // Each side has its own tip vertex with the normal of its middle angle, because no single
        // normal would suit all sides at the point.
        std::uint32_t tip = AddVertex(*m, {0, height, 0}, sideNormal((a0 + a1) * 0.5f), {(i + 0.5f) / segments, 1});
        AddTriangle(*m, p0, p1, tip);
    }
    if (!base) return Finish(m);
    Vec3 down(0, -1, 0);
    std::uint32_t centre = AddVertex(*m, {0, 0, 0}, down, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        AddVertex(*m, {std::cos(a) * radius, 0, std::sin(a) * radius}, down,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
        AddTriangle(*m, centre, centre + 1 + i, centre + 1 + (i + 1) % segments);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Wedge(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
    AddQuad(*m, {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, {0, -1, 0});
    AddQuad(*m, {{-x, 0, -z}, {x, 0, -z}, {x, y, -z}, {-x, y, -z}}, {0, 0, -1});
    // The slope drops size.y over size.z, direction (0, -size.y, size.z), and (0, size.z, size.y)
    // is at right angles to it.
    AddQuad(*m, {{-x, y, -z}, {x, y, -z}, {x, 0, z}, {-x, 0, z}}, glm::normalize(Vec3(0, size.z, size.y)));
    for (float sx : {-x, x}) {
        Vec3 n(sx > 0 ? 1.0f : -1.0f, 0, 0);
        std::uint32_t a = AddVertex(*m, {sx, 0, -z}, n, {0, 0});
        std::uint32_t b = AddVertex(*m, {sx, y, -z}, n, {0, 1});
        std::uint32_t c = AddVertex(*m, {sx, 0, z}, n, {1, 0});
        AddTriangle(*m, a, b, c);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
    segments = std::max(segments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i <= segments; ++i) {
        float u = 2 * kPi * i / segments;
        // ring points from the centre to the tube's middle at this angle; the normal leans from it
        // towards +Y and back as v goes round the tube.
        Vec3 ring(std::cos(u), 0, std::sin(u));
        for (int j = 0; j <= tubeSegments; ++j) {
            float v = 2 * kPi * j / tubeSegments;
            Vec3 n = ring * std::cos(v) + Vec3(0, std::sin(v), 0);
            AddVertex(*m, ring * radius + n * tubeRadius, n, {float(i) / segments, float(j) / tubeSegments});
        }
    }
    // One more than tubeSegments, since the seam vertices are doubled in both directions to let
    // the uvs reach 1.
    auto w = static_cast<std::uint32_t>(tubeSegments + 1);
    for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
        for (std::uint32_t j = 0; j < std::uint32_t(tubeSegments); ++j) {
            std::uint32_t a = i * w + j;
            AddTriangle(*m, a, a + w, a + w + 1);
            AddTriangle(*m, a, a + w + 1, a + 1);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, float uvScale) {
    auto m = std::make_shared<Mesh>();
    float x = width * 0.5f, z = depth * 0.5f;
    Vec3 up(0, 1, 0);
    std::uint32_t a = AddVertex(*m, {-x, 0, -z}, up, {0, 0});
    // With uvScale 4 the uvs run to 4. The picture repeats only when its image has wrapRepeat;
    // otherwise its edge pixels are stretched.
    std::uint32_t b = AddVertex(*m, {x, 0, -z}, up, {uvScale, 0});
    std::uint32_t c = AddVertex(*m, {x, 0, z}, up, {uvScale, uvScale});
    std::uint32_t d = AddVertex(*m, {-x, 0, z}, up, {0, uvScale});
    AddTriangle(*m, a, b, c);
    AddTriangle(*m, a, c, d);
    return Finish(m);
}

std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon) {
    std::vector<std::uint32_t> out;
    std::size_t n = polygon.size();
    if (n < 3) return out;
    double area = 0;
    // Twice the signed area, negative for clockwise input.
    for (std::size_t i = 0; i < n; ++i) area += Cross2(polygon[i], polygon[(i + 1) % n]);
    std::vector<std::uint32_t> ring(n);
    // Clockwise input is walked backwards, so the corner tests below can assume counter-clockwise.
    // The square (0,0), (0,1), (1,1), (1,0) sums to -2 and becomes the ring 3, 2, 1, 0; the
    // numbers still refer to the caller's list.
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(area >= 0 ? i : n - 1 - i);
    // Ear clipping; a polygon that never yields an ear (crossing edges) is closed with a fan so
    // callers still get a shape rather than a hole.
    std::size_t guard = 0;
    // Each round cuts off one corner or ends the loop, so with the fan below n corners always give
    // n - 2 triangles.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            std::uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            const Vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
            if (Cross2(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool ear = true;
            for (std::uint32_t k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (InsideTriangle(polygon[k], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // Normally three corners are left here, which makes one last triangle.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

std::shared_ptr<Mesh> Mesh::Extrude(const std::vector<Vec2>& outline, float depth) {
    auto m = std::make_shared<Mesh>();
    std::size_t n = outline.size();
    if (n < 3) return Finish(m);
    std::vector<std::uint32_t> tris = TriangulatePolygon(outline);
    float hz = depth * 0.5f;
    for (float sign : {-1.0f, 1.0f}) {
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        // The caps take the outline's own coordinates as uvs, so a picture keeps its scale
        // whatever the shape's size.
        for (const Vec2& p : outline) AddVertex(*m, {p.x, p.y, sign * hz}, {0, 0, sign}, p);
        // Both caps use the same triangles; AddTriangle turns those of the cap facing -Z.
        for (std::size_t t = 0; t < tris.size(); t += 3) AddTriangle(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2]);
    }
    double area = 0;
    for (std::size_t i = 0; i < n; ++i) area += Cross2(outline[i], outline[(i + 1) % n]);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Vec2 d = b - a;
        // A repeated corner makes an edge of no length, and normalizing that would give a broken
        // normal.
        if (glm::length(d) < 1e-7f) continue;
        // The right-hand side of an edge is outside for a counter-clockwise outline: along (1,0),
        // the bottom of a square, it gives (0,-1). A clockwise outline needs the opposite sign.
        Vec2 out2 = glm::normalize(Vec2(d.y, -d.x)) * (area >= 0 ? 1.0f : -1.0f);
        AddQuad(*m, {{a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz}}, {out2.x, out2.y, 0});
    }
    return Finish(m);
}

}  // namespace vd
