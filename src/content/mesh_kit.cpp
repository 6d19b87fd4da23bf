#include "content/mesh_kit.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vd {

std::shared_ptr<Material> Layered(std::shared_ptr<Material> material, int layer) {
    if (material) material->SetFloat("_DepthLayer", static_cast<float>(layer));
    return material;
}

Mat4 Pose(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(EulerDegrees(eulerDegrees));
    return glm::scale(m, scale);
}

MeshKit& MeshKit::Add(const Mesh& shape, const Mat4& m) {
    const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const MeshVertex& v : shape.vertices) {
        MeshVertex out = v;
        out.position = Vec3(m * Vec4(v.position, 1.0f));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        out.normal = len > 1e-6f ? n / len : Vec3(0, 1, 0);
        mesh_->vertices.push_back(out);
    }
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
        std::uint32_t a = shape.indices[i], b = shape.indices[i + 1], c = shape.indices[i + 2];
        if (mirrored) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {base + a, base + b, base + c});
    }
    return *this;
}

std::shared_ptr<Mesh> MeshKit::Build() {
    auto out = mesh_;
    // Grown by doubling, the arrays hold up to twice what they use for as long as the scene.
    out->vertices.shrink_to_fit();
    out->indices.shrink_to_fit();
    out->RecalculateBounds();
    mesh_ = std::make_shared<Mesh>();
    return out;
}

std::shared_ptr<Mesh> SideProfile(const std::vector<Vec2>& outline, float width) {
    auto shape = Mesh::Extrude(outline, width);
    MeshKit kit;
    // Extrude runs the outline's x along X; turning -90 about Y lays it along the car's Z.
    kit.Add(*shape, Pose(Vec3(0.0f), Vec3(0, -90, 0)));
    return kit.Build();
}

}  // namespace vd
