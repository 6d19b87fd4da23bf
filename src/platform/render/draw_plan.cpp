/*
 * Turns a world into culled, sorted lists of instanced draws. CollectDrawItems flattens enabled
 * mesh and text renderers into one item per sub-mesh, and PlanDraws then filters and groups those
 * items for one view without changing them, so one collection can serve several views. Opaque and
 * transparent batches both point into a single instances array, which ties the order of appending
 * matrices to the order of forming batches. Items and batches hold raw mesh and material pointers,
 * so both must outlive the plan.
 */
#include "platform/render/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace vd {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix combined (Gribb and Hartmann): w + x, w - x, w + y, w - y, w + z, w - z.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 w = row(3);
    const Vec4 p[6] = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length makes d a true distance; a plane with almost no normal
        // keeps its raw values rather than dividing by zero.
        float len = glm::length(Vec3(p[i]));
        if (len < 1e-12f) len = 1;
        f.planes[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
    return f;
}

// Compares the centre's signed distance from each plane with the box's reach along that plane's
// normal. With extents (1, 2, 3) and normal (0, 0, 1) the reach is 3: a centre at distance -4 is
// outside, at -2 it intersects, at 5 it is inside. A large box near a corner of the frustum can
// pass every plane and still be out of view, which costs a draw but loses nothing.
CullResult Frustum::Test(const Bounds& box) const {
    Vec3 c = box.center(), e = box.extents();
    CullResult result = CullResult::Inside;
    for (const FrustumPlane& pl : planes) {
        float dist = glm::dot(pl.normal, c) + pl.d;
        float reach = std::fabs(pl.normal.x) * e.x + std::fabs(pl.normal.y) * e.y + std::fabs(pl.normal.z) * e.z;
        if (dist + reach < 0) return CullResult::Outside;
        if (dist - reach < 0) result = CullResult::Intersects;
    }
    return result;
}

void CollectDrawItems(World& world, std::vector<DrawItem>& out) {
    out.clear();
    auto add = [&](const Mesh* mesh, int sub, const Material* mat, const Mat4& model, const Bounds& wb,
                   const GameObject& o, bool cast, bool receive) {
        // Dropping sub-meshes without a material here lets PlanDraws read the material of each
        // collected item unchecked.
        if (!mat) return;
        SubMesh range = mesh->subMesh(sub);
        if (range.indexCount == 0) return;
        out.push_back({mesh, mat, sub, model, wb, o.layer(), cast, receive});
    };
    MeshRenderer::enabledRenderers.ForEachIn(world, [&](MeshRenderer* r) {
        if (!r->mesh || r->mesh->indices.empty()) return;
        const Mat4& model = r->transform().localToWorld();
        // The whole mesh's bounds stand for each of its sub-meshes, so they are culled or kept
        // together.
        Bounds wb = r->mesh->bounds.Transformed(model);
        for (int s = 0; s < r->mesh->subMeshCount(); ++s) {
            add(r->mesh.get(), s, r->MaterialFor(s), model, wb, r->gameObject(), r->castShadows, r->receiveShadows);
        }
    });
    TextMesh::enabledTexts.ForEachIn(world, [&](TextMesh* t) {
        const auto& mesh = t->mesh();
        if (!mesh || mesh->indices.empty()) return;
        const Mat4& model = t->transform().localToWorld();
        const auto& materials = t->materials();
        Bounds wb = mesh->bounds.Transformed(model);
        // Sub-meshes beyond the end of the material list are left out, which keeps the index in
        // range.
        for (int s = 0; s < mesh->subMeshCount() && s < static_cast<int>(materials.size()); ++s) {
            add(mesh.get(), s, materials[static_cast<std::size_t>(s)].get(), model, wb, t->gameObject(), t->castShadows, true);
        }
    });
}

namespace {
bool SphereTouchesBox(const Vec4& sphere, const Bounds& b) {
    Vec3 c(sphere);
    // Offset from the nearest point of the box, zero when the centre is inside it. For a box from
    // 0 to 1 and a sphere at (3, 0, 0) with radius 2, d is (2, 0, 0) and 4 <= 4 counts as
    // touching.
    Vec3 d = c - glm::clamp(c, b.min, b.max);
    return glm::dot(d, d) <= sphere.w * sphere.w;
}
}  // namespace

void PlanDraws(const std::vector<DrawItem>& items, const Frustum& frustum, const Vec3& eye, std::uint32_t cullingMask,
               bool shadowCasters, DrawPlan& out, const std::vector<Vec4>& lamps, const Vec4* shadowSphere) {
    out.Clear();
    std::vector<const DrawItem*> solid, glass;
    solid.reserve(items.size());
    for (const DrawItem& it : items) {
        // A layer outside 0..31 has no mask bit: it passes whatever the mask says, and the range
        // check keeps the shift defined.
        if (it.layer >= 0 && it.layer < 32 && !(cullingMask & (1u << it.layer))) continue;
        MaterialKind kind = it.material->kind();
        if (shadowCasters && (!it.castShadows || kind == MaterialKind::Transparent || kind == MaterialKind::Emissive)) continue;
        if (!frustum.Visible(it.worldBounds)) {
            // Counts only what the frustum rejected, not items dropped by layer or by the shadow
            // rules above.
            ++out.culled;
            continue;
        }
        (kind == MaterialKind::Transparent ? glass : solid).push_back(&it);
    }
    // Kind first (opaque before cutout before emissive keeps state changes rare), then
    // material, then mesh: equal neighbours become one instanced draw. Inside a batch, near
    // before far, so the depth test throws away hidden fragments before they are shaded.
    auto lampLit = [&](const DrawItem* it) {
        for (const Vec4& l : lamps) {
            if (SphereTouchesBox(l, it->worldBounds)) return true;
        }
        return false;
    };
    auto receives = [&](const DrawItem* it) {
        return it->receiveShadows && (!shadowSphere || SphereTouchesBox(*shadowSphere, it->worldBounds));
    };
    struct Keyed {
        const DrawItem* item;
        bool receives;
        bool lit;
        float distance2;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(solid.size());
    for (const DrawItem* it : solid) {
        Vec3 d = it->worldBounds.center() - eye;
        keyed.push_back({it, receives(it), lampLit(it), glm::dot(d, d)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        auto key = [](const Keyed& k) {
            const DrawItem* i = k.item;
            // Distance comes last so that it orders items only within a batch; any earlier and it
            // would scatter equal items and split their batches.
            return std::make_tuple(static_cast<int>(i->material->kind()), i->material->id(), i->mesh->id, i->subMesh,
                                   k.receives, k.lit, k.distance2);
        };
        return key(a) < key(b);
    });
    out.instances.reserve(solid.size() + glass.size());
    std::vector<float> nearest;  // per batch: its first (nearest) instance's squared distance
    for (const Keyed& k : keyed) {
        const DrawItem* it = k.item;
        DrawBatch* last = out.opaque.empty() ? nullptr : &out.opaque.back();
        if (!last || last->mesh != it->mesh || last->material != it->material || last->subMesh != it->subMesh ||
            last->receiveShadows != k.receives || last->lampLit != k.lit) {
            // A new batch starts at the current end of instances, so its matrices stay contiguous:
            // batches of 3 and then 2 items start at 0 and 3.
            out.opaque.push_back({it->mesh, it->material, it->subMesh, k.receives, k.lit,
                                  static_cast<std::uint32_t>(out.instances.size()), 0, it->worldBounds});
            last = &out.opaque.back();
        }
        last->bounds.min = glm::min(last->bounds.min, it->worldBounds.min);
        last->bounds.max = glm::max(last->bounds.max, it->worldBounds.max);
        out.instances.push_back(it->model);
        ++last->instanceCount;
        if (last->instanceCount == 1) nearest.push_back(k.distance2);
    }
    // Then the batches front to back within each kind, so that what stands in front is drawn
    // first and the depth test spares the shading of what it hides.
    std::vector<std::size_t> order(out.opaque.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices because nearest runs parallel to the batches in their present order. The
    // matrices need not move, since each batch carries its own firstInstance.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int ka = static_cast<int>(out.opaque[a].material->kind()), kb = static_cast<int>(out.opaque[b].material->kind());
        return ka != kb ? ka < kb : nearest[a] < nearest[b];
    });
    std::vector<DrawBatch> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(out.opaque[i]);
    out.opaque.swap(sorted);
    auto distance2 = [&](const DrawItem* i) {
        Vec3 d = i->worldBounds.center() - eye;
        return glm::dot(d, d);
    };
    // Farthest first, so that nearer glass blends over what lies behind it; equal distances keep
    // their collected order.
    std::stable_sort(glass.begin(), glass.end(), [&](const DrawItem* a, const DrawItem* b) { return distance2(a) > distance2(b); });
    for (const DrawItem* it : glass) {
        // Glass continues the same array: after 5 solid instances the first pane starts at 5.
        // Equal neighbours stay separate batches.
        out.transparent.push_back({it->mesh, it->material, it->subMesh, receives(it), lampLit(it),
                                   static_cast<std::uint32_t>(out.instances.size()), 1, it->worldBounds});
        out.instances.push_back(it->model);
    }
}

}  // namespace vd
