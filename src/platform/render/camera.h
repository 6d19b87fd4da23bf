#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/enabled_list.h"

namespace vd {

enum class CameraClear {
    Sky,        // the scene's sky gradient behind everything
    Color,      // backgroundColor
    DepthOnly,  // keeps what earlier cameras drew (overlays, picture in picture)
};

// A part of the screen in fractions of its size, origin top left like the user interface.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// Looks down its object's +Z with +X to the right and +Y up. Cameras draw in order of depth,
// lowest first; one with a target texture draws into that instead of the screen.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::Sky;
    ViewportRect rect;
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects on layer n
    // A camera drawing into a texture may skip frames: its picture stays until the next one.
    // The mirror draws every other frame, which a software renderer feels and an eye does not.
    int renderInterval = 1;

    // Draws into a texture of this many pixels from now on; returns its id, usable as
    // TextureRef::renderTarget (the rear-view mirror). Calling again resizes and keeps the id.
    std::uint32_t SetTargetTexture(int width, int height);
    std::uint32_t targetTexture() const { return target_; }
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }

    // World to camera: x right, y up, z forward (the game's own handedness).
    Mat4 ViewMatrix() const;
    // Camera space to OpenGL clip space; aspect is width over height of the drawn area.
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    // x, y in 0..1 across the view (origin bottom left), z the distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;

    // The camera tagged "MainCamera", else the enabled screen camera of lowest depth.
    static Camera* main();

    ~Camera() override {
        if (isActiveAndEnabled()) enabledCameras.Remove(this);
    }
    void OnEnable() override { enabledCameras.Add(this); }
    void OnDisable() override { enabledCameras.Remove(this); }
    static inline EnabledList<Camera> enabledCameras;

private:
    std::uint32_t target_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace vd
