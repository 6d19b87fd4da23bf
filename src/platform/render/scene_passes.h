#pragma once
// The passes that draw the world's meshes: the frame's lighting and sun shadow map, then each
// camera's opaque batches front to back, the sky in what they left uncovered, and the
// see-through batches back to front. Shaders and GPU copies come from their own owners.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_plan.h"
#include "platform/render/render_settings.h"

namespace vd {

class Camera;
class GpuResources;
class Light;
class ShaderLibrary;
class World;
struct LitProgram;
struct RenderStats;

class ScenePasses {
public:
    static constexpr int kShadowMapSize = 1024;  // at full resolution
    static constexpr int kMaxPointLights = 8;  // as many as the lit shader's lamp arrays hold

    ScenePasses(ShaderLibrary& shaders, GpuResources& gpu);
    ~ScenePasses();
    ScenePasses(const ScenePasses&) = delete;
    ScenePasses& operator=(const ScenePasses&) = delete;

    // Gathers what is drawn and this frame's lights; the shadow pass, when the sun casts one.
    void Prepare(World& world, float aspectHint, RenderStats& stats);
    // One camera, into its own target or the given framebuffer of that size.
    void DrawCamera(Camera& cam, GLuint screen, int fbWidth, int fbHeight, RenderStats& stats);

    // The shadow map keeps to the 3D view's scale, so its texels stay as fine as the view's
    // pixels: a view drawn at half the resolution casts from a map a quarter the size.
    void SetShadowScale(float scale);
    static int ShadowMapSize(float scale);

    bool finishPhases = false;  // the readout shows: each phase waits for its pixels

private:
    void PrepareLighting(World& world, float aspectHint);
    void ShadowPass(RenderStats& stats);
    void ChooseLamps();
    void DrawSky(const Camera& cam, float aspect, RenderStats& stats);
    void DrawBatches(const std::vector<DrawBatch>& batches, std::uint32_t drawingInto, RenderStats& stats);
    void DrawInstances(const DrawBatch& b, RenderStats& stats);
    void SetPassUniforms(LitProgram& p);
    unsigned FlagsFor(const DrawBatch& b) const;

    ShaderLibrary& shaders_;
    GpuResources& gpu_;
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    std::vector<DrawItem> items;
    DrawPlan plan;

    // This frame's lighting.
    Environment env;
    Vec3 sunDir{0.3f, -0.8f, 0.5f};
    Vec3 sunColor{0.0f};
    bool shadows = false;
    float shadowStrength = 0.75f;
    Mat4 shadowMatrix{1.0f};
    Vec4 shadowSphere{0.0f};  // centre and radius the shadow map covers
    std::vector<Light*> pointLights;

    // This camera pass.
    std::uint64_t pass = 0;
    Mat4 viewProj{1.0f};
    Vec3 eye{0.0f};
    int lampCount = 0;
    Vec4 lampPos[kMaxPointLights];
    Vec3 lampColor[kMaxPointLights];
};

}  // namespace vd
