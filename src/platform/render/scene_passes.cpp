/*
 * Draws a frame in two stages that share one set of members. Prepare runs once per frame: it
 * gathers the draw items, copies the settings, picks the sun and the point lights, and fills the
 * shadow map if the sun casts shadows. DrawCamera then runs for each camera, planning its batches
 * from those same items and drawing them with the lit variants that ShaderLibrary supplies. There
 * is one plan object, overwritten by the shadow planning and by each camera, so a plan has to be
 * uploaded and drawn before the next is made.
 */
#include "platform/render/scene_passes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/frame_profile.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_system.h"
#include "platform/render/shader_library.h"

namespace vd {

// Needs a current GL context. shadowSize starts at 0, which no computed size equals, so the call
// to SetShadowScale at the end is sure to allocate the texture and attach it to the framebuffer.
ScenePasses::ScenePasses(ShaderLibrary& shaders, GpuResources& gpu) : shaders_(shaders), gpu_(gpu) {
    glGenVertexArrays(1, &emptyVao);
    glGenTextures(1, &shadowTexture);
    glGenFramebuffers(1, &shadowFbo);
    SetShadowScale(1.0f);
}

// A scale of 0.3 asks for 307.2 texels, which is 4.8 steps of 64, rounds to 5 and gives 320. A
// scale of 0.5 gives 512, and 1 or more gives the full 1024.
int ScenePasses::ShadowMapSize(float scale) {
    // Whole multiples of 64 texels, never below a quarter of the full map.
    int size = static_cast<int>(std::lround(kShadowMapSize * std::clamp(scale, 0.25f, 1.0f) / 64.0f)) * 64;
    return std::max(size, kShadowMapSize / 4);
}

void ScenePasses::SetShadowScale(float scale) {
    const int size = ShadowMapSize(scale);
    // Scales that round to the same size stop here, so small changes of scale cost no new texture
    // storage.
    if (size == shadowSize) return;
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the result of a depth comparison instead of
    // the depth, and the linear filter above blends neighbouring results into softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has depth and no colour, so drawing and reading of colour are both switched
    // off. The array call is used because OpenGL ES has no single-buffer form.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScenePasses::~ScenePasses() {
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFbo);
}

// The inner braces end the culling timer before ShadowPass starts its own, so the two phases are
// not counted twice. The lighting must come first, because it sets the shadows flag and plans the
// batches that ShadowPass draws.
void ScenePasses::Prepare(World& world, float aspectHint, RenderStats& stats) {
    {
        PhaseTimer culling(FramePhase::Culling);
        CollectDrawItems(world, items);
        PrepareLighting(world, aspectHint);
    }
    if (shadows) ShadowPass(stats);
}

// Sends the values shared by a whole camera pass, once per program and pass. The program must
// already be in use, since glUniform writes to the current one. DrawCamera raises the pass number
// before drawing, so a new program, whose number is 0, is never mistaken for up to date.
void ScenePasses::SetPassUniforms(LitProgram& p) {
    if (p.pass == pass) return;
    p.pass = pass;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3fv(p.u.eye, 1, glm::value_ptr(eye));
    glUniform3fv(p.u.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(p.u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(p.u.shadowStrength, shadowStrength);
    glUniform1f(p.u.shadowTexel, 0.75f / static_cast<float>(shadowSize));
    glUniform3fv(p.u.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(p.u.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(p.u.fogColor, 1, glm::value_ptr(env.fogColor));
    // The linear fog's clamp((end - d) / (end - start)) as one multiply-add of the distance.
    float span = std::max(env.fogEnd - env.fogStart, 1e-4f);
    // With fog from 50 to 250 the span is 200, so the first two values are -0.005 and 1.25, and a
    // distance of 150 gives 0.5. The lower limit on the span avoids a division by zero when start
    // and end coincide.
    glUniform3f(p.u.fog, -1.0f / span, env.fogEnd / span, -env.fogDensity);
    glUniform1i(p.u.pointCount, lampCount);
    if (lampCount > 0) {
        glUniform4fv(p.u.pointPos, lampCount, glm::value_ptr(lampPos[0]));
        glUniform3fv(p.u.pointColor, lampCount, glm::value_ptr(lampColor[0]));
    }
}

// Turns a batch's material, the fog and the lighting into the bits that pick a lit variant. A
// textured cutout that receives shadows under linear fog, without gloss or lamps, gives 1 + 2 + 16
// + 128 = 147.
unsigned ScenePasses::FlagsFor(const DrawBatch& b) const {
    const Material& m = *b.material;
    unsigned flags = 0;
    TextureRef tex = m.mainTexture();
    if (tex.image || tex.renderTarget) flags |= kTextured;
    if (env.fog == FogMode::Linear) flags |= kFogLinear;
    if (env.fog == FogMode::Exponential) flags |= kFogExp;
    switch (m.kind()) {
    case MaterialKind::Opaque: break;
    case MaterialKind::Cutout: flags |= kCutout; break;
    case MaterialKind::Transparent: flags |= kTransparent; break;
    // Emissive leaves early, keeping its texture and fog bits but taking no shadow, gloss or lamp
    // bits, since an unlit variant has no lighting for them to change.
    case MaterialKind::Emissive: return flags | kUnlit;
    }
    if (shadows && b.receiveShadows) flags |= kShadows;
    if (m.GetFloat("_Glossiness") > 0.001f) flags |= kGlossy;
    if (b.lampLit) flags |= kPoints;
    return flags;
}

// Copies the settings and lights for the frame and, when the sun casts shadows, fits the shadow
// box and plans its batches. Without a directional light the sun colour stays black and sunDir
// keeps its last value.
void ScenePasses::PrepareLighting(World& world, float aspectHint) {
    env = RenderSettings::Current();
    sunColor = Vec3(0.0f);
    shadows = false;
    pointLights.clear();
    bool haveSun = false;
    Light::enabledLights.ForEachIn(world, [&](Light* l) {
        if (l->type == LightType::Directional) {
            // The first enabled directional light is the sun; further ones are ignored and do not
            // become point lights.
            if (haveSun) return;
            haveSun = true;
            sunDir = glm::normalize(l->transform().forward());
            sunColor = Vec3(l->color) * l->intensity;
            shadows = l->shadows;
            shadowStrength = l->shadowStrength;
        } else {
            pointLights.push_back(l);
        }
    });
    if (!shadows) return;
    // The shadow box follows the main camera: a sphere around the part of its view within
    // shadowDistance, in the sun's frame, moved only in whole texels so edges do not crawl.
    Camera* main = Camera::main();
    // These locals hide the member eye, which belongs to the camera pass and is set in DrawCamera.
    Vec3 eye(0.0f), forward(0, 0, 1);
    float fov = 60, aspect = aspectHint;
    if (main) {
        eye = main->transform().position();
        forward = main->transform().forward();
        fov = main->fieldOfView;
    }
    float dist = std::max(env.shadowDistance, 1.0f);
    float hh = dist * std::tan(glm::radians(fov) * 0.5f), hw = hh * aspect;
    // Finds the point on the view axis equally far from the eye and the far corners. At distance
    // 100, 60 degrees and aspect 1, hh and hw are 57.7, so along and radius both come to 83.3. A
    // wide view would put that point past the far plane, so along stops at dist and the radius
    // grows to reach the corners.
    float along = std::min(dist, (dist * dist + hw * hw + hh * hh) / (2 * dist));
    float radius = std::sqrt((dist - along) * (dist - along) + hw * hw + hh * hh);
    radius = std::max(radius, along);
    Vec3 centre = eye + forward * along;
    shadowSphere = Vec4(centre, radius);
    // When the sun is almost vertical the usual up vector is nearly parallel to it and gives no
    // stable rotation, so Z takes its place.
    Mat4 rot = glm::mat4_cast(LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
    Mat4 view = glm::transpose(rot);  // inverse of a pure rotation
    Vec3 c = Vec3(view * Vec4(centre, 1.0f));
    // The radius depends on the field of view, aspect and distance but not on the camera's
    // position, so the texel size holds still as the camera moves, and the snapping below keeps to
    // one grid.
    float texel = 2 * radius / static_cast<float>(shadowSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The near plane is drawn back another 80 units towards the sun, so that casters outside the
    // sphere can still throw shadows into it.
    Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 80.0f, c.z + radius);
    // Maps clip coordinates from -1..1 to the 0..1 used for texture lookup and stored depth: -1
    // becomes 0, and 0 becomes 0.5.
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    Mat4 lightViewProj = proj * view;
    shadowMatrix = bias * lightViewProj;
    // Planned here, drawn by ShadowPass, before any camera reuses the plan.
    PlanDraws(items, Frustum::FromMatrix(lightViewProj), centre, 0xFFFFFFFFu, true, plan);
}

// Draws the plan made by PrepareLighting into the depth texture. Only its opaque list is drawn, so
// batches in the transparent list cast nothing. The shadow framebuffer stays bound afterwards;
// DrawCamera binds its own.
void ScenePasses::ShadowPass(RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // A clear obeys both the scissor box and the depth mask, so these are set first; otherwise old
    // depths could survive in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shaders_.depth);
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    // shadowMatrix carries the bias for lookups, and drawing needs plain clip coordinates, so the
    // bias is undone here.
    Mat4 lightViewProj = glm::inverse(bias) * shadowMatrix;
    glUniformMatrix4fv(shaders_.depthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    PhaseTimer timer(FramePhase::Shadow);
    gpu_.UploadInstances(plan.instances);
    for (const DrawBatch& b : plan.opaque) {
        DrawInstances(b, stats);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (finishPhases) glFinish();
}

// One batch's instances of its sub-mesh, with whatever program and material are bound.
void ScenePasses::DrawInstances(const DrawBatch& b, RenderStats& stats) {
    const GpuMesh& g = gpu_.MeshBuffers(*b.mesh);
    glBindVertexArray(g.vao);
    // The draw call below has no parameter for a first instance, so the batch's start in the
    // uploaded instances is set here. The instances must therefore have been uploaded from the
    // plan this batch belongs to.
    gpu_.BindInstances(b.firstInstance);
    SubMesh range = b.mesh->subMesh(b.subMesh);
    // The index offset is given in bytes, four to each 32-bit index: a first index of 300 becomes
    // 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(range.firstIndex) * 4),
                            static_cast<GLsizei>(b.instanceCount));
    ++stats.drawCalls;
}

// Draws batches in the order given, changing program and material only when they differ from the
// previous batch. The caller sets blending and depth writes; drawingInto is 0 for the screen,
// which turns off the check on the camera's own picture.
void ScenePasses::DrawBatches(const std::vector<DrawBatch>& batches, std::uint32_t drawingInto, RenderStats& stats) {
    const Material* bound = nullptr;
    LitProgram* program = nullptr;
    float layer = -1;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // A screen showing a camera's picture is left out of that camera's own picture: reading
        // a texture while drawing into it is undefined, and the endless mirror costs a flush.
        if (drawingInto && m.mainTexture().renderTarget == drawingInto) continue;
        LitProgram& p = shaders_.Lit(FlagsFor(b));
        if (&p != program) {
            program = &p;
            // Uniforms belong to a program, so after a switch the material has to be sent again
            // even if it is the same one.
            bound = nullptr;
            glUseProgram(p.id);
            SetPassUniforms(p);
        }
        if (&m != bound) {
            bound = &m;
            // Paint laid on a surface (kerbs, lines, decals on a road) is pulled towards the eye
            // by its layer in the depth buffer's own steps, so it wins over what lies under it at
            // any distance; the slope factor keeps it so on surfaces seen edge-on.
            if (float want = m.GetFloat("_DepthLayer"); want != layer) {
                layer = want;
                if (layer > 0) {
                    glEnable(GL_POLYGON_OFFSET_FILL);
                    // Layer 2 gives offsets of -2 and -4. The offset is context state, so it
                    // carries over program switches and is switched off again after the loop.
                    glPolygonOffset(-layer, -2.0f * layer);
                } else {
                    glDisable(GL_POLYGON_OFFSET_FILL);
                }
            }
            glUniform4fv(p.u.color, 1, glm::value_ptr(m.GetColor("_Color")));
            glUniform4fv(p.u.tint, 1, glm::value_ptr(m.GetColor("_TintColor")));
            glUniform3fv(p.u.emission, 1, glm::value_ptr(Vec3(m.GetColor("_EmissionColor"))));
            glUniform1f(p.u.gloss, m.GetFloat("_Glossiness"));
            glUniform1f(p.u.intensity, m.GetFloat("_Intensity"));
            bool target = false;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gpu_.Texture(m.mainTexture(), target));
            glUniform1i(p.u.flipV, target ? 0 : 1);
        }
        DrawInstances(b, stats);
        stats.instances += static_cast<int>(b.instanceCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one camera from the items and lights that Prepare left. The steps depend on each other:
// the eye is needed to choose lamps, the lamps to plan batches, and the plan must be uploaded
// before it is drawn.
void ScenePasses::DrawCamera(Camera& cam, GLuint screen, int fbWidth, int fbHeight, RenderStats& stats) {
    int w = fbWidth, h = fbHeight;
    if (cam.targetTexture()) {
        RenderTarget* t = gpu_.Target(cam);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        w = t->width;
        h = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
    }
    const ViewportRect& r = cam.rect;
    int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * w));
    // Both edges are rounded and then subtracted, so views side by side share an edge without gap
    // or overlap. Two halves of 1001 pixels become 501 and 500 wide.
    int vw = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * w)) - vx;
    int top = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * h));
    int vh = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * h)) - top;
    if (vw <= 0 || vh <= 0) return;
    // The rectangle is measured from the top and GL counts from the bottom. In a height of 1080, a
    // view at the top 270 high starts at 810.
    int vy = h - top - vh;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit a clear, so the scissor keeps this camera from wiping other
    // views in the same framebuffer.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClear::Color) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    float aspect = float(vw) / float(vh);
    std::optional<PhaseTimer> culling(std::in_place, FramePhase::Culling);
    // Makes the values held by each lit program out of date, so SetPassUniforms sends this
    // camera's.
    ++pass;
    viewProj = cam.ViewProjection(aspect);
    eye = cam.transform().position();
    ChooseLamps();
    PlanDraws(items, Frustum::FromMatrix(viewProj), eye, cam.cullingMask, false, plan,
              std::vector<Vec4>(lampPos, lampPos + lampCount), shadows ? &shadowSphere : nullptr);
    stats.culled += static_cast<int>(plan.culled);
    culling.reset();
    PhaseTimer drawing(cam.targetTexture() ? FramePhase::Mirror : FramePhase::Main);
    gpu_.UploadInstances(plan.instances);

    // Unit 1 is where BuildLit points each lit program's shadow sampler; DrawBatches uses unit 0
    // for the material's texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawBatches(plan.opaque, cam.targetTexture(), stats);
    if (cam.clearFlags == CameraClear::Sky) DrawSky(cam, aspect, stats);
    if (!plan.transparent.empty()) {
        // See-through surfaces are still tested against the solids but leave no depth, so one does
        // not hide another drawn later.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatches(plan.transparent, cam.targetTexture(), stats);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    ++stats.cameras;
    // Runs while the drawing timer is still alive, so the phase includes the GPU's work.
    if (finishPhases) glFinish();
}

// Chosen anew for each camera, because the order depends on its eye.
void ScenePasses::ChooseLamps() {
    // The nearest lamps that can reach the view's eye region; the rest wait until the camera nears.
    struct Lamp {
        Vec4 positionRange;
        Vec3 color;
    };
    std::vector<Lamp> lamps;
    for (Light* l : pointLights) {
        Vec3 p = l->transform().position();
        lamps.push_back({Vec4(p, std::max(l->range, 0.01f)), Vec3(l->color) * l->intensity});
    }
    std::sort(lamps.begin(), lamps.end(), [&](const Lamp& a, const Lamp& b) {
        // Sorts by distance to the edge of a lamp's reach: one 30 away with range 25 scores 5 and
        // beats one 10 away with range 2, which scores 8. Inside the range the score is negative.
        return glm::length(Vec3(a.positionRange) - eye) - a.positionRange.w < glm::length(Vec3(b.positionRange) - eye) - b.positionRange.w;
    });
    lampCount = static_cast<int>(std::min<std::size_t>(lamps.size(), kMaxPointLights));
    for (int i = 0; i < lampCount; ++i) {
        lampPos[i] = lamps[static_cast<std::size_t>(i)].positionRange;
        lampColor[i] = lamps[static_cast<std::size_t>(i)].color;
    }
}

// Relies on the depth test DrawCamera enabled. It turns culling back on but leaves depth writes
// off; DrawCamera restores them at its end.
void ScenePasses::DrawSky(const Camera& cam, float aspect, RenderStats& stats) {
    // Last among the solids, so it only shades the pixels nothing else covered.
    glUseProgram(shaders_.sky);
    glm::mat3 cameraToWorld = glm::mat3_cast(cam.transform().rotation());
    float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    glUniformMatrix3fv(shaders_.skyCameraToWorld, 1, GL_FALSE, glm::value_ptr(cameraToWorld));
    glUniform2f(shaders_.skyTanHalfFov, tanHalf * aspect, tanHalf);
    glUniform3fv(shaders_.skyZenith, 1, glm::value_ptr(env.skyZenith));
    glUniform3fv(shaders_.skyHorizon, 1, glm::value_ptr(env.skyHorizon));
    glUniform3fv(shaders_.skyGround, 1, glm::value_ptr(env.skyGround));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way
    // A core profile draws nothing without a vertex array bound, even when, as here, no vertex
    // buffers are used.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

}  // namespace vd
