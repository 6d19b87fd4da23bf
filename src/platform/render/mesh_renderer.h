#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/enabled_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vd {

// Draws its object's mesh. Sub-mesh i uses material i (the last material when there are fewer).
// Materials are shared: change one and every renderer holding it changes.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
        materials.push_back(std::move(material));
    }

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetMaterial(std::shared_ptr<Material> m) { materials.assign(1, std::move(m)); }
    Material* MaterialFor(int subMesh) const;

    ~MeshRenderer() override {
        if (isActiveAndEnabled()) enabledRenderers.Remove(this);
    }
    void OnEnable() override { enabledRenderers.Add(this); }
    void OnDisable() override { enabledRenderers.Remove(this); }
    static inline EnabledList<MeshRenderer> enabledRenderers;
};

}  // namespace vd
