/*
 * Builds primitive meshes from a table of cases and checks their vertex and index counts, bounds,
 * normals and winding. Each row carries the expected numbers and a function giving a point behind
 * any face, which lets the same parameterized tests judge every shape. Separate tests cover
 * extrusion, the splitting of concave polygons into triangles, and bounds under a transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/mesh.h"

using namespace vd;

namespace {

// One row of the shape table. build is a function, so the mesh is made inside the running test.
// The counts are exact, and three indices make one triangle.
struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    std::size_t vertices;
    std::size_t indices;
    Vec3 boundsMin, boundsMax;
    // The point each face must face away from (the torus uses its tube circle instead).
    std::function<Vec3(const Vec3&)> inside;
};

Vec3 Origin(const Vec3&) { return Vec3(0.0f); }

// Ten corners, one every 36 degrees, alternating between radius 1 and 0.4 and running
// counter-clockwise from (1, 0). The outer corners at 72 and 144 degrees explain the bounds in the
// table: sin 72 = 0.951057 and cos 144 = -0.809017.
std::vector<Vec2> Star() {
    std::vector<Vec2> p;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f * i / 5;
        float r = i % 2 ? 0.4f : 1.0f;
        p.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return p;
}

// Counts are written as products that follow the tessellation. The torus with 16 by 8 segments has
// 17 * 9 vertices because the seam is repeated in both directions. The star has 10 corners, so
// each cap takes 8 triangles and each of the 10 sides its own 4 vertices. The torus needs a point
// on its tube circle of radius 2, since faces around the hole look towards the origin. The plane
// has no interior, so its point lies below and the face must look up.
const BuilderCase kCases[] = {
    {"Box", [] { return Mesh::Box({2, 4, 6}); }, 24, 36, {-1, -2, -3}, {1, 2, 3}, Origin},
    {"RoundedBox", [] { return Mesh::RoundedBox({2, 1, 3}, 0.25f, 3); }, 6 * 8 * 8, 6 * 7 * 7 * 6, {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, Origin},
    {"RoundedBoxRadiusClamped", [] { return Mesh::RoundedBox({1, 1, 1}, 5.0f, 2); }, 6 * 6 * 6, 6 * 5 * 5 * 6, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Origin},
    {"Cylinder", [] { return Mesh::Cylinder(1, 2, 12); }, 2 * 13 + 2 * 13, 12 * 6 + 2 * 12 * 3, {-1, -1, -1}, {1, 1, 1}, Origin},
    {"Cone", [] { return Mesh::Cone(1, 3, 8); }, 8 * 3 + 9, 8 * 3 + 8 * 3, {-1, 0, -1}, {1, 3, 1}, [](const Vec3&) { return Vec3(0, 0.75f, 0); }},
    {"ConeWithoutBase", [] { return Mesh::Cone(1, 3, 8, false); }, 8 * 3, 8 * 3, {-1, 0, -1}, {1, 3, 1}, [](const Vec3&) { return Vec3(0, 0.75f, 0); }},
    {"Wedge", [] { return Mesh::Wedge({2, 1, 4}); }, 18, 24, {-1, 0, -2}, {1, 1, 2}, [](const Vec3&) { return Vec3(0, 0.3f, -0.6f); }},
    {"Torus", [] { return Mesh::Torus(2, 0.5f, 16, 8); }, 17 * 9, 16 * 8 * 6, {-2.5f, -0.5f, -2.5f}, {2.5f, 0.5f, 2.5f},
     [](const Vec3& p) { Vec3 flat(p.x, 0, p.z); return glm::normalize(flat) * 2.0f; }},
    {"Plane", [] { return Mesh::Plane(4, 2); }, 4, 6, {-2, 0, -1}, {2, 0, 1}, [](const Vec3&) { return Vec3(0, -1, 0); }},
    {"ExtrudedStar", [] { return Mesh::Extrude(Star(), 0.5f); }, 10 * 2 + 10 * 4, 8 * 3 * 2 + 10 * 6, {-0.809017f, -0.951057f, -0.25f}, {1, 0.951057f, 0.25f}, Origin},
};

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

}  // namespace

TEST_P(MeshBuilders, CountsAndBoundsMatchTheShape) {
    const BuilderCase& c = GetParam();
    auto m = c.build();
    EXPECT_EQ(m->vertices.size(), c.vertices);
    EXPECT_EQ(m->indices.size(), c.indices);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(m->bounds.min[a], c.boundsMin[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(m->bounds.max[a], c.boundsMax[a], 1e-4f) << "axis " << a;
    }
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
}

TEST_P(MeshBuilders, NormalsAreUnitAndFacesPointOutwardInTheGameWinding) {
    const BuilderCase& c = GetParam();
    auto m = c.build();
    for (const MeshVertex& v : m->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // Counts the triangles really tested, so a mesh that is empty or made only of slivers cannot
    // pass.
    int faces = 0;
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const MeshVertex& a = m->vertices[m->indices[t]];
        const MeshVertex& b = m->vertices[m->indices[t + 1]];
        const MeshVertex& d = m->vertices[m->indices[t + 2]];
        Vec3 geometric = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(geometric) < 1e-7f) continue;  // rounded boxes have slivers where bands meet
        ++faces;
        Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
        // The two checks catch different mistakes. This one finds a winding that disagrees with
        // the stored normals; the next finds a face whose winding and normals are both turned
        // inwards.
        ASSERT_GT(glm::dot(geometric, a.normal + b.normal + d.normal), 0) << "triangle " << t / 3 << " winds against its normals";
        ASSERT_GT(glm::dot(geometric, centroid - c.inside(centroid)), 0) << "triangle " << t / 3 << " faces inwards";
    }
    EXPECT_GT(faces, 0);
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilders, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(MeshBuilders, ExtrudeAcceptsEitherWindingAndRefusesTooFewCorners) {
    std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vec2> reversed(square.rbegin(), square.rend());
    auto a = Mesh::Extrude(square, 1), b = Mesh::Extrude(reversed, 1);
    ASSERT_EQ(a->indices.size(), b->indices.size());
    for (const auto& m : {a, b}) {
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            const Vec3 &p0 = m->vertices[m->indices[t]].position, &p1 = m->vertices[m->indices[t + 1]].position,
                       &p2 = m->vertices[m->indices[t + 2]].position;
            Vec3 c = (p0 + p1 + p2) / 3.0f;
            // The extrusion of depth 1 is centred on z = 0, so (0.5, 0.5, 0) is the middle of the
            // solid and every face must point away from it.
            EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), c - Vec3(0.5f, 0.5f, 0)), 0);
        }
    }
    // Two corners enclose no area; the result is a mesh without indices, not a null pointer.
    EXPECT_TRUE(Mesh::Extrude({{0, 0}, {1, 0}}, 1)->indices.empty());
}

TEST(Triangulation, CoversConcavePolygonsExactlyInEitherWinding) {
    // An L and an arrow: ear clipping must not cut across the notch.
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 0.3f}, {1, 0.3f}, {1, 0}, {2, 0.5f}, {1, 1}, {1, 0.7f}, {0, 0.7f}},
    };
    for (auto shape : shapes) {
        for (int pass = 0; pass < 2; ++pass) {
            // The loop below sums twice the signed area. The L has area 3 and gives 6, or -6 once
            // its corners are reversed, hence the absolute value in the comparison.
            double area = 0;
            for (std::size_t i = 0; i < shape.size(); ++i) {
                const Vec2 &p = shape[i], &q = shape[(i + 1) % shape.size()];
                area += p.x * q.y - p.y * q.x;
            }
            auto tris = TriangulatePolygon(shape);
            // A simple polygon with n corners splits into n - 2 triangles, so the six corners of
            // the L give 4 triangles and 12 indices.
            ASSERT_EQ(tris.size(), (shape.size() - 2) * 3);
            double covered = 0;
            for (std::size_t t = 0; t < tris.size(); t += 3) {
                Vec2 a = shape[tris[t]], b = shape[tris[t + 1]], c = shape[tris[t + 2]];
                double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                EXPECT_GT(twice, 0) << "every triangle comes out counter-clockwise";
                covered += twice;
            }
            EXPECT_NEAR(covered, std::fabs(area), 1e-4);
            // The second pass sees the same corners in the opposite order. shape is a copy, so the
            // table stays as it is.
            std::reverse(shape.begin(), shape.end());
        }
    }
}

TEST(Bounds, TransformedStaysTightUnderRotationAndScale) {
    Bounds unit{{-1, -1, -1}, {1, 1, 1}};
    // The scale acts first, then the turn, then the move. The half sizes become 1, 2, 1; turning
    // by 45 degrees about y makes x and z cos 45 + sin 45 = 1.414 and leaves y at 2.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(10, 0, 0)) * glm::mat4_cast(AngleAxisDegrees(45, {0, 1, 0})) *
             glm::scale(Mat4(1.0f), Vec3(1, 2, 1));
    Bounds b = unit.Transformed(m);
    EXPECT_NEAR(b.center().x, 10, 1e-5f);
    EXPECT_NEAR(b.extents().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents().y, 2, 1e-5f);
    EXPECT_NEAR(b.extents().z, std::sqrt(2.0f), 1e-5f);
}
