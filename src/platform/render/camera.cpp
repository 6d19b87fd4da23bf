/*
 * Turns a camera's transform and lens settings into view and projection matrices, and maps world
 * points to the viewport through both. It also hands out render-target ids and picks the main
 * camera from the enabled list. The matrices are rebuilt on each call, so they follow the current
 * transform and fields.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vd {

std::uint32_t Camera::SetTargetTexture(int width, int height) {
    static std::atomic<std::uint32_t> next{1};
    // Ids start at 1, from a counter shared by every camera, because 0 means drawing to the
    // screen.
    if (target_ == 0) target_ = next++;
    targetWidth_ = std::max(width, 1);
    targetHeight_ = std::max(height, 1);
    return target_;
}

Mat4 Camera::ViewMatrix() const {
    // Rotation and position only: a scaled parent must not squash the picture.
    const Transform& t = transform();
    Mat4 world = glm::mat4_cast(t.rotation());
    world[3] = Vec4(t.position(), 1.0f);
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: +Z goes into the screen, so +X lands on the right of the picture.
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, so the depth range is never zero: near 0.3 with far 0.1 gives far
    // 0.3003.
    float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(aspect) * view;
    // In the camera's own plane w is about 0, so the centre is returned instead of dividing.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* tagged = nullptr;
    Camera* best = nullptr;
    enabledCameras.ForEachIn(*w, [&](Camera* c) {
        if (!tagged && c->gameObject().CompareTag("MainCamera")) tagged = c;
        // The strict comparison lets the camera enabled first win at equal depth.
        if (c->targetTexture() == 0 && (!best || c->depth < best->depth)) best = c;
    });
    return tagged ? tagged : best;
}

}  // namespace vd
