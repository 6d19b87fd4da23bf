/*
 * Picks the material of a sub-mesh, with an empty or null result when the renderer has none.
 */
#include "platform/render/mesh_renderer.h"

namespace vd {

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // Static, since the returned reference must outlive the call.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

Material* MeshRenderer::MaterialFor(int subMesh) const {
    if (materials.empty()) return nullptr;
    std::size_t i = subMesh < 0 ? 0 : static_cast<std::size_t>(subMesh);
    return materials[i < materials.size() ? i : materials.size() - 1].get();
}

}  // namespace vd
