/*
 * Turns rows of points into a two-sided mesh, then makes an object that draws it and collides with
 * the same triangles. BuildMesh walks the rows in pairs and emits each cell as a separate quad,
 * wound to face the side given by rowUp or, failing that, by upAt. PlaceRibbon copies the finished
 * mesh into a collider.
 */
#include "content/ribbon.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace vd {

std::shared_ptr<Mesh> Ribbon::BuildMesh(Vec3 (*upAt)(const Vec3&, const void*), const void* context, float thickness,
                                        float uvMetres) const {
    auto mesh = std::make_shared<Mesh>();
    // Too few points give an empty mesh, not null. The first row's count then indexes every row,
    // so a shorter row would be read past its end.
    if (rows.size() < 2 || rows[0].size() < 2) return mesh;
    const std::size_t across = rows[0].size();
    // Distance along the surface for the texture, so stripes keep their size round a curve.
    std::vector<float> along(rows.size(), 0.0f);
    for (std::size_t i = 1; i < rows.size(); ++i) along[i] = along[i - 1] + glm::length(rows[i][across / 2] - rows[i - 1][across / 2]);
    std::size_t row = 0;
    auto faceUp = [&](const Vec3& p) {
        // One rowUp entry per row is needed; the strip between two rows takes their average, so
        // row must be set before any quad of that strip.
        if (rowUp.size() == rows.size()) return glm::normalize(rowUp[row] + rowUp[row + 1]);
        return upAt(p, context);
    };
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, bool top) {
        Vec3 mid = (a + b + c + d) * 0.25f;
        Vec3 up = faceUp(mid);
        Vec3 n = glm::cross(b - a, c - a);
        // A quad whose first three corners coincide or lie in line has no normal to normalize, so
        // it is left out.
        if (glm::length(n) < 1e-8f) return;
        n = glm::normalize(n);
        // The winding must put the normal on the side we want seen.
        bool flip = glm::dot(n, up) < 0;
        if (!top) flip = !flip;
        // The lighting normal is turned to match the winding: towards up for the top, away from it
        // for the underside.
        Vec3 normal = (top ? 1.0f : -1.0f) * (glm::dot(n, up) < 0 ? -n : n);
        const std::uint32_t base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({a, normal, ua});
        mesh->vertices.push_back({b, normal, ub});
        mesh->vertices.push_back({c, normal, uc});
        mesh->vertices.push_back({d, normal, ud});
        if (!flip) {
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + k);
        } else {
            for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + k);
        }
    };
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        row = i;
        for (std::size_t j = 0; j + 1 < across; ++j) {
            const Vec3 &a = rows[i][j], &b = rows[i][j + 1], &c = rows[i + 1][j + 1], &d = rows[i + 1][j];
            float u0 = static_cast<float>(j) / static_cast<float>(across - 1), u1 = static_cast<float>(j + 1) / static_cast<float>(across - 1);
            // With uvMetres 4, a row 8 m along gets v = 2.
            float v0 = along[i] / uvMetres, v1 = along[i + 1] / uvMetres;
            quad(a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, true);
            if (thickness > 0) {
                Vec3 da = faceUp(a) * thickness, db = faceUp(b) * thickness;
                Vec3 dc = faceUp(c) * thickness, dd = faceUp(d) * thickness;
                quad(a - da, b - db, c - dc, d - dd, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, false);
            }
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* PlaceRibbon(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                        const std::shared_ptr<Material>& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(mesh, material);
    auto* c = o->AddComponent<MeshCollider>();
    c->vertices.reserve(mesh->vertices.size());
    for (const MeshVertex& v : mesh->vertices) c->vertices.push_back(v.position);
    c->indices.assign(mesh->indices.begin(), mesh->indices.end());
    return o;
}

}  // namespace vd
