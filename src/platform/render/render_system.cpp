#include "platform/render/render_system.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/frame_profile.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_plan.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/overlay_plan.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"
#include "platform/resources/font.h"
#include "platform/resources/image_codec.h"
#include "platform/resources/utf8.h"

namespace vd {
namespace {

// The lit shader comes in variants chosen per batch (see LitFlags): a software rasterizer pays
// for every instruction of every branch, so what a batch does not need is compiled out.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform int uFlipV;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef SHADOWS
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix: the inverse transpose up to a scale, which normalizing removes.
    // A mirroring scale flips the cofactors, so the sign of the determinant flips them back.
    mat3 m = mat3(aModel);
    vec3 c0 = cross(m[1], m[2]);
    vNormal = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * aNormal * sign(dot(m[0], c0));
    // Mesh uvs run up from the bottom left; Images are stored top row first, render targets
    // bottom row first. Flipped here, once a vertex, rather than once a pixel.
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
#ifdef SHADOWS
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uIntensity;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform vec3 uFog;  // linear: scale and offset of the distance; exponential: minus the density
out vec4 oColor;

#ifdef SHADOWS
float SunShadow(float ndl) {
    if (vShadow.z >= 1.0 || any(lessThan(vShadow.xy, vec2(0.0))) || any(greaterThan(vShadow.xy, vec2(1.0))))
        return 1.0;
    // Steep faces need more bias; four bilinear taps give the soft edge.
    float z = vShadow.z - (0.0008 + 0.0025 * (1.0 - ndl));
    float t = uShadowTexel;
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(-t, t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, t), z));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
#ifdef CUTOUT
    if (base.a < 0.5) discard;
#endif
    float alpha = 1.0;
#ifdef UNLIT
    vec3 color = base.rgb * uIntensity + uEmission;
#else
    vec3 n = normalize(vNormal);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
#ifdef SHADOWS
    float shadow = SunShadow(ndl);
#else
    float shadow = 1.0;
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * (ndl * shadow);
#ifdef POINTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
    vec3 color = base.rgb * light + uEmission;
#ifdef GLOSSY
    vec3 toEye = normalize(uEye - vWorld);
    float specular = pow(max(dot(n, normalize(l + toEye)), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * shadow;
    color += uSunColor * (specular * step(0.0001, ndl));
#endif
#ifdef TRANSPARENT
    color *= uTint.rgb;
    alpha = base.a * uTint.a;
#ifdef GLOSSY
    // Glossy see-through surfaces (glass) reflect the sky and the sun however clear they are:
    // the reflection is laid over the see-through colour instead of fading with its alpha.
    float facing = max(dot(n, toEye), 0.0);
    float mirror = uGloss * (0.38 + 0.5 * pow(1.0 - facing, 2.0));
    vec3 sky = mix(uAmbientGround, uAmbientSky, clamp(reflect(-toEye, n).y * 2.0 + 0.5, 0.0, 1.0));
    float shine = specular * step(0.0001, ndl);
    float over = min(mirror + shine, 1.0);
    float covered = alpha + over - alpha * over;
    color = (color * alpha * (1.0 - over) + sky * mirror + uSunColor * shine) / max(covered, 0.0001);
    alpha = covered;
#endif
#endif
#endif
#if defined(FOG_LINEAR)
    oColor = vec4(mix(uFogColor, color, clamp(length(uEye - vWorld) * uFog.x + uFog.y, 0.0, 1.0)), alpha);
#elif defined(FOG_EXP)
    oColor = vec4(mix(uFogColor, color, exp(uFog.z * length(uEye - vWorld))), alpha);
#else
    oColor = vec4(color, alpha);
#endif
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The view ray is linear across the screen before it is normalized, so it is worked out at the
// corners and only normalized per pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat3 uCameraToWorld;
uniform vec2 uTanHalfFov;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uCameraToWorld * vec3(p * uTanHalfFov, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    float y = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, sqrt(-y));
    oColor = vec4(c, 1.0);
}
)";

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform int uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

// The shaders are written for desktop GLSL 3.30; OpenGL ES 3.0 (WebGL 2) reads the same bodies
// once the version line names its own dialect and the precisions it leaves open are set.
bool EsDriver() {
    static const bool es = [] {
        const char* v = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
        return v && std::strstr(v, "OpenGL ES") != nullptr;
    }();
    return es;
}

std::string ForThisDriver(const char* source) {
    std::string text(source);
    constexpr std::string_view kDesktop = "#version 330 core\n";
    if (!EsDriver() || text.compare(0, kDesktop.size(), kDesktop) != 0) return text;
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n" + text.substr(kDesktop.size());
}

GLuint Compile(GLenum type, const char* source, const char* label) {
    GLuint s = glCreateShader(type);
    const std::string text = ForThisDriver(source);
    const char* driverSource = text.c_str();
    glShaderSource(s, 1, &driverSource, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + label + " does not compile: " + log);
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, const char* label) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, label), f = Compile(GL_FRAGMENT_SHADER, fragment, label);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + label + " does not link: " + log);
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
};

struct PointLightData {
    Vec4 positionRange;
    Vec3 color;
};

// What a lit-shader variant includes.
enum LitFlag : unsigned {
    kTextured = 1,
    kCutout = 2,
    kUnlit = 4,
    kTransparent = 8,
    kShadows = 16,
    kPoints = 32,
    kGlossy = 64,
    kFogLinear = 128,
    kFogExp = 256,
};

struct LitProgram {
    GLuint id = 0;
    struct {
        GLint viewProj, shadowMatrix, color, tint, emission, gloss, intensity, mainTex, flipV, shadowMap, shadowStrength,
            shadowTexel, sunDir, sunColor, ambientSky, ambientGround, eye, pointCount, pointPos, pointColor, fogColor,
            fog;
    } u{};
    std::uint64_t pass = 0;  // the camera pass whose values it holds
};

}  // namespace

struct RenderSystem::Gpu {
    GLuint depth = 0, sky = 0, overlay = 0;
    std::unordered_map<unsigned, LitProgram> litPrograms;
    GLint depthViewProj = -1, skyCameraToWorld = -1, skyTanHalfFov = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1;
    GLint overlayScreen = -1, overlayTexture = -1, overlayFlip = -1;
    GLuint emptyVao = 0, instanceBuffer = 0, white = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    bool anisotropy = false;
    float maxAnisotropy = 1;

    GpuCache<GpuMesh> meshes;
    GpuCache<GLuint> textures;
    std::unordered_map<std::uint32_t, RenderTarget> targets;

    std::vector<DrawItem> items;
    DrawPlan plan;
    std::int64_t frame = 0;
    bool drewAny = false;
    bool finishPhases = false;  // the readout shows: each phase waits for its pixels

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
    Vec4 lampPos[RenderSystem::kMaxPointLights];
    Vec3 lampColor[RenderSystem::kMaxPointLights];

    LitProgram& Lit(unsigned flags);
    void SetPassUniforms(LitProgram& p);
    unsigned FlagsFor(const DrawBatch& b);
    GLuint Texture(const TextureRef& ref, bool& isTarget);
    const GpuMesh& MeshBuffers(const Mesh& m);
    RenderTarget* Target(const Camera& c);
    void UploadInstances(const std::vector<Mat4>& instances);
    void BindInstances(std::uint32_t first);
    void PrepareLighting(World& world, float aspectHint);
    void ShadowPass(RenderStats& stats);
    void DrawCamera(Camera& cam, int fbWidth, int fbHeight, RenderStats& stats);
    void DrawBatches(const std::vector<DrawBatch>& batches, std::uint32_t drawingInto, RenderStats& stats);
    void Sweep();
    ~Gpu();
};

RenderSystem::Gpu::~Gpu() {
    meshes.Clear([](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    });
    textures.Clear([](GLuint& t) { glDeleteTextures(1, &t); });
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    GLuint buffers[] = {instanceBuffer, overlayVbo, overlayIbo};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {emptyVao, overlayVao};
    glDeleteVertexArrays(2, vaos);
    GLuint texturesToFree[] = {white, shadowTexture};
    glDeleteTextures(2, texturesToFree);
    glDeleteFramebuffers(1, &shadowFbo);
    for (GLuint p : {depth, sky, overlay}) glDeleteProgram(p);
    for (auto& [flags, p] : litPrograms) glDeleteProgram(p.id);
}

LitProgram& RenderSystem::Gpu::Lit(unsigned flags) {
    auto it = litPrograms.find(flags);
    if (it != litPrograms.end()) return it->second;
    std::string defines = "#version 330 core\n";
    const std::pair<unsigned, const char*> names[] = {{kTextured, "TEXTURED"}, {kCutout, "CUTOUT"}, {kUnlit, "UNLIT"},
                                                      {kTransparent, "TRANSPARENT"}, {kShadows, "SHADOWS"},
                                                      {kPoints, "POINTS"}, {kGlossy, "GLOSSY"},
                                                      {kFogLinear, "FOG_LINEAR"}, {kFogExp, "FOG_EXP"}};
    for (const auto& [bit, name] : names) {
        if (flags & bit) defines += std::string("#define ") + name + " 1\n";
    }
    LitProgram p;
    p.id = Link((defines + kLitVertex).c_str(), (defines + kLitFragment).c_str(), "lit");
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.u = {loc("uViewProj"), loc("uShadowMatrix"), loc("uColor"), loc("uTint"), loc("uEmission"), loc("uGloss"),
           loc("uIntensity"), loc("uMainTex"), loc("uFlipV"), loc("uShadowMap"), loc("uShadowStrength"),
           loc("uShadowTexel"), loc("uSunDir"), loc("uSunColor"), loc("uAmbientSky"), loc("uAmbientGround"),
           loc("uEye"), loc("uPointCount"), loc("uPointPos"), loc("uPointColor"), loc("uFogColor"), loc("uFog")};
    glUseProgram(p.id);
    glUniform1i(p.u.mainTex, 0);
    glUniform1i(p.u.shadowMap, 1);
    return litPrograms.emplace(flags, p).first->second;
}

void RenderSystem::Gpu::SetPassUniforms(LitProgram& p) {
    if (p.pass == pass) return;
    p.pass = pass;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3fv(p.u.eye, 1, glm::value_ptr(eye));
    glUniform3fv(p.u.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(p.u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(p.u.shadowStrength, shadowStrength);
    glUniform1f(p.u.shadowTexel, 0.75f / RenderSystem::kShadowMapSize);
    glUniform3fv(p.u.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(p.u.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(p.u.fogColor, 1, glm::value_ptr(env.fogColor));
    // The linear fog's clamp((end - d) / (end - start)) as one multiply-add of the distance.
    float span = std::max(env.fogEnd - env.fogStart, 1e-4f);
    glUniform3f(p.u.fog, -1.0f / span, env.fogEnd / span, -env.fogDensity);
    glUniform1i(p.u.pointCount, lampCount);
    if (lampCount > 0) {
        glUniform4fv(p.u.pointPos, lampCount, glm::value_ptr(lampPos[0]));
        glUniform3fv(p.u.pointColor, lampCount, glm::value_ptr(lampColor[0]));
    }
}

unsigned RenderSystem::Gpu::FlagsFor(const DrawBatch& b) {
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
    case MaterialKind::Emissive: return flags | kUnlit;
    }
    if (shadows && b.receiveShadows) flags |= kShadows;
    if (m.GetFloat("_Glossiness") > 0.001f) flags |= kGlossy;
    if (b.lampLit) flags |= kPoints;
    return flags;
}

GLuint RenderSystem::Gpu::Texture(const TextureRef& ref, bool& isTarget) {
    isTarget = false;
    if (ref.renderTarget) {
        auto it = targets.find(ref.renderTarget);
        if (it == targets.end()) return white;
        isTarget = true;
        return it->second.color;
    }
    if (!ref.image || ref.image->empty() ||
        ref.image->rgba.size() < static_cast<std::size_t>(ref.image->width) * ref.image->height * ref.image->bytesPerPixel()) {
        return white;
    }
    const Image& img = *ref.image;
    bool stale = false;
    auto& e = textures.Use(img.id, img.version, frame, stale);
    if (stale) {
        if (!e.filled) glGenTextures(1, &e.gpu);
        glBindTexture(GL_TEXTURE_2D, e.gpu);
        if (img.alphaOnly) {
            // Read back as white with that alpha.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (EsDriver()) {
                // WebGL has no swizzle: white luminance beside the alpha samples the same.
                std::vector<std::uint8_t> la(img.rgba.size() * 2);
                for (std::size_t i = 0; i < img.rgba.size(); ++i) {
                    la[2 * i] = 255;
                    la[2 * i + 1] = img.rgba[i];
                }
                glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, img.width, img.height, 0, GL_LUMINANCE_ALPHA,
                             GL_UNSIGNED_BYTE, la.data());
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, img.rgba.data());
                const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            }
        } else {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        }
        GLint wrap = img.wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (img.linearFilter) {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            if (anisotropy) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(4.0f, maxAnisotropy));
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        GpuCache<GLuint>::MarkFilled(e, img.version);
    }
    return e.gpu;
}

const GpuMesh& RenderSystem::Gpu::MeshBuffers(const Mesh& m) {
    bool stale = false;
    auto& e = meshes.Use(m.id, m.version, frame, stale);
    if (stale) {
        GpuMesh& g = e.gpu;
        if (!e.filled) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            for (int i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(3 + i);
                glVertexAttribDivisor(3 + i, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        } else {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
        GpuCache<GpuMesh>::MarkFilled(e, m.version);
    }
    return e.gpu;
}

RenderTarget* RenderSystem::Gpu::Target(const Camera& c) {
    RenderTarget& t = targets[c.targetTexture()];
    t.lastUsed = frame;
    if (t.fbo && t.width == c.targetWidth() && t.height == c.targetHeight()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = c.targetWidth();
    t.height = c.targetHeight();
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target " + std::to_string(c.targetTexture()) + " is incomplete");
    }
    return &t;
}

void RenderSystem::Gpu::UploadInstances(const std::vector<Mat4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each pass lets the driver keep the last pass's data while it still reads it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(instances.size(), 1) * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    if (!instances.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)), instances.data());
}

void RenderSystem::Gpu::BindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(Mat4) + i * sizeof(Vec4)));
    }
}

void RenderSystem::Gpu::PrepareLighting(World& world, float aspectHint) {
    env = RenderSettings::Current();
    sunColor = Vec3(0.0f);
    shadows = false;
    pointLights.clear();
    bool haveSun = false;
    Light::enabledLights.ForEachIn(world, [&](Light* l) {
        if (l->type == LightType::Directional) {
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
    Vec3 eye(0.0f), forward(0, 0, 1);
    float fov = 60, aspect = aspectHint;
    if (main) {
        eye = main->transform().position();
        forward = main->transform().forward();
        fov = main->fieldOfView;
    }
    float dist = std::max(env.shadowDistance, 1.0f);
    float hh = dist * std::tan(glm::radians(fov) * 0.5f), hw = hh * aspect;
    float along = std::min(dist, (dist * dist + hw * hw + hh * hh) / (2 * dist));
    float radius = std::sqrt((dist - along) * (dist - along) + hw * hw + hh * hh);
    radius = std::max(radius, along);
    Vec3 centre = eye + forward * along;
    shadowSphere = Vec4(centre, radius);
    Mat4 rot = glm::mat4_cast(LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
    Mat4 view = glm::transpose(rot);  // inverse of a pure rotation
    Vec3 c = Vec3(view * Vec4(centre, 1.0f));
    float texel = 2 * radius / RenderSystem::kShadowMapSize;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 80.0f, c.z + radius);
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    Mat4 lightViewProj = proj * view;
    shadowMatrix = bias * lightViewProj;
    // Planned here, drawn by ShadowPass, before any camera reuses the plan.
    PlanDraws(items, Frustum::FromMatrix(lightViewProj), centre, 0xFFFFFFFFu, true, plan);
}

void RenderSystem::Gpu::ShadowPass(RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, RenderSystem::kShadowMapSize, RenderSystem::kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth);
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    Mat4 lightViewProj = glm::inverse(bias) * shadowMatrix;
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    PhaseTimer timer(FramePhase::Shadow);
    UploadInstances(plan.instances);
    for (const DrawBatch& b : plan.opaque) {
        const GpuMesh& g = MeshBuffers(*b.mesh);
        glBindVertexArray(g.vao);
        BindInstances(b.firstInstance);
        SubMesh range = b.mesh->subMesh(b.subMesh);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(range.firstIndex) * 4),
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (finishPhases) glFinish();
}

void RenderSystem::Gpu::DrawBatches(const std::vector<DrawBatch>& batches, std::uint32_t drawingInto, RenderStats& stats) {
    const Material* bound = nullptr;
    LitProgram* program = nullptr;
    float layer = -1;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // Paint laid on a surface (kerbs, lines, decals on a road) is pulled towards the eye by
        // its layer in the depth buffer's own steps, so it wins over what lies under it at any
        // distance; the slope factor keeps it so on surfaces seen edge-on.
        if (float want = m.GetFloat("_DepthLayer"); want != layer) {
            layer = want;
            if (layer > 0) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-layer, -2.0f * layer);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        // A screen showing a camera's picture is left out of that camera's own picture: reading
        // a texture while drawing into it is undefined, and the endless mirror costs a flush.
        if (drawingInto && m.mainTexture().renderTarget == drawingInto) continue;
        LitProgram& p = Lit(FlagsFor(b));
        if (&p != program) {
            program = &p;
            bound = nullptr;
            glUseProgram(p.id);
            SetPassUniforms(p);
        }
        if (&m != bound) {
            bound = &m;
            glUniform4fv(p.u.color, 1, glm::value_ptr(m.GetColor("_Color")));
            glUniform4fv(p.u.tint, 1, glm::value_ptr(m.GetColor("_TintColor")));
            glUniform3fv(p.u.emission, 1, glm::value_ptr(Vec3(m.GetColor("_EmissionColor"))));
            glUniform1f(p.u.gloss, m.GetFloat("_Glossiness"));
            glUniform1f(p.u.intensity, m.GetFloat("_Intensity"));
            bool target = false;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Texture(m.mainTexture(), target));
            glUniform1i(p.u.flipV, target ? 0 : 1);
        }
        const GpuMesh& g = MeshBuffers(*b.mesh);
        glBindVertexArray(g.vao);
        BindInstances(b.firstInstance);
        SubMesh range = b.mesh->subMesh(b.subMesh);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(range.firstIndex) * 4),
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instanceCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void RenderSystem::Gpu::DrawCamera(Camera& cam, int fbWidth, int fbHeight, RenderStats& stats) {
    int w = fbWidth, h = fbHeight;
    if (cam.targetTexture()) {
        RenderTarget* t = Target(cam);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        w = t->width;
        h = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const ViewportRect& r = cam.rect;
    int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * w));
    int vw = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * w)) - vx;
    int top = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * h));
    int vh = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * h)) - top;
    if (vw <= 0 || vh <= 0) return;
    int vy = h - top - vh;
    glViewport(vx, vy, vw, vh);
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
    ++pass;
    viewProj = cam.ViewProjection(aspect);
    eye = cam.transform().position();
    // The nearest lamps that can reach the view's eye region; the rest wait until the camera nears.
    std::vector<PointLightData> lamps;
    for (Light* l : pointLights) {
        Vec3 p = l->transform().position();
        lamps.push_back({Vec4(p, std::max(l->range, 0.01f)), Vec3(l->color) * l->intensity});
    }
    std::sort(lamps.begin(), lamps.end(), [&](const PointLightData& a, const PointLightData& b) {
        return glm::length(Vec3(a.positionRange) - eye) - a.positionRange.w < glm::length(Vec3(b.positionRange) - eye) - b.positionRange.w;
    });
    lampCount = static_cast<int>(std::min<std::size_t>(lamps.size(), RenderSystem::kMaxPointLights));
    for (int i = 0; i < lampCount; ++i) {
        lampPos[i] = lamps[static_cast<std::size_t>(i)].positionRange;
        lampColor[i] = lamps[static_cast<std::size_t>(i)].color;
    }
    PlanDraws(items, Frustum::FromMatrix(viewProj), eye, cam.cullingMask, false, plan,
              std::vector<Vec4>(lampPos, lampPos + lampCount), shadows ? &shadowSphere : nullptr);
    stats.culled += static_cast<int>(plan.culled);
    culling.reset();
    PhaseTimer drawing(cam.targetTexture() ? FramePhase::Mirror : FramePhase::Main);
    UploadInstances(plan.instances);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawBatches(plan.opaque, cam.targetTexture(), stats);

    if (cam.clearFlags == CameraClear::Sky) {
        // Last among the solids, so it only shades the pixels nothing else covered.
        glUseProgram(sky);
        glm::mat3 cameraToWorld = glm::mat3_cast(cam.transform().rotation());
        float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        glUniformMatrix3fv(skyCameraToWorld, 1, GL_FALSE, glm::value_ptr(cameraToWorld));
        glUniform2f(skyTanHalfFov, tanHalf * aspect, tanHalf);
        glUniform3fv(skyZenith, 1, glm::value_ptr(env.skyZenith));
        glUniform3fv(skyHorizon, 1, glm::value_ptr(env.skyHorizon));
        glUniform3fv(skyGround, 1, glm::value_ptr(env.skyGround));
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        ++stats.drawCalls;
    }

    if (!plan.transparent.empty()) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatches(plan.transparent, cam.targetTexture(), stats);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    ++stats.cameras;
    if (finishPhases) glFinish();
}

void RenderSystem::Gpu::Sweep() {
    // Every few seconds: forget GPU copies of meshes and pictures that nobody drew for a while.
    constexpr std::int64_t kMaxAge = 600;
    if (frame % 300 != 0) return;
    meshes.Sweep(frame, kMaxAge, [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    });
    textures.Sweep(frame, kMaxAge, [](GLuint& t) { glDeleteTextures(1, &t); });
    for (auto it = targets.begin(); it != targets.end();) {
        if (frame - it->second.lastUsed > kMaxAge) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

RenderSystem::RenderSystem(Window& window) : window_(window), gpu_(std::make_unique<Gpu>()) {
    Gpu& g = *gpu_;
    g.depth = Link(kDepthVertex, kDepthFragment, "depth");
    g.sky = Link(kSkyVertex, kSkyFragment, "sky");
    g.overlay = Link(kOverlayVertex, kOverlayFragment, "overlay");
    g.depthViewProj = glGetUniformLocation(g.depth, "uViewProj");
    g.skyCameraToWorld = glGetUniformLocation(g.sky, "uCameraToWorld");
    g.skyTanHalfFov = glGetUniformLocation(g.sky, "uTanHalfFov");
    g.skyZenith = glGetUniformLocation(g.sky, "uZenith");
    g.skyHorizon = glGetUniformLocation(g.sky, "uHorizon");
    g.skyGround = glGetUniformLocation(g.sky, "uGround");
    g.overlayScreen = glGetUniformLocation(g.overlay, "uScreen");
    g.overlayTexture = glGetUniformLocation(g.overlay, "uTexture");
    g.overlayFlip = glGetUniformLocation(g.overlay, "uFlipV");
    glUseProgram(g.overlay);
    glUniform1i(g.overlayTexture, 0);

    glGenVertexArrays(1, &g.emptyVao);
    glGenBuffers(1, &g.instanceBuffer);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &g.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &g.overlayVao);
    glGenBuffers(1, &g.overlayVbo);
    glGenBuffers(1, &g.overlayIbo);
    glBindVertexArray(g.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.overlayIbo);
    glBindVertexArray(0);

    g.anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && AllowsAnisotropy(window.glRenderer().c_str());
    if (g.anisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &g.maxAnisotropy);

    // The game's faces wind clockwise on screen (see mesh.h).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::DrawScene() {
    Gpu& g = *gpu_;
    stats_ = {};
    World* world = World::Current();
    int fbw = window_.drawableWidth(), fbh = window_.drawableHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbw, fbh);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!world) return;
    {
        PhaseTimer culling(FramePhase::Culling);
        CollectDrawItems(*world, g.items);
        g.PrepareLighting(*world, fbh > 0 ? float(fbw) / float(fbh) : 1.0f);
    }
    if (g.shadows) g.ShadowPass(stats_);
    std::vector<Camera*> cams;
    Camera::enabledCameras.ForEachIn(*world, [&](Camera* c) {
        if (c->targetTexture() && c->renderInterval > 1 && framesPresented_ % c->renderInterval != 0) return;
        cams.push_back(c);
    });
    // Cameras into textures first at equal depth, so the screen shows this frame's mirror.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return (a->targetTexture() != 0) > (b->targetTexture() != 0);
    });
    for (Camera* c : cams) g.DrawCamera(*c, fbw, fbh, stats_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.drewAny = true;
}

void RenderSystem::DrawOverlay(const DrawList2D& list) {
    if (list.batches.empty() || list.vertices.empty()) return;
    Gpu& g = *gpu_;
    int fbw = window_.drawableWidth(), fbh = window_.drawableHeight();
    // The interface lays out in the input's screen pixels (the drawable's), so it stays sharp
    // on a dense screen.
    const int sw = Input::screenWidth(), sh = Input::screenHeight();
    std::vector<OverlayDraw> draws = PlanOverlay(list, sw, sh, fbw, fbh);
    if (draws.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbw, fbh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.overlay);
    glUniform2f(g.overlayScreen, float(sw), float(sh));
    glBindVertexArray(g.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayDraw& d : draws) {
        if (d.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(d.x, d.y, d.width, d.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        bool flip = false;
        glBindTexture(GL_TEXTURE_2D, g.Texture(d.texture, flip));
        glUniform1i(g.overlayFlip, flip ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(d.firstIndex) * 4));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void RenderSystem::SetReadoutShown(bool shown) {
    readoutShown_ = shown;
    gpu_->finishPhases = shown;
}

void RenderSystem::BuildReadout() {
    readout_.Clear();
    // Names on the left, figures right-aligned in a column.
    std::vector<std::pair<std::string, std::string>> lines;
    char figure[32];
    double frameMs = FrameProfile::FrameMs();
    std::snprintf(figure, sizeof figure, "%.1f ms", frameMs);
    lines.emplace_back(std::to_string(static_cast<int>(frameMs > 0 ? 1000.0 / frameMs + 0.5 : 0)) + " fps", figure);
    for (std::size_t i = 0; i < FrameProfile::kPhases; ++i) {
        auto phase = static_cast<FramePhase>(i);
        std::snprintf(figure, sizeof figure, "%.1f ms", FrameProfile::AverageMs(phase));
        lines.emplace_back(FrameProfile::Name(phase), figure);
    }
    Font& font = Font::Default();
    TextSettings settings;
    settings.pixelSize = 14;
    settings.wrap = false;
    settings.box = {210, 20};
    const float lineHeight = font.LineHeight(settings.pixelSize);
    const Vec2 origin{8, 8};
    readout_.AddRect(TextureRef{}, origin - Vec2(4), origin + Vec2(settings.box.x + 4, lineHeight * lines.size() + 4),
                     Vec2(0), Vec2(1), PackRGBA({0, 0, 0, 0.6f}));
    auto put = [&](const std::string& text, TextAnchor anchor, Vec2 at) {
        settings.alignment = anchor;
        for (const LaidGlyph& gl : LayoutText(font, utf8::ToCodepoints(text), settings).glyphs) {
            if (gl.page < 0) continue;
            TextureRef page{font.pages()[static_cast<std::size_t>(gl.page)].get(), 0};
            readout_.AddRect(page, at + gl.min, at + gl.max, gl.uvMin, gl.uvMax, PackRGBA({1, 1, 1, 1}));
        }
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Vec2 at = origin + Vec2(0, lineHeight * static_cast<float>(k));
        put(lines[k].first, TextAnchor::UpperLeft, at);
        put(lines[k].second, TextAnchor::UpperRight, at);
    }
}

void RenderSystem::Render() {
    if (Input::GetKeyDown(Key::F3)) SetReadoutShown(!readoutShown_);
    ++gpu_->frame;
    DrawScene();
}

void RenderSystem::Present() {
    {
        PhaseTimer ui(FramePhase::Ui);
        if (overlay_) DrawOverlay(*overlay_);
        if (gpu_->finishPhases) glFinish();
    }
    if (readoutShown_) {
        BuildReadout();
        DrawOverlay(readout_);
    }
    {
        PhaseTimer swap(FramePhase::Swap);
        window_.Swap();
    }
    ++framesPresented_;
    gpu_->Sweep();
}

Image RenderSystem::CaptureFrame() {
    Image img;
    if (!gpu_->drewAny) return img;
    DrawScene();
    if (overlay_) DrawOverlay(*overlay_);
    if (readoutShown_) DrawOverlay(readout_);
    int w = window_.drawableWidth(), h = window_.drawableHeight();
    img = Image(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom up; pictures top down.
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&raw[static_cast<std::size_t>(h - 1 - y) * row], row, &img.rgba[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    Image img = CaptureFrame();
    if (img.empty()) {
        if (error) *error = "no frame drawn yet";
        return false;
    }
    return WriteImageFile(path, img, error);
}

}  // namespace vd
